# Tenfold: the two everyday commands are `make play` and `make test`.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
DEBIAN_PACKAGES := cmake make g++ pkg-config \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev nlohmann-json3-dev \
	libcurl4-openssl-dev libsqlite3-dev libsodium-dev libgtest-dev libgmock-dev \
	libbenchmark-dev libfontconfig-dev fonts-dejavu-core fonts-droid-fallback fonts-nanum \
	fonts-symbola

FUZZ_PACKAGES := clang libclang-rt-14-dev
# Only the benchmarks open a window; with no display they get a virtual one.
BENCH_PACKAGES := xvfb xauth

# The web build: Debian's Emscripten (its JavaScript tools need Debian's node modules when the
# machine's node is another one), header-only libraries and the fonts it serves beside the page
# (the same faces as the desktop's); the browser tests drive Debian's chromium.
WEB_PACKAGES := emscripten libstb-dev nlohmann-json3-dev fonts-dejavu-core fonts-droid-fallback \
	fonts-nanum fonts-symbola
WEB_TEST_PACKAGES := chromium
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_HOST ?= 127.0.0.1
WEB_ENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: deps node node-deps fuzz-deps install-packages configure build build-game play test test-native \
	bench test-asan test-tsan bench-run bench-web fuzz format clean web web-serve test-web web-test-deps leaderboard-server

# Installs only the Debian packages that are missing, so a prepared machine skips apt. Node.js
# is not among them: only the tests and the leaderboard server need it (node-deps).
deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(DEBIAN_PACKAGES)"

# The development leaderboard server's packages (package-lock.json pins them): Node.js from
# Debian when there is none, and node_modules from npm when missing or older than the lock file.
# The native tests run that server too.
node-deps: node
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages PACKAGES="npm"
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  echo "Installing the leaderboard server's node packages (npm ci)"; \
	  npm ci --no-audit --no-fund --loglevel=error; fi

# Node.js itself, from Debian when there is none (Debian 12's is node 18).
node:
	@command -v node >/dev/null || $(MAKE) --no-print-directory install-packages PACKAGES="nodejs npm"

# A PouchDB server speaking CouchDB's HTTP API on 127.0.0.1, data in memory, with the
# leaderboard's rules installed. PORT=0 picks a free port.
# The development database and, beside it, the score service verifying with this build's game.
leaderboard-server: node-deps
	@node server/leaderboard_server.js --port $(or $(PORT),5984) \
	  --scores-port $(or $(SCORES_PORT),5985) --verifier $(abspath $(BUILD))/bin/tenfold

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

# Only the game and the save tool: no tests, benchmarks or node packages before the window opens.
build-game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tenfold tenfold-save

play: build-game
	@$(BUILD)/bin/tenfold $(ARGS)

# The native suite runs first and the browser tests after it whatever it found, so neither
# hides the other's results; both summaries are printed and either failing fails the command.
test: build node-deps
	@native=0; web=0; \
	  $(MAKE) --no-print-directory test-native 2>&1 | tee $(BUILD)/test-native.log; \
	  native=$${PIPESTATUS[0]}; \
	  $(MAKE) --no-print-directory test-web 2>&1 | tee $(BUILD)/test-web.log; \
	  web=$${PIPESTATUS[0]}; \
	  echo "== make test"; \
	  echo "native: $$(grep -E 'tests passed|No tests were found' $(BUILD)/test-native.log | tail -1 || true)$$( [ $$native = 0 ] || echo ' (FAILED)')"; \
	  line=$$(grep -E '^browser tests: ' $(BUILD)/test-web.log | tail -1); \
	  echo "$${line:-browser tests: not run, their build or tools failed (see above)}$$( [ $$web = 0 ] || echo ' (FAILED)')"; \
	  [ $$native = 0 ] && [ $$web = 0 ]

