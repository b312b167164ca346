# Otopark — the two set-up commands are `make run` and `make test`; both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build test run bench sanitize fuzz soak clean

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: build
	@scripts/run-game $(BUILD)/otopark

# The benchmarks measure the code as it ships: their own build folder, with assert() off.
BENCH_BUILD ?= build-bench
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DOTOPARK_ASSERTS=OFF $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	@scripts/run-benchmarks $(BENCH_BUILD)/bench

sanitize:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DOTOPARK_SANITIZE=ON -DOTOPARK_BENCH=OFF"

# libFuzzer targets for every reader of outside data (clang, build-fuzz/); FUZZ_SECONDS per target.
fuzz:
	@scripts/run-fuzz

# 30 simulated minutes of random driving on every level under ASan and UBSan (build-asan/).
soak:
	@scripts/run-soak

clean:
	rm -rf $(BUILD)
