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

# The game in a window. Without a display (no DISPLAY or WAYLAND_DISPLAY) it saves a
# screenshot through SDL's offscreen driver instead and says so.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/app/bonerun; \
	else \
		echo "make run: no display here -- rendering 120 frames offscreen to build/screenshot.png"; \
		SDL_VIDEODRIVER=offscreen $(BUILD)/app/bonerun --frames 120 --screenshot build/screenshot.png; \
	fi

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
