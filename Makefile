# The front door: `make run` builds the logger alone and starts it in ./contest; `make test`
# installs what the tests need when it is missing (as root; otherwise it names it), builds
# the program, the tests and the benchmarks and runs every test. PRESET=ci treats warnings as
# errors. `make bench` runs the benchmarks, `make fuzz` each fuzz target for a bounded time
# (clang). `make install` puts a stripped release build and the man page under PREFIX
# (default /usr/local), staged under DESTDIR when it is given. CMAKE_FLAGS is passed to
# every configure step of the preset's folder.
PRESET ?= dev
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

# Each preset builds in a folder of its own (CMakePresets.json), so that switching presets
# never changes the settings of another one's build.
BUILD_DIR_dev = build
BUILD_DIR_ci = build-ci
BUILD_DIR_asan = build-asan
BUILD_DIR = $(BUILD_DIR_$(PRESET))
ifeq ($(BUILD_DIR),)
$(error PRESET=$(PRESET): make knows the presets dev, ci and asan)
endif

# The program needs none of the test or benchmark libraries: they are looked for only when
# their targets are configured in.
PROGRAM_ONLY = -DSSLOG_TESTS=OFF -DSSLOG_BENCH=OFF
EVERYTHING = -DSSLOG_TESTS=ON -DSSLOG_BENCH=ON

.PHONY: all build program run test deps build-deps bench fuzz install clean

all: build

# The program, the tests and the benchmarks.
build:
	cmake --preset $(PRESET) $(EVERYTHING) $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset $(PRESET)

# The program alone.
program: build-deps
	cmake --preset $(PRESET) $(PROGRAM_ONLY) $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset $(PRESET) --target sslog

run: program
	mkdir -p contest
	cd contest && ../$(BUILD_DIR)/sslog $(ARGS)

# The packages first, then the build that finds them.
test: deps
	@$(MAKE) --no-print-directory build
	ctest --preset $(PRESET)

deps:
	@tools/install-test-deps

build-deps:
	@tools/install-test-deps --build

bench: deps
	@$(MAKE) --no-print-directory build
	@status=0; for b in $(BUILD_DIR)/bench/*_bench $(BUILD_DIR)/bench/store_memory; do \
	  echo "== $$b"; $$b || status=1; done; exit $$status

fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	ctest --preset fuzz

# A release build of its own folder, without debug information, stripped as installed.
install: build-deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target sslog
	DESTDIR="$(DESTDIR)" cmake --install build-release --prefix "$(PREFIX)" --strip

clean:
	rm -rf build build-ci build-release build-asan build-fuzz
