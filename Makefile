# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Progress lines only, not make's directory bookkeeping.
MAKEFLAGS += --no-print-directory

.PHONY: deps build run test bench check-asan clean

deps:
	./scripts/deps.sh

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/stackfort play

test: build
	./scripts/test.sh $(BUILD)

bench: build
	@./scripts/bench.sh $(BUILD)

check-asan: deps
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DSTACKFORT_SANITIZE=ON -DSTACKFORT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo"

clean:
	rm -rf build build-asan
