# Thin wrapper over CMake. Every target first installs the Debian packages it
# needs (scripts/deps.sh): the [run] list to build and run the magazine, the
# [package] list for the Debian package, [test] for tests, benchmarks and fuzzers,
# [web] for the browser edition, [browser] for its tests and budgets in Chromium.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
SAN_BUILD := build-san
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# make install honours PREFIX (or CMAKE_INSTALL_PREFIX) and DESTDIR.
PREFIX ?= $(or $(CMAKE_INSTALL_PREFIX),/usr/local)
# The browser edition's static files, and the port make serve uses.
WEB := build-web
PORT ?= 8080

# A quiet build: Ninja where it is there (for a new build directory; one that
# is configured keeps its generator), CMake's messages only when they warn,
# make without its directory changes. Expanded only when used, after deps.sh.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))
configure = cmake -S . -B $(1) $(call generator,$(1)) --log-level=WARNING $(2)
# Configures build directory $(1) with flags $(2) unless it is configured already.
configured = [ -f $(1)/CMakeCache.txt ] || $(call configure,$(1),$(2))
export MAKEFLAGS += --no-print-directory

.PHONY: all build run install package web serve test test-plain test-san test-fuzz bench fuzz clean

all: build

build:
	@./scripts/deps.sh run
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@cmake --build $(BUILD) -j $(JOBS)

# Only the issue: VESK1, its data file and the picture programs.
run:
	@./scripts/deps.sh run
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@cmake --build $(BUILD) -j $(JOBS) --target issue
	@$(BUILD)/issue/VESK1

install:
	@./scripts/deps.sh run
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@cmake --build $(BUILD) -j $(JOBS) --target issue man_page
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same files under /usr, in $(BUILD)/ (CPack builds
# the default targets first, as the install target does).
package:
	@./scripts/deps.sh run package
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && cpack -G DEB

# The browser edition (Emscripten) into $(WEB), with the native build's tools and issue files.
web:
	@./scripts/deps.sh run web
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@JOBS=$(JOBS) ./scripts/web-build.sh $(BUILD) $(WEB)

# Serves $(WEB) on the loopback address for a look: http://127.0.0.1:$(PORT)/
serve: web
	node scripts/static-server.mjs $(WEB) $(PORT)

test: test-plain test-san test-fuzz

# With the browser tests, on the page built from this build.
test-plain:
	@./scripts/deps.sh run package test web browser
	@$(call configure,$(BUILD),$(CMAKE_FLAGS) -DVESK_TESTS=ON -DVESK_WEB_SITE=$(abspath $(WEB)))
	@cmake --build $(BUILD) -j $(JOBS)
	@if command -v emcmake >/dev/null; then JOBS=$(JOBS) ./scripts/web-build.sh $(BUILD) $(WEB); \
	else echo "no emcmake (the Debian package emscripten): the browser tests are skipped"; fi
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-san:
	@./scripts/deps.sh run package test
	@$(call configure,$(SAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_TESTS=ON)
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# Benchmarks: an optimised build of its own, then every bench program in turn;
# then the browser edition's budgets in Chromium.
bench:
	@./scripts/deps.sh run test web browser
	@$(call configured,build-bench,-DCMAKE_BUILD_TYPE=Release -DVESK_BENCH=ON -DVESK_TESTS=OFF)
	@cmake --build build-bench -j $(JOBS)
	@./scripts/run-benches.sh build-bench
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@JOBS=$(JOBS) ./scripts/web-build.sh $(BUILD) $(WEB)
	@echo "== web_page" && node bench/web_page.mjs $(WEB)

# Fuzzers (clang, libFuzzer): `make fuzz` runs each target for FUZZ_SECONDS;
# `make test` runs each for a few seconds as a smoke test.
FUZZ_SECONDS ?= 120
FUZZ_BUILD := build-fuzz
fuzz test-fuzz: export CXX := clang++

fuzz:
	@./scripts/deps.sh run test
	@$(call configured,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

test-fuzz:
	@./scripts/deps.sh run test
	@$(call configured,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@./scripts/run-fuzzers.sh $(FUZZ_BUILD) 5

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-bench build-fuzz $(WEB)
