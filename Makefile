# The two commands of the README: `make run` and `make test`. Everything else is a helper.
SHELL := /bin/bash
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
SANITIZE ?= 0
GAME ?= mainclient

ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DCASINO_SANITIZE=ON
else
BUILD ?= build
endif

.PHONY: all deps configure build run run-online test fuzz bench format clean assets-sheet

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the Lumbra main client (or GAME=<program>) from the run-time tree; the build's
# lines show only when something was rebuilt or the build failed.
run: deps
	@scripts/quiet-build $(BUILD) $(JOBS) $(CMAKE_FLAGS)
	@scripts/run-program $(BUILD)/dist $(GAME)

# The main client ONLINE against the casino server stand-in (scripts/run-online).
run-online: deps
	@scripts/quiet-build $(BUILD) $(JOBS) $(CMAKE_FLAGS)
	@scripts/run-online $(BUILD)

# Every test, headless; prints CTest's summary.
test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

# libFuzzer builds with clang, the libraries instrumented; each target runs FUZZ_SECONDS
# from its seeds, FUZZ_JOBS at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCASINO_FUZZ=ON -DCASINO_SANITIZE=ON -DCASINO_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@cd build-fuzz && ctest -L fuzz -j $(FUZZ_JOBS) --output-on-failure

# The contact sheet of every generated picture, palette and sound: build/dist/assets.html.
assets-sheet: build
	@$(BUILD)/bin/mkassets --sheet $(BUILD)/dist

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
