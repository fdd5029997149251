# make run            build the editor and open a fresh copy of the sample file
# make run FILE=path  build the editor and open another file
# make test           build and run every test
# make bench          build the editor and run every benchmark (bench/)
BUILD ?= build
SAMPLE := samples/sample.bin
# Developers build with warnings as errors; a plain cmake build does not.
CMAKE_FLAGS := -G Ninja -DRAVEL_WERROR=ON

.PHONY: all build run test bench clean

all: build

build:
	@scripts/check-deps.sh build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target ravel

# FILE reaches the shell through the environment, never as recipe text, so no
# quote or $ in a file name can change the command. The sample is copied so
# that editing it leaves the checkout unchanged; the copy goes when the
# editor ends.
export FILE
run: build
ifeq ($(FILE),)
	@copy=$$(mktemp /tmp/ravel-XXXXXX.bin) && cp $(SAMPLE) "$$copy" && \
	    { $(BUILD)/ravel -- "$$copy"; status=$$?; rm -f "$$copy"; exit $$status; }
else
	@$(BUILD)/ravel -- "$$FILE"
endif

test:
	@scripts/check-deps.sh test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DRAVEL_TESTS=ON
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# Every benchmark runs, even after one misses its goal; the target fails
# when any did. Big generated files go under /tmp and are deleted after.
bench: build
	cmake --build $(BUILD) --target ravel_first_screen
	@missed=0; \
	for bench in bench/seek.py bench/startup.py bench/idle_cpu.sh bench/terminal_bytes.py; do \
	    echo "== $$bench"; $$bench $(BUILD)/ravel || missed=1; echo; \
	done; \
	[ $$missed -eq 0 ] || { echo "Some goal was missed." >&2; exit 1; }

clean:
	rm -rf $(BUILD)
