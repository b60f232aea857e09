# Thin wrapper over the CMake presets. `make run` and `make test` install what is
# missing first, so they work on a fresh Debian machine.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: run test test-shuffled build deps configure glyphs format format-check bench golden asan clang-asan fuzz soak playthrough web web-test arm64-build arm64-test arm64-ci clean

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

# The glyph atlas of the native build, build/$(PRESET)/glyphs/game.glyphs (and a PNG of it
# beside it to look at): every character the game can show, for a build that draws text
# without a font library and cannot bake its own (the browser's takes it through
# -DBONERUN_GLYPH_ATLAS=build/release/glyphs/game.glyphs).
glyphs: configure
	cmake --build $(BUILD) -j $(JOBS) --target bonerun_glyph_atlas

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# Every test program once with its tests in a shuffled order, to catch a test that leans on
# what an earlier one left behind. The seed is printed; SEED=n plays the same order again.
# The programs run as ctest runs them: the render and app tests make their own offscreen
# context, and leak checking is off for them as in cmake/Modules.cmake.
ifeq ($(origin SEED),undefined)
SEED := $(shell echo $$(( $$(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 )))
endif
test-shuffled: build
	@echo "make test-shuffled: seed $(SEED) (make test-shuffled SEED=$(SEED) repeats this order)"
	@failed=""; \
	for program in $(BUILD)/tests/test_*; do \
		[ -f "$$program" ] && [ -x "$$program" ] || continue; \
		case "$$(basename "$$program")" in \
			test_render|test_app) asan=detect_leaks=0 ;; \
			*) asan="$${ASAN_OPTIONS:-}" ;; \
		esac; \
		echo "== $$program"; \
		ASAN_OPTIONS="$$asan" "$$program" --gtest_shuffle --gtest_random_seed=$(SEED) \
			--gtest_brief=1 || failed="$$failed $$(basename "$$program")"; \
	done; \
	if [ -n "$$failed" ]; then echo "make test-shuffled: failed with seed $(SEED):$$failed"; exit 1; fi

# Tests under AddressSanitizer and UBSan, built by GCC (asan) or by clang (clang-asan,
# which CI uses: one build that is both the sanitizer run and the clang check).
asan:
	$(MAKE) test PRESET=asan

clang-asan:
	$(MAKE) test PRESET=clang-asan

# Every fuzz target of the clang-asan build for FUZZ_SECONDS each, from seeds made of the
# shipped content and the driver scripts plus what earlier runs found (build/clang-asan/
# fuzz-corpus). Each runs with the longest input it is given (a few times its largest
# seed; clips are long) and 2 GB of memory, and with the words of its input when
# fuzz/<target>.dict lists them. Fails on the first crash, sanitizer report,
# leak, timeout or memory blow-up of a target, naming the input that causes it; the
# target run on that file alone repeats it.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := content_json:8192 level_file:8192 catalogue:8192 sound_file:8192 \
	clip_file:32768 remote_config:1024 driver_lines:1024 glyph_atlas:4096
