# make run            build and open a fresh copy of the sample file
# make run FILE=path  build and open another file
# make test           build and run every test
# make test-sanitize  every test under AddressSanitizer, UBSan and the leak checker
# make fuzz           every fuzz target for FUZZ_SECONDS (default 60), in parallel
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SAMPLE := samples/sample.bin

.PHONY: all build run test test-sanitize fuzz deps clean

all: build

deps:
	@scripts/check-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The copy goes to /tmp: full paths the editor opens are limited to 40
# characters, which a checkout's own folder easily exceeds.
run: build
ifeq ($(FILE),)
	@copy=$$(mktemp /tmp/ravel-XXXXXX.bin) && cp $(SAMPLE) "$$copy" && $(BUILD)/ravel "$$copy"
else
	$(BUILD)/ravel "$(FILE)"
endif

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# Any sanitizer finding stops the test it happens in and fails it.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DRAVEL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$$(nproc)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DRAVEL_FUZZ=ON -DRAVEL_TESTS=OFF \
		-DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
