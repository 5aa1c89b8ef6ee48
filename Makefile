# Tenfold: the two everyday commands are `make play` and `make test`.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
DEBIAN_PACKAGES := cmake make g++ pkg-config \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev nlohmann-json3-dev \
	libcurl4-openssl-dev libsqlite3-dev libsodium-dev libgtest-dev libgmock-dev \
	libbenchmark-dev fonts-dejavu-core fonts-droid-fallback

FUZZ_PACKAGES := clang libclang-rt-14-dev
# Only the benchmarks open a window; with no display they get a virtual one.
BENCH_PACKAGES := xvfb xauth

.PHONY: deps fuzz-deps install-packages configure build play test bench bench-run test-asan fuzz format clean

# Installs only the Debian packages that are missing, so a prepared machine skips apt.
deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(DEBIAN_PACKAGES)"

fuzz-deps: deps
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(FUZZ_PACKAGES)"

install-packages:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -x $(BUILD)/bin/tenfold ]; then $(BUILD)/bin/tenfold $(ARGS); \
	else echo "The game is not built yet: no SDL frontend in this checkout."; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The window figures run on the real binary; TENFOLD_SOAK_MINUTES sets the long session's length.
bench: build
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(BENCH_PACKAGES)"
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" $(MAKE) --no-print-directory bench-run; \
	else $(MAKE) --no-print-directory bench-run; fi

bench-run:
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; \
	  "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_SANITIZE=ON -DTENFOLD_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Each fuzz target runs 30 s; no input may allocate more than 16 MB at once.
fuzz: fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTENFOLD_FUZZ=ON -DTENFOLD_TESTS=OFF -DTENFOLD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@for f in build-fuzz/bin/fuzz_*; do [ -x "$$f" ] || continue; echo "== $$f"; \
	  corpus=build-fuzz/corpus/$$(basename $$f); mkdir -p $$corpus; \
	  seeds=fuzz/seeds/$$(basename $$f | sed 's/^fuzz_//'); \
	  "$$f" -max_total_time=30 -max_len=65536 -malloc_limit_mb=16 -rss_limit_mb=2048 \
	    $$corpus $$( [ -d $$seeds ] && echo $$seeds ) || exit 1; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