FUZZ_BUILD := build/clang-asan
fuzz:
	$(MAKE) build PRESET=clang-asan
	@cmake -DSOURCE_DIR="$(CURDIR)" -DSEED_DIR=$(FUZZ_BUILD)/fuzz-seeds -P fuzz/seeds.cmake
	@failed=""; \
	for entry in $(FUZZ_TARGETS); do \
		target=$${entry%%:*}; \
		corpus=$(FUZZ_BUILD)/fuzz-corpus/$$target; findings=$(FUZZ_BUILD)/fuzz-findings/$$target; \
		log=$(FUZZ_BUILD)/fuzz-findings/$$target.log; \
		mkdir -p $$corpus $$findings; \
		dict=""; [ -f fuzz/$$target.dict ] && dict=-dict=fuzz/$$target.dict; \
		echo "== fuzz_$$target: $(FUZZ_SECONDS) s"; \
		if $(FUZZ_BUILD)/fuzz/fuzz_$$target $$corpus $(FUZZ_BUILD)/fuzz-seeds/$$target \
			-max_total_time=$(FUZZ_SECONDS) -max_len=$${entry##*:} -rss_limit_mb=2048 \
			-timeout=30 -artifact_prefix=$$findings/ $$dict >$$log 2>&1; then \
			grep -h '^Done' $$log || true; \
		else \
			tail -n 40 $$log; \
			found=$$(sed -n 's/.*Test unit written to \(.*\)$$/\1/p' $$log); \
			echo "make fuzz: fuzz_$$target failed; reproducer: $${found:-none written, see $$log}"; \
			echo "  repeat it with: $(FUZZ_BUILD)/fuzz/fuzz_$$target $${found:-<input>}"; \
			failed="$$failed $$target"; \
		fi; \
	done; \
	if [ -n "$$failed" ]; then echo "make fuzz: findings in:$$failed"; exit 1; fi

# Bots play SOAK_LEVELS levels headless on the clang sanitizer build, on a fresh store file,
# with ad faults and crash-restarts; fails on a stuck level, lost progress or a sanitizer
# report. SOAK_SEED=n plays the same soak again.
SOAK_LEVELS ?= 2000
SOAK_SEED ?= 1
SOAK_STORE := build/clang-asan/soak.db
soak:
	$(MAKE) build PRESET=clang-asan
	@rm -f $(SOAK_STORE) $(SOAK_STORE)-journal $(SOAK_STORE)-wal $(SOAK_STORE)-shm
	build/clang-asan/tools/bonerun-sim --soak --levels $(SOAK_LEVELS) --seed $(SOAK_SEED) \
		--store $(SOAK_STORE)

# The headless core and its whole test suite cross-built for arm64 (Debian's
# aarch64-linux-gnu GCC) and run under qemu-aarch64. scripts/install-deps-arm64 adds the
# arm64 architecture and its packages; nothing else installs them.
ARM64_BUILD := build/arm64
arm64-build:
	@scripts/install-deps-arm64
	@test -f $(ARM64_BUILD)/build.ninja || cmake --preset arm64
	cmake --build $(ARM64_BUILD) -j $(JOBS)

arm64-test: arm64-build
	ctest --test-dir $(ARM64_BUILD) -j $(JOBS) --output-on-failure

# The part of it CI has time for (see the README): the engine suites, the platform
# services, the driver's suite (its scripts and the whole-level golden transcripts) and
# the driver program's own runs, built and run alone. `make arm64-test` runs the rest.
ARM64_CI_PROGRAMS := test_engine_core test_engine_tween test_engine_physics test_engine_gfx \
	test_engine_ui test_engine_anim test_engine_audio test_engine_store test_engine \
	test_platform test_sim
space := $(subst ,, )
ARM64_CI_LABELS := ^($(subst $(space),|,$(strip $(ARM64_CI_PROGRAMS)))|bonerun-sim)$$
arm64-ci:
	@scripts/install-deps-arm64
	@test -f $(ARM64_BUILD)/build.ninja || cmake --preset arm64
	cmake --build $(ARM64_BUILD) -j $(JOBS) --target bonerun-sim $(ARM64_CI_PROGRAMS)
	ctest --test-dir $(ARM64_BUILD) -j $(JOBS) --output-on-failure -L '$(ARM64_CI_LABELS)'

# The balance report: a bot plays every level of the catalogue, the table goes to the
# terminal and the chart to build/playthrough.svg. BOT=straight|random, SEEDS=n.
BOT ?= greedy
SEEDS ?= 1
playthrough: build
	$(BUILD)/tools/bonerun-sim --playthrough --bot $(BOT) --seeds $(SEEDS) \
		--svg build/playthrough.svg

# Records the driver transcripts of tests/sim/golden again, for when the game is meant to
# play differently; review the diff before committing it.
golden: build
	BONERUN_RECORD_GOLDEN=1 $(BUILD)/tests/test_sim --gtest_filter='Scripts/GoldenTranscript.*'
	@git status --short tests/sim/golden

# Every benchmark program BENCH_REPS times over, then the table of the performance targets
# with the medians measured against them (the results stay in build/<preset>/bench-results).
# Timings are noisy on a machine that is busy with other work.
BENCH_REPS ?= 3
BENCH_OUT := $(BUILD)/bench-results
bench: build
	@mkdir -p $(BENCH_OUT) && rm -f $(BENCH_OUT)/*.json
	@for b in $(BUILD)/bench/bench_*; do \
		echo "== $$b"; \
		$$b --benchmark_repetitions=$(BENCH_REPS) --benchmark_report_aggregates_only=true \
			--benchmark_out=$(BENCH_OUT)/$$(basename $$b).json --benchmark_out_format=json || exit 1; \
	done
	@$(BUILD)/bench/bench-table $(BENCH_OUT)/*.json

# The game as a browser page with Debian's emscripten: build/web holds index.html and its
# .js, .wasm and .data (the content). Serve that folder and open index.html.
# web-test plays it in headless Chromium (tests/web/browser_test.mjs) and saves
# build/web/screenshot.png.
WEB_BUILD := build/web
web:
	@scripts/install-web-deps
	@# The page's text is baked by the native glyph tool of the release build.
	@test -f build/release/build.ninja || cmake --preset release
	cmake --build build/release -j $(JOBS) --target bonerun-glyphs
	@test -f $(WEB_BUILD)/build.ninja || NODE_PATH=/usr/share/nodejs cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

web-test: web
	node tests/web/browser_test.mjs $(WEB_BUILD)

format:
	@git ls-files -co --exclude-standard '*.cpp' '*.hpp' | xargs -r clang-format -i

# Fails, naming each place, when a tracked file is not as clang-format would write it.
format-check: deps
	@git ls-files '*.cpp' '*.hpp' | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build
