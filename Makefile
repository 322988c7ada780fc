# make run   installs what is missing, builds and starts the game
# make test  installs what is missing, builds and runs every test
# make bench builds and runs the benchmarks

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench build deps screenshots clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	mkdir -p play
	cd play && ../$(BUILD)/quorbit

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/*_bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b; done

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/quorbit_screenshots screenshots

clean:
	rm -rf $(BUILD) build-asan
