# make run            build the editor and open a fresh copy of the sample file
# make run FILE=path  build the editor and open another file
# make test           build and run every test
# make package        build a Debian package (build/package/ravelcraft_*.deb)
BUILD ?= build
SAMPLE := samples/sample.bin
# Developers build with warnings as errors; a plain cmake build does not.
CMAKE_FLAGS := -G Ninja -DRAVEL_WERROR=ON

.PHONY: all build run test package clean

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

# The package is a release build of its own, without the tests.
package:
	@scripts/check-deps.sh package
	cmake -S . -B $(BUILD)/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVEL_TESTS=OFF
	cmake --build $(BUILD)/package --target package

clean:
	rm -rf $(BUILD)
