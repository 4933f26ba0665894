# The two commands a newcomer needs: `make run` and `make test`. Both install what is
# missing first (Debian packages, through scripts/install-deps.sh).
BUILD   ?= build
JOBS    ?= $(shell nproc)
# Every build states all its options, so an old cache in a build folder cannot turn
# the window, the sanitizers or the benchmarks on or off behind our back.
CONFIGURE = cmake -G Ninja -S . -B $(1) -DQUENDREL_WINDOW=$(2) -DQUENDREL_SANITIZE=$(3) \
            -DQUENDREL_BENCH=$(4) -DCMAKE_BUILD_TYPE=$(5) >/dev/null

.PHONY: all deps build run test sanitize bench screenshot golden deb clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,$(BUILD),ON,OFF,OFF,RelWithDebInfo)
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display the window cannot open; say how to get one instead of Qt's abort.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2; \
	  echo "  Run it from a desktop session, over ssh -X, or in a virtual display:" >&2; \
	  echo "  xvfb-run -a make run   (the window opens unseen; quendrel-roll needs no display)" >&2; \
	  exit 1; \
	fi
	./$(BUILD)/app/quendrel

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite once more under the address and undefined-behaviour sanitizers.
sanitize: deps
	@$(call CONFIGURE,build-sanitize,ON,ON,OFF,Debug)
	@cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@$(call CONFIGURE,build-bench,OFF,OFF,ON,Release)
	@cmake --build build-bench -j $(JOBS) --target quendrel-bench
	./build-bench/bench/quendrel-bench

# Rewrites the golden catalogue from today's output, on purpose: review its diff.
golden: build
	./$(BUILD)/tests/quendrel-golden tests/golden

# Renders the window after one click into docs/window.png, for the README.
screenshot: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/app/quendrel-screenshot docs/window.png

# A Debian package of what `cmake --install` puts in place, built in Release and stripped,
# its dependencies computed from the binaries; checked with lintian when that is there.
deb: deps
	@$(call CONFIGURE,build-deb,ON,OFF,OFF,Release)
	@cmake --build build-deb -j $(JOBS) --target quendrel quendrel-roll quendrel_compressed
	cd build-deb && cpack -G DEB
	cp build-deb/quendrel_*.deb .
	@if command -v lintian >/dev/null; then lintian --fail-on error quendrel_*.deb; fi
	@echo "Install it with: sudo apt install ./$$(ls quendrel_*.deb | tail -n 1)"

clean:
	rm -rf $(BUILD) build-sanitize build-bench build-deb
