# make run            build and open a fresh copy of the sample file
# make run FILE=path  build and open another file
# make test           build and run every test
BUILD ?= build
SAMPLE := samples/sample.bin

.PHONY: all build run test deps clean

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

clean:
	rm -rf $(BUILD)
