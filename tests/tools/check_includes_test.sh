#!/usr/bin/env bash
# tools/check-includes on small trees: one that keeps to the layers passes, and each fault
# planted in a copy of it fails the check with that fault named, and only that one.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "check-includes test: $*" >&2; failures=$((failures + 1)); }

# A file under the tree with the given includes, one a line.
put() {
  local tree=$1 file=$2
  shift 2
  mkdir -p "$(dirname "$tree/$file")"
  : >"$tree/$file"
  local include
  for include in "$@"; do echo "#include \"$include\"" >>"$tree/$file"; done
}

# Every layer including what lies below it, the program choosing the terminal, a module
# including its own header, a system header in
# quotes and an include in a comment.
clean_tree() {
  local t=$1
  put "$t" platform/video.h
  put "$t" platform/video.cpp platform/video.h
  put "$t" platform/terminal/renderer.h platform/video.h
  put "$t" platform/terminal/renderer.cpp platform/terminal/renderer.h
  put "$t" platform/headless/headless.h platform/video.h
  put "$t" toolkit/text.h platform/video.h
  put "$t" toolkit/text.cpp toolkit/text.h platform/video.h stdio.h
  put "$t" screens/screens.h toolkit/text.h
  put "$t" picklist/pick.cpp toolkit/text.h
  put "$t" airtime/air.cpp toolkit/text.h platform/video.h
  put "$t" core/form.h
  put "$t" core/form.cpp core/form.h airtime/air.h picklist/pick.h screens/screens.h
  put "$t" core/exit.cpp core/form.h
  echo '// #include "export/adif.h" is not an include' >>"$t/core/exit.cpp"
  put "$t" export/adif.cpp core/form.h
  put "$t" app/main.cpp export/adif.h core/form.h platform/terminal/renderer.h
}

clean_tree "$work/clean"
if ! out=$("$check" "$work/clean" 2>&1); then
  fail "a tree that keeps to the layers failed: $out"
fi

# name | file planted (or changed) | its includes | the fault the check must name
cases=(
  "upward|toolkit/text.cpp|core/form.h|toolkit/text.cpp:1: includes core/form.h: toolkit includes core, which is not below it"
  "core to export|core/exit.cpp|export/adif.h|core/exit.cpp:1: includes export/adif.h: core includes export, which is not below it"
  "platform to toolkit|platform/mouse.cpp|toolkit/text.h|platform/mouse.cpp:1: includes toolkit/text.h: platform includes toolkit, which is not below it"
  "beside, not below|screens/draw.cpp|picklist/pick.h|screens/draw.cpp:1: includes picklist/pick.h: screens includes picklist, which is not below it"
  "airtime beside core|airtime/air.cpp|core/exit.h|airtime/air.cpp:1: includes core/exit.h: airtime includes core, which is not below it"
  "platform into a backend|platform/mouse.cpp|platform/terminal/renderer.h|platform/mouse.cpp:1: includes platform/terminal/renderer.h: the backend platform/terminal/ is included by platform/ outside it"
  "headless on terminal|platform/headless/headless.cpp|platform/terminal/renderer.h|platform/headless/headless.cpp:1: includes platform/terminal/renderer.h: the backend platform/terminal/ is included by platform/ outside it"
  "terminal on headless|platform/terminal/tty.cpp|platform/headless/headless.h|platform/terminal/tty.cpp:1: includes platform/headless/headless.h: the backend platform/headless/ is included by platform/ outside it"
  "a backend chosen below the program|export/adif.cpp|platform/headless/headless.h|export/adif.cpp:1: includes platform/headless/headless.h: the backend platform/headless/ is chosen only by app/"
  "a folder of no layer|extra/thing.cpp|core/form.h|extra/thing.cpp:1: includes core/form.h: extra/ is no layer this check knows"
  "header and source each way|core/form.cpp|core/exit.h|core/exit and core/form include each other (core/exit.cpp:1, core/form.cpp:1)"
  "headers each way|core/exit.h|core/form.h|core/exit and core/form include each other"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name file include expected <<<"$row"
  tree="$work/${name// /_}"
  clean_tree "$tree"
  if [ "$name" = "headers each way" ]; then put "$tree" core/form.h core/exit.h; fi
  put "$tree" "$file" "$include"
  status=0
  out=$("$check" "$tree" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit $status, not 1: $out"
  grep -qF "check-includes: $expected" <<<"$out" || fail "$name: the fault is not named: $out"
  grep -q "^check-includes: 1 fault(s)" <<<"$out" || fail "$name: other faults named too: $out"
done

status=0
out=$("$check" "$work/nowhere" 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "a folder that is not there: exit $status, not 2: $out"

[ "$failures" -eq 0 ] || exit 1
echo "check-includes test: the clean tree passes, each of ${#cases[@]} planted faults is named"