test-native: build node-deps
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The window figures run on the real binary. The window soak lasts TENFOLD_SOAK_MINUTES (3 by
# default; `make bench TENFOLD_SOAK_MINUTES=30` for the long soak) and prints a line per game;
# the rest take about seven (the web build's figures one of them). Any benchmark that errors fails
# the command, after all ran.
TENFOLD_SOAK_MINUTES ?= 3
export TENFOLD_SOAK_MINUTES
bench: build node-deps
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(BENCH_PACKAGES)"
	@echo "make bench: about $$((7 + $(TENFOLD_SOAK_MINUTES))) minutes, of which the window soak is" \
	  "$(TENFOLD_SOAK_MINUTES) (TENFOLD_SOAK_MINUTES)"
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" $(MAKE) --no-print-directory bench-run; \
	else $(MAKE) --no-print-directory bench-run; fi
	@$(MAKE) --no-print-directory bench-web

# The web build on a slow phone (headless chromium, CPU throttled 4x): first frame, a drag's
# frame rate and 95th percentile frame, frames drawn at rest, the .wasm's gzip size.
bench-web: web web-test-deps
	@echo "== web ($$(date +%H:%M:%S))"
	@cd tests/web && node bench.mjs $(abspath $(WEB_BUILD))

bench-run:
	@mkdir -p $(BUILD)/bench; failed=; \
	for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] || continue; name=$$(basename $$b); \
	  echo "== $$name ($$(date +%H:%M:%S))"; out=$(BUILD)/bench/$$name.json; rm -f $$out; \
	  "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	    --benchmark_out=$$out --benchmark_out_format=json || failed="$$failed $$name"; \
	  if grep -q '"error_occurred": true' $$out 2>/dev/null; then \
	    grep -o '"error_message": "[^"]*"' $$out | sort -u | sed "s/^/$$name: /"; failed="$$failed $$name"; fi; \
	done; \
	echo "== score service ($$(date +%H:%M:%S))"; \
	TENFOLD_BIN=$(abspath $(BUILD))/bin/tenfold node bench/score_service_bench.mjs \
	  --out $(BUILD)/bench/score_service.json >/dev/null || failed="$$failed score_service"; \
	if [ -n "$$failed" ]; then echo "make bench: errors in$$failed"; exit 1; fi; \
	echo "make bench: every benchmark ran; the figures are in $(BUILD)/bench/"

test-asan: deps node-deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_SANITIZE=ON -DTENFOLD_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The threads that carry data (the record writer, the document worker, HTTP workers, the inbox
# watcher) under ThreadSanitizer; any report fails the test that caused it.
test-tsan: deps node-deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_TSAN=ON -DTENFOLD_BENCH=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j $(JOBS)

# Each fuzz target runs FUZZ_SECONDS (30 s); one line per target: runs, coverage, crashes (with
# the path of each crashing input). libFuzzer's output is in build-fuzz/logs/.
FUZZ_SECONDS ?= 30
fuzz: fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTENFOLD_FUZZ=ON -DTENFOLD_TESTS=OFF -DTENFOLD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers >build-fuzz/build.log 2>&1 || \
	  { cat build-fuzz/build.log; exit 1; }
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

web:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(WEB_PACKAGES)"
	@$(WEB_ENV) emcmake cmake -S frontend/web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "$(WEB_BUILD)/tenfold.wasm: $$(gzip -9c $(WEB_BUILD)/tenfold.wasm | wc -c) bytes gzip-compressed"

# Serves the web build on this machine only, for a person to play in a browser; WEB_HOST=0.0.0.0
# serves it to the local network too (a phone beside it).
web-serve: web node
	@node tests/web/serve.mjs $(WEB_BUILD) $(WEB_PORT) $(WEB_HOST)

# The browser tests: playwright-core (pinned by tests/web/package-lock.json) drives headless
# chromium; TENFOLD_CHROMIUM names another browser binary.
web-test-deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(WEB_TEST_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages PACKAGES=npm
	@node -e 'process.exit(+process.versions.node.split(".")[0] >= 18 ? 0 : 1)' || \
	  { echo "The browser tests need node 18 or newer (playwright-core); this is $$(node --version)"; exit 1; }
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# The leaderboard's test also runs the development leaderboard server (node-deps).
test-web: web web-test-deps node-deps
	@cd tests/web && TENFOLD_WEB_BUILD=$(abspath $(WEB_BUILD)) node run.mjs

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz $(WEB_BUILD) tests/web/node_modules
