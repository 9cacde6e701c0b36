# The front door: `make run` builds and starts the logger in ./contest, `make test` builds
# and runs every test. PRESET=ci treats warnings as errors.
PRESET ?= dev

.PHONY: all build run test bench clean

all: build

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

run: build
	mkdir -p contest
	cd contest && ../build/sslog

test: build
	ctest --preset $(PRESET)

bench: build
	@status=0; for b in build/bench/*_bench build/bench/store_memory; do \
	  echo "== $$b"; $$b || status=1; done; exit $$status

clean:
	rm -rf build build-asan
