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

# The web build: Debian's Emscripten (its JavaScript tools need Debian's node modules when the
# machine's node is another one), header-only libraries and the font it embeds; the browser
# tests drive Debian's chromium.
WEB_PACKAGES := emscripten libstb-dev nlohmann-json3-dev fonts-dejavu-core
WEB_TEST_PACKAGES := chromium
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_ENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: deps node-deps fuzz-deps install-packages configure build play test bench test-asan test-tsan bench-run fuzz format clean \
	web web-serve test-web web-test-deps leaderboard-server

# Installs only the Debian packages that are missing, so a prepared machine skips apt.
deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(DEBIAN_PACKAGES)"
	@$(MAKE) --no-print-directory node-deps

# The development leaderboard server's packages (package-lock.json pins them): Node.js from
# Debian when there is none, and node_modules from npm when missing or older than the lock file.
node-deps:
	@command -v node >/dev/null || $(MAKE) --no-print-directory install-packages PACKAGES="nodejs npm"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages PACKAGES="npm"
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  echo "Installing the leaderboard server's node packages (npm ci)"; \
	  npm ci --no-audit --no-fund --loglevel=error; fi

# A PouchDB server speaking CouchDB's HTTP API on 127.0.0.1, data in memory, with the
# leaderboard's rules installed. PORT=0 picks a free port.
leaderboard-server: node-deps
	@node server/leaderboard_server.js --port $(or $(PORT),5984)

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

test: build test-web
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

# The threads that carry data (the record writer, the document worker, HTTP workers, the inbox
# watcher) under ThreadSanitizer; any report fails the test that caused it.
test-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_TSAN=ON -DTENFOLD_BENCH=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j $(JOBS)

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

web:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(WEB_PACKAGES)"
	@$(WEB_ENV) emcmake cmake -S frontend/web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "$(WEB_BUILD)/tenfold.wasm: $$(gzip -9c $(WEB_BUILD)/tenfold.wasm | wc -c) bytes gzip-compressed"

# Serves the web build on this machine only, for a person to play in a browser.
web-serve: web
	@node tests/web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

# The browser tests: playwright-core (pinned by tests/web/package-lock.json) drives headless
# chromium; TENFOLD_CHROMIUM names another browser binary.
web-test-deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(WEB_TEST_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages PACKAGES=npm
	@node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)' || \
	  { echo "The browser tests need node 20 or newer (playwright-core); this is $$(node --version)"; exit 1; }
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# The leaderboard's test also runs the development leaderboard server (node-deps).
test-web: web web-test-deps node-deps
	@cd tests/web && TENFOLD_WEB_BUILD=$(abspath $(WEB_BUILD)) node --test --test-reporter=tap \
	  --test-concurrency=1 game.test.mjs leaderboard.test.mjs

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz $(WEB_BUILD) tests/web/node_modules
