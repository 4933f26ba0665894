# The two commands a newcomer needs: `make run` and `make test`. Both install what is
# missing first (Debian packages, through scripts/install-deps.sh).
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE   := cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test sanitize bench screenshot clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(CMAKE) -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/quendrel

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite once more under the address and undefined-behaviour sanitizers.
sanitize: deps
	@$(CMAKE) -S . -B build-sanitize -DQUENDREL_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -G Ninja -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUENDREL_BENCH=ON \
	  -DQUENDREL_WINDOW=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS) --target quendrel-bench
	./build-bench/bench/quendrel-bench

# Renders the window after one click into docs/window.png, for the README.
screenshot: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/app/quendrel-screenshot docs/window.png

clean:
	rm -rf $(BUILD) build-sanitize build-bench
