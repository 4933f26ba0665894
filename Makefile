# The two commands a newcomer needs: `make run` and `make test`. Both install what is
# missing first (Debian packages, through scripts/install-deps.sh).
# Each build folder has its preset in CMakePresets.json (`cmake --list-presets`), which
# states every option, so an old cache in a folder cannot switch one behind our back.
BUILD   ?= build
JOBS    ?= $(shell nproc)
# The files clang-format keeps in shape: those git tracks, or, in a tree that git does
# not track (unpacked from an archive), every source found outside the build folders.
CLANG_FORMAT ?= clang-format-14
FORMATTED = $(or $(shell git ls-files '*.cpp' '*.h' 2>/dev/null), \
              $(shell find . -type d \( -name 'build*' -o -name .git -o -name node_modules \) \
                -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort))

.PHONY: all deps build run test sanitize strict clang tidy fuzz coverage memcheck soak format format-check bench bench-compare screenshot golden deb clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the window cannot open; say how to get one instead of Qt's abort.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2; \
	  echo "  Run it from a desktop session, over ssh -X, or in a virtual display:" >&2; \
	  echo "  xvfb-run -a make run   (the window opens unseen; quendrel-roll needs no display)" >&2; \
	  exit 1; \
	fi
	./$(BUILD)/app/quendrel

# The native suite, and the web edition's (web-test, with the web targets below).
test: build web-test
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite once more under the address and undefined-behaviour sanitizers.
sanitize: deps
	cmake --preset sanitize
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# Release with every warning an error, then the suite, as CI builds it.
strict: deps
	cmake --preset strict
	cmake --build build-strict -j $(JOBS)
	cd build-strict && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tree through clang-14, warnings as errors: a second compiler's view.
clang: deps
	cmake --preset clang
	cmake --build build-clang -j $(JOBS)
	cd build-clang && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# clang-tidy over the program's sources (not the tests, benchmarks or fuzzers), with the
# checks of .clang-tidy as errors; it reads the compile commands of the default build.
TIDY_SOURCES = $(shell git ls-files '*.cpp' 2>/dev/null | grep -v -E '^(tests|bench|fuzz)/')
tidy: build
	run-clang-tidy-14 -p $(BUILD) -quiet -j $(JOBS) $(TIDY_SOURCES) >$(BUILD)/tidy.log 2>&1 \
	  || { grep -E 'warning:|error:' -A3 $(BUILD)/tidy.log >&2; exit 1; }

# Each libFuzzer target for FUZZ_SECONDS from its seed corpus in fuzz/corpus/; what it
# finds lands in build-fuzz/found/. CI runs a short while; run longer by hand.
FUZZ_SECONDS ?= 180
FUZZ_TARGETS = roll-cycle roller-args house-tables json
fuzz: deps
	cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS) $(foreach t,$(FUZZ_TARGETS),--target quendrel-fuzz-$(t))
	@for t in $(FUZZ_TARGETS); do \
	  corpus=fuzz/corpus/$$(echo $$t | tr - _); mkdir -p build-fuzz/found/$$t build-fuzz/work/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./build-fuzz/fuzz/quendrel-fuzz-$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/found/$$t/ build-fuzz/work/$$t $$corpus || exit 1; \
	done

# A line and branch report of the engine and the encounters under the whole suite, for
# reading (no threshold): build-coverage/coverage.html.
coverage: deps
	cmake --preset coverage
	cmake --build build-coverage -j $(JOBS)
	@find build-coverage -name '*.gcda' -delete
	cd build-coverage && ctest -j $(JOBS) --output-on-failure
	gcovr --root . --filter 'engine/' --filter 'encounters/' --exclude-throw-branches \
	  --html-details build-coverage/coverage.html --print-summary build-coverage

# One long seeded roller run under valgrind's memcheck: no error, no leak.
MEMCHECK_COUNT ?= 200000
memcheck: build
	valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	  ./$(BUILD)/cli/quendrel-roll --seed 12 --count $(MEMCHECK_COUNT) --setting wealthy \
	  --street lesser --light night --json >/dev/null

# Ten million clicks of the engine and a hundred thousand of the window, with the
# resident memory before and after each soak.
soak: deps
	cmake --preset bench
	cmake --build build-bench -j $(JOBS) --target quendrel-soak quendrel-window-soak
	./build-bench/bench/quendrel-soak
	QT_QPA_PLATFORM=offscreen ./build-bench/bench/quendrel-window-soak

