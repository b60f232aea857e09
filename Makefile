# Thin wrapper over the CMake presets. `make run` and `make test` install what is
# missing first, so they work on a fresh Debian machine.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: run test build deps configure format bench asan clean

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Until the window exists, `make run` plays the demo script through the headless driver.
run: build
	@echo "make run: no window yet -- running the headless driver on content/demo.jsonl"
	$(BUILD)/tools/bonerun-sim --script content/demo.jsonl

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

asan:
	$(MAKE) test PRESET=asan

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	@git ls-files -co --exclude-standard '*.cpp' '*.hpp' | xargs -r clang-format -i

clean:
	rm -rf build
