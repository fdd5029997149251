# make run            build the editor and open a fresh copy of the sample file
# make run FILE=path  build the editor and open another file
# make test           build and run every test
# make test-sanitize  every test under AddressSanitizer, UBSan and the leak checker
# make fuzz           every fuzz target for FUZZ_SECONDS (default 60), in parallel
# make package        build a Debian package (build/package/ravelcraft_*.deb)
# make bench          build the editor and run every benchmark (bench/)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SAMPLE := samples/sample.bin
# Developers build with warnings as errors; a plain cmake build does not.
CMAKE_FLAGS := -G Ninja -DRAVEL_WERROR=ON

.PHONY: all build run test test-sanitize fuzz package bench clean

all: build

build:
	@scripts/check-deps.sh build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target ravel

# FILE reaches the shell through the environment, never as recipe text, so no
# quote or $ in a file name can change the command. A relative FILE names a
# file in the folder make was started from (PWD, which make -C does not
# change). The sample is copied afresh into the build folder, so that editing
# it leaves the checkout unchanged.
# $(value ...) keeps make itself from expanding a $ in the name.
export RAVEL_FILE := $(value FILE)
export RAVEL_START_DIR := $(or $(value PWD),$(CURDIR))
RAVEL := $(abspath $(BUILD))/ravel
run: build
ifeq ($(value FILE),)
	@cp $(SAMPLE) $(BUILD)/sample.bin && $(RAVEL) -- $(BUILD)/sample.bin
else
	@cd "$$RAVEL_START_DIR" && $(RAVEL) -- "$$RAVEL_FILE"
endif

test:
	@scripts/check-deps.sh test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DRAVEL_TESTS=ON
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# Every benchmark runs, even after one misses its goal; the target fails
# when any did. Big generated files go under /tmp and are deleted after.
bench: build
	@scripts/check-deps.sh bench
	cmake --build $(BUILD) --target ravel_first_screen
	@missed=0; \
	for bench in bench/seek.py bench/startup.py bench/idle_cpu.sh bench/terminal_bytes.py \
	        bench/large_file_navigation.sh; do \
	    echo "== $$bench"; $$bench $(BUILD)/ravel || missed=1; echo; \
	done; \
	[ $$missed -eq 0 ] || { echo "Some goal was missed." >&2; exit 1; }

# Any sanitizer finding stops the test it happens in and fails it.
test-sanitize:
	@scripts/check-deps.sh test
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DRAVEL_TESTS=ON -DRAVEL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$$(nproc)

fuzz:
	@scripts/check-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DRAVEL_TESTS=OFF -DRAVEL_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The package is a release build of its own, without the tests.
package:
	@scripts/check-deps.sh package
	cmake -S . -B $(BUILD)/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVEL_TESTS=OFF
	cmake --build $(BUILD)/package --target package

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