# The JavaScript's formatter and linter, pinned in web/tooling (installed by make deps).
JS_TOOLS     = web/tooling/node_modules/.bin
JS_SOURCES   = 'web/**/*.js' 'web/**/*.mjs' 'tests/web/*.mjs'
PRETTIER     = $(JS_TOOLS)/prettier --config web/tooling/prettier.config.mjs
ESLINT       = $(JS_TOOLS)/eslint --config web/tooling/eslint.config.mjs --max-warnings 0

format: deps
	$(CLANG_FORMAT) -i $(FORMATTED)
	$(PRETTIER) --log-level warn --write $(JS_SOURCES)

# Fails, listing the files, when any source is not as clang-format would write it, and
# when there is no source to check at all, which would otherwise pass unseen; and when
# the JavaScript is not as Prettier writes it, or ESLint finds a fault in it.
format-check: deps
	@if [ -z "$(strip $(FORMATTED))" ]; then echo "make format-check: no sources found" >&2; exit 1; fi
	@$(CLANG_FORMAT) --dry-run --Werror $(FORMATTED)
	@$(PRETTIER) --log-level warn --check $(JS_SOURCES)
	@$(ESLINT) web tests/web

bench: deps
	cmake --preset bench
	cmake --build build-bench -j $(JOBS) --target quendrel-bench quendrel-house-bench
	./build-bench/bench/quendrel-bench
	./build-bench/bench/quendrel-house-bench

# The engine against an earlier commit's (BASE, the build before this round by default),
# both in Release, run in turns in one run, with the ratio of the two; and each one's
# window against the skeleton. Fails where the clicks cost over 5% more than before, or
# the roller's JSON/text is over 1.7 (bench/compare.py).
BASE ?= bea17a4
bench-compare: deps
	/usr/bin/python3 bench/compare.py --base $(BASE) --jobs $(JOBS)

# Rewrites the golden catalogue from today's output, on purpose: review its diff.
golden: build
	./$(BUILD)/tests/quendrel-golden tests/golden

# Renders the window after one click into docs/window.png, for the README.
screenshot: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/app/quendrel-screenshot docs/window.png

# A Debian package of what `cmake --install` puts in place, built in Release and stripped,
# its dependencies computed from the binaries; checked with lintian when that is there.
deb: deps
	cmake --preset deb
	cmake --build build-deb -j $(JOBS) --target quendrel quendrel-roll quendrel_compressed
	@rm -f build-deb/quendrel_*.deb
	cd build-deb && cpack -G DEB
	@# The package just built is the only one left in build-deb; older ones copied here
	@# before stay as they are and are neither checked nor named.
	@set -e; deb="$$(ls build-deb/quendrel_*.deb)"; \
	  if [ "$$(echo "$$deb" | wc -l)" != 1 ]; then \
	    echo "make deb: expected one package in build-deb, found: $$deb" >&2; exit 1; \
	  fi; \
	  cp "$$deb" .; name="$$(basename "$$deb")"; \
	  if command -v lintian >/dev/null; then lintian --fail-on error "$$name"; fi; \
	  echo "Install it with: sudo apt install ./$$name"

clean: web-clean
	rm -rf $(BUILD) build-sanitize build-bench build-bench-base build-strict build-clang build-fuzz build-coverage \
	  build-deb quendrel_*.deb

