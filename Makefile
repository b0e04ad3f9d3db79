# Two entry points for a fresh machine: `make play` and `make test`.
# `make test CXX=clang++` builds with that compiler, in build folders of its own.
COMPILER_TAG := $(if $(findstring clang,$(notdir $(CXX))),-clang,)
CXX_FLAG     := $(if $(filter default,$(origin CXX)),,-DCMAKE_CXX_COMPILER=$(CXX))
BUILD_DIR    ?= build$(COMPILER_TAG)
SAN_DIR      ?= build-sanitize
TSAN_DIR     ?= build-tsan$(COMPILER_TAG)
FUZZ_CXX     ?= clang++
SECONDS      ?= 60
BUILD_TYPE   ?= RelWithDebInfo
WERROR       ?= OFF
JOBS         ?= $(shell nproc)
PLAY_ARGS    ?=

.PHONY: all setup configure configure-sanitize build test play bench sanitize tsan fuzz tidy format format-check check-all clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSLUGGER_WERROR=$(WERROR) $(CXX_FLAG) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

play: build
	@$(BUILD_DIR)/src/app/slugger $(PLAY_ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# One sanitized build serves the tests and the fuzz targets: clang with the address and
# undefined-behaviour sanitizers and libFuzzer's coverage, in a build of its own (no benchmarks).
# `make sanitize` runs the tests in it, `make fuzz` the fuzz targets; CI runs both.
configure-sanitize: setup
	@cmake -S . -B $(SAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DSLUGGER_FUZZ=ON -DSLUGGER_WERROR=$(WERROR) >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)

sanitize: configure-sanitize
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS)

# The thread sanitizer, over the test folders whose code runs threads: the engine's dispatcher and
# cores, the mixer, the audio device and the raster, web requests, the simulated SDKs' workers, the Android helpers called from workers.
TSAN_FOLDERS := engine engine/audio engine/sdl engine/net platform android foundation services ads
tsan: setup
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLUGGER_TSAN=ON -DSLUGGER_BENCH=OFF -DSLUGGER_WERROR=$(WERROR) $(CXX_FLAG) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target $(subst /,_,$(TSAN_FOLDERS:=_tests))
	@TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan.supp" \
	  ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) -L '^($(subst $() ,|,$(TSAN_FOLDERS)))$$'

# The libFuzzer targets of tests/fuzz, one per parser of outside text, in the sanitized build:
# each runs once over its checked-in corpus, then fuzzes for SECONDS seconds on a copy of it; a
# crash or a broken round trip fails.
fuzz: configure-sanitize
	@scripts/fuzz $(SAN_DIR) $(SECONDS)

# clang-tidy over src/ with the checks in .clang-tidy; lists each finding once.
tidy: configure
	@scripts/tidy $(BUILD_DIR) $(JOBS)

# The layout of every C++ file is .clang-format's: `make format` applies it, `make format-check`
# (run by CI) fails on any file that differs.
FORMAT_FILES = git ls-files '*.cpp' '*.h'
format: setup
	@$(FORMAT_FILES) | xargs clang-format -i

format-check: setup
	@$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

# Everything CI runs, and the builds it leaves out to keep within its time on 2 cores: clang
# and the thread sanitizer.
check-all:
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory test WERROR=ON
	@$(MAKE) --no-print-directory sanitize WERROR=ON
	@$(MAKE) --no-print-directory fuzz SECONDS=20 WERROR=ON
	@$(MAKE) --no-print-directory tsan WERROR=ON
	@$(MAKE) --no-print-directory test CXX=clang++ WERROR=ON

clean:
	@rm -rf $(BUILD_DIR) $(SAN_DIR) $(TSAN_DIR)
