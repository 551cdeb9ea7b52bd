# The two set-up commands of a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
# Runs and seconds per fuzz target of `make fuzz`; CI runs the script's short defaults.
FUZZ_RUNS ?= 10000000
FUZZ_SECONDS ?= 600

.PHONY: deps run build-release test build-ci soak taps bench fuzz clean

deps:
	scripts/install-deps

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build-release
	build/release/app/quintra $(ARGS)

build-ci: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)

test: build-ci
	ctest --preset ci

# The full soaks (CTest label soak, outside `make test`), optimised: 1000 seeded matches of
# the engine over reordering links, and 10 000 whole matches on peers that drop and stall.
soak: build-release
	ctest --test-dir build/release -L soak -j $(JOBS) --output-on-failure

# The random-tap run over every screen, many seeds (CTest runs a few).
TAP_SEEDS ?= 200
TAP_STEPS ?= 2000
taps: build-ci
	QUINTRA_TAP_SEEDS=$(TAP_SEEDS) QUINTRA_TAP_STEPS=$(TAP_STEPS) build/ci/tests/shell/shell_tests --gtest_filter='RandomTaps.*'

bench: build-release
	scripts/run-benchmarks build/release

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers build/fuzz $(FUZZ_RUNS) $(FUZZ_SECONDS)

clean:
	rm -rf build