# The web edition (docs/web.md): the engine as a WebAssembly ES module in build-web/,
# its npm package, and the page in build-web/site/. Emscripten is configured on its own
# tree; its JavaScript optimiser finds Debian's acorn through NODE_PATH.
WEB       ?= build-web
WEB_ENV    = NODE_PATH=/usr/share/nodejs
WEB_VERSION = $(shell grep -o 'Quendrel VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WEB_PORT  ?= 8080
WEB_HOST  ?= 127.0.0.1

.PHONY: web web-serve web-test web-bench web-screenshot

web: deps
	@$(WEB_ENV) emcmake cmake -G Ninja -S web -B $(WEB)/cmake -DCMAKE_BUILD_TYPE=Release
	@$(WEB_ENV) cmake --build $(WEB)/cmake -j $(JOBS)
	@$(WEB_ENV) node web/assemble.mjs $(WEB) $(WEB_VERSION)

# Serves the page on 127.0.0.1 until Ctrl-C; WEB_PORT=0 takes a free port, and
# WEB_HOST=0.0.0.0 serves the local network too (a phone at the table).
web-serve: web
	@echo "Serving $(WEB)/site/ (Ctrl-C ends it):"
	@node web/serve.mjs $(WEB)/site $(WEB_PORT) --host $(WEB_HOST)

# The module in Node against the real roller (and its declaration under tsc), then the
# page, and the package bundled by each bundler, in headless chromium; the tabletop
# integrations on their stand-ins, and axe-core on the page and the Owlbear popover. Part of
# `make test`; only there, so the sanitizer and compiler runs do not repeat them.
web-test: build web foundry owlbear
	QUENDREL_ROLL=$(BUILD)/cli/quendrel-roll QUENDREL_WEB=$(WEB) node --test tests/web/
	QUENDREL_ROLL=$(BUILD)/cli/quendrel-roll QUENDREL_WEB=$(WEB) /usr/bin/python3 tests/web/browser_test.py
	QUENDREL_ROLL=$(BUILD)/cli/quendrel-roll QUENDREL_WEB=$(WEB) /usr/bin/python3 tests/web/big_evening_test.py
	QUENDREL_ROLL=$(BUILD)/cli/quendrel-roll QUENDREL_WEB=$(WEB) /usr/bin/python3 tests/web/house_browser_test.py
	QUENDREL_ROLL=$(BUILD)/cli/quendrel-roll QUENDREL_WEB=$(WEB) /usr/bin/python3 tests/web/bundlers_test.py
	QUENDREL_ROLL=$(BUILD)/cli/quendrel-roll QUENDREL_WEB=$(WEB) QUENDREL_INTEGRATIONS=$(INTEGRATIONS) /usr/bin/python3 -m unittest discover -s tests/integrations -p '*_test.py'
	QUENDREL_WEB=$(WEB) /usr/bin/python3 tests/web/a11y_test.py

# The module against the native roller in Node and in headless chromium, its memory and a
# long dice script, the page's cold load against a control page, and the bytes
# (docs/web.md). The roller compared with is the Release one of the bench preset, as
# `make bench` and the Debian package build it, not the RelWithDebInfo one of `make build`.
web-bench: deps web
	cmake --preset bench
	cmake --build build-bench -j $(JOBS) --target quendrel-roll
	QUENDREL_ROLL=build-bench/cli/quendrel-roll QUENDREL_WEB=$(WEB) /usr/bin/python3 bench/web/module_browser_bench.py
	QUENDREL_WEB=$(WEB) node bench/web/memory_bench.mjs
	QUENDREL_WEB=$(WEB) node bench/web/shaping_bench.mjs
	QUENDREL_WEB=$(WEB) /usr/bin/python3 bench/web/load_bench.py
	QUENDREL_WEB=$(WEB) node bench/web/size_bench.mjs
	QUENDREL_ROLL=build-bench/cli/quendrel-roll QUENDREL_WEB=$(WEB) /usr/bin/python3 bench/web/big_evening_bench.py

# Renders the page at a phone's width and a desktop's into docs/, for the README.
web-screenshot: web
	/usr/bin/python3 web/screenshot.py

.PHONY: web-clean
web-clean:
	rm -rf $(WEB)

# Where the game is played (docs/foundry.md, docs/owlbear.md), built from the npm package
# `make web` packs, each type-checked against its host's pinned types first.
# `make foundry` gives the module's zip; RELEASE_URL=https://... (the folder its zip and
# module.json are published in) lets Foundry install and update it by manifest URL.
# `make owlbear` gives the extension's static folder.
INTEGRATIONS ?= build-integrations
RELEASE_URL ?=

.PHONY: foundry owlbear
# The address reaches the build through the environment, never the shell's words.
foundry: export RELEASE_URL := $(RELEASE_URL)
foundry: web
	node integrations/build.mjs foundry $(WEB) $(INTEGRATIONS)/foundry "$$RELEASE_URL"

owlbear: web
	node integrations/build.mjs owlbear $(WEB) $(INTEGRATIONS)/owlbear
