# The two set-up commands of a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps run build-release test build-ci bench fuzz clean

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

bench: build-release
	scripts/run-benchmarks build/release

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers build/fuzz

clean:
	rm -rf build
