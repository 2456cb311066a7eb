# Thin wrapper around CMake: `make run` starts the program, `make test` runs
# every test. Both install missing dependencies first: `make run` what
# building and running need, `make test` the test tools as well.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps test-deps configure build run test bench package screenshots clean test-sanitize fuzz wine-check

all: build

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --test

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/app/kestrane

test: test-deps build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

bench: test-deps build
	@scripts/install-deps --optional valgrind speedcrunch
	scripts/run-bench $(BUILD_DIR)

# The Debian package, kestrane_<version>_<arch>.deb, into $(BUILD_DIR).
package: test-deps build
	cd $(BUILD_DIR) && cpack

# The windows of the program as PNGs into docs/screenshots (on Xvfb).
screenshots: test-deps build
	scripts/make-screenshots $(BUILD_DIR)

# The whole suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own; any report fails it.
SANITIZE_DIR ?= build-sanitize
test-sanitize:
	$(MAKE) test BUILD_DIR=$(SANITIZE_DIR) CMAKE_FLAGS="$(CMAKE_FLAGS) -DKESTRANE_SANITIZE=ON"

# Every fuzz target for FUZZ_SECONDS from its seed corpus (clang, libFuzzer).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/install-deps clang libclang-rt-14-dev
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

# The Windows layer against Wine (skips where Wine or MinGW cannot be had).
wine-check: build
	@scripts/install-deps --optional wine wine64 g++-mingw-w64-x86-64-posix
	scripts/wine-check $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
