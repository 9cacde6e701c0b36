#!/usr/bin/env bash
# The presets' folders: no two presets share one (a switch between them would change the
# other's cache, as warnings-as-errors flipping in the dev build), and `make run` and
# `make bench` with PRESET=x use x's folder as CMakePresets.json gives it.
set -euo pipefail
source_dir=$1
cd "$source_dir"
# Only the PRESET given here: a `make test PRESET=...` above passes its own down, in
# MAKEFLAGS and as a variable of the environment.
unset MAKEFLAGS MFLAGS MAKELEVEL PRESET PREFIX DESTDIR CMAKE_FLAGS ARGS
fail() { echo "presets: $*" >&2; exit 1; }

folders=$(python3 - <<'PY'
import json
presets = json.load(open("CMakePresets.json"))["configurePresets"]
for p in presets:
    print(p["name"], p["binaryDir"].replace("${sourceDir}/", ""))
PY
)
shared=$(awk '{print $2}' <<<"$folders" | sort | uniq -d)
[ -z "$shared" ] || fail "presets sharing a folder: $shared ($(tr '\n' ' ' <<<"$folders"))"

for preset in dev ci asan; do
  folder=$(awk -v p="$preset" '$1 == p {print $2}' <<<"$folders")
  [ -n "$folder" ] || fail "CMakePresets.json has no preset $preset"
  run=$(make -n -s run PRESET="$preset")
  grep -qF "../$folder/sslog" <<<"$run" || fail "make run PRESET=$preset does not start $folder/sslog: $run"
  bench=$(make -n -s bench PRESET="$preset" 2>/dev/null | grep -F 'bench/' || true)
  grep -qF "$folder/bench/" <<<"$bench" || fail "make bench PRESET=$preset does not run $folder/bench: $bench"
done
echo "presets: each in a folder of its own, make run and make bench in the preset's"
