# make run            build and open a fresh copy of the sample file
# make run FILE=path  build and open another file
# make test           build and run every test
BUILD ?= build
SAMPLE := samples/sample.bin
SAMPLE_COPY := $(BUILD)/sample-copy.bin

.PHONY: all build run test deps clean

all: build

deps:
	@scripts/check-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
ifeq ($(FILE),)
	@cp $(SAMPLE) $(SAMPLE_COPY)
	$(BUILD)/ravel $(SAMPLE_COPY)
else
	$(BUILD)/ravel "$(FILE)"
endif

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

clean:
	rm -rf $(BUILD)
