# make run   installs what is missing, builds the game alone and starts it
# make test  installs what is missing, builds everything and runs every test
# make bench builds and runs the benchmarks

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

.PHONY: run test bench build game deps screenshots clean

deps:
	@scripts/install-deps

# Everything: the game, the tests, the benchmarks and the tools.
build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The game alone.
game: deps
	@test -x $(BUILD)/quorbit || echo "Building the game for the first time: this takes a few minutes."
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target quorbit

run: game
	mkdir -p play
	cd play && ../$(BUILD)/quorbit

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every program of bench/*_bench.cpp, then the sound benchmark on private
# audio servers; fails when any of them failed (the sound benchmark skipped
# for want of a server is not a failure).
bench: build
	@failed=""; \
	for src in bench/*_bench.cpp; do \
	  b="$(BUILD)/$$(basename "$$src" .cpp)"; echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen "$$b" || failed="$$failed $$b"; \
	done; \
	echo "== how soon a sound starts (tools/sound-check --bench)"; \
	tools/sound-check --build $(BUILD) --bench; status=$$?; \
	if [ $$status -ne 0 ] && [ $$status -ne 77 ]; then failed="$$failed tools/sound-check"; fi; \
	if [ -n "$$failed" ]; then echo "make bench: failed:$$failed"; exit 1; fi

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/quorbit_screenshots screenshots

clean:
	rm -rf $(BUILD) build-asan
