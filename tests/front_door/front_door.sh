#!/usr/bin/env bash
# The front door on a machine without the test libraries: `make run` and `make install` in a
# copy of the sources that has no tests/ and no bench/, with GoogleTest and Google Benchmark
# made impossible to find. `make run` must build the logger and start it (here without a
# terminal, so it says it needs one), and `make install` must install a stripped binary
# that runs, with its man page.
set -euo pipefail
source_dir=$1
# As on a fresh machine: a `make test PRESET=ci` above this passes its settings down, in
# MAKEFLAGS and as variables of the environment, which would send `make run` to the ci
# preset's folder.
unset MAKEFLAGS MFLAGS MAKELEVEL PRESET PREFIX DESTDIR CMAKE_FLAGS ARGS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
cp -r "$source_dir"/{CMakeLists.txt,CMakePresets.json,Makefile,src,tools,docs} "$work/tree"
cd "$work/tree"
fail() { echo "front door: $*" >&2; exit 1; }

hide="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE"
status=0
out=$(make run CMAKE_FLAGS="$hide" </dev/null 2>&1) || status=$?
grep -q "sslog: .*needs a terminal" <<<"$out" || fail "make run did not start the logger: $out"
[ "$status" -ne 0 ] || fail "make run reported success for a logger that could not start"
[ -x build/sslog ] || fail "make run left no build/sslog"
[ ! -e build/tests ] && [ ! -e build/bench ] || fail "make run configured the tests or benchmarks"

make install DESTDIR="$work/stage" PREFIX=/usr >/dev/null 2>"$work/install.err" ||
  fail "make install failed: $(cat "$work/install.err")"
binary="$work/stage/usr/bin/sslog"
[ -x "$binary" ] || fail "make install put no binary in DESTDIR/usr/bin"
[ -f "$work/stage/usr/share/man/man1/sslog.1" ] || fail "make install put no man page"
sections=$(readelf -S --wide "$binary")
if grep -Eq '\.debug_|\.symtab' <<<"$sections"; then
  fail "the installed binary keeps its debug information or symbol table"
fi
grep -q '^sslog ' <<<"$("$binary" --version)" || fail "the installed binary does not run"
echo "front door: make run and make install need only the program's own build"
