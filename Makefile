# The front door: `make run` builds and starts the logger in ./contest, `make test` installs
# what the tests need when it is missing (as root; otherwise it names it), builds and runs
# every test. PRESET=ci treats warnings as errors. `make fuzz` runs each fuzz target for a
# bounded time (clang). `make install` puts the binary and the man page under PREFIX
# (default /usr/local), staged under DESTDIR when it is given.
PRESET ?= dev
PREFIX ?= /usr/local

.PHONY: all build run test deps bench fuzz install clean

all: build

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

run: build
	mkdir -p contest
	cd contest && ../build/sslog $(ARGS)

# The packages first, then the build that finds them.
test: deps
	@$(MAKE) --no-print-directory build
	ctest --preset $(PRESET)

deps:
	@tools/install-test-deps

bench: build
	@status=0; for b in build/bench/*_bench build/bench/store_memory; do \
	  echo "== $$b"; $$b || status=1; done; exit $$status

fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	ctest --preset fuzz

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-asan build-fuzz
