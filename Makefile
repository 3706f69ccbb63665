# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Progress lines only, not make's directory bookkeeping.
MAKEFLAGS += --no-print-directory

FUZZ_SECONDS ?= 120
FUZZ_PARALLEL ?= 2
# One clang build serves both the sanitizer suite and the fuzzers.
ASAN_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DSTACKFORT_SANITIZE=ON -DSTACKFORT_FUZZ=ON \
	-DSTACKFORT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps deps-sanitizers deps-web build web run test bench check-asan fuzz clean

deps:
	./scripts/deps.sh

deps-sanitizers:
	./scripts/deps.sh sanitizers

deps-web:
	./scripts/deps.sh web

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The browser game (site and node command line), with emscripten from Debian.
web: deps-web
	JOBS=$(JOBS) ./scripts/web_build.sh $(WEB_BUILD)

# Playing needs only the game program, not the tests and benchmarks.
run: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target stackfort
	$(BUILD)/stackfort play

# The browser tests' driver, puppeteer-core from the npm registry (it drives Debian's Chromium and
# downloads no browser of its own).
tests/web/node_modules: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	touch $@

# The suite includes the browser build's tests, so it builds that too. It runs no benchmark, so
# it builds only the game and the test programs.
test: deps $(BUILD)/Makefile web tests/web/node_modules
	cmake --build $(BUILD) -j $(JOBS) --target test_programs
	./scripts/test.sh $(BUILD)

bench: build web tests/web/node_modules
	@./scripts/bench.sh $(BUILD)

check-asan: deps-sanitizers
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="$(ASAN_FLAGS)"

# Each harness for FUZZ_SECONDS; findings land in fuzz/regressions/, which `make test` replays.
fuzz: deps-sanitizers
	$(MAKE) build BUILD=build-asan CMAKE_FLAGS="$(ASAN_FLAGS)"
	./fuzz/run.sh build-asan $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

clean:
	rm -rf build build-asan build-web
