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
INSTALL_RECORD ?= $(BUILD)/installed
# The issue's content directory: make run CONTENT=DIR (and build, install, package, web, test)
# builds the issue kept in DIR instead (its issue.txt, articles/, art/, pictures/).
CONTENT ?= content
# One absolute path, blanks and all (make's abspath would split it at each blank).
CONTENT_DIR := $(shell realpath -ms -- '$(CONTENT)')
# The browser edition's static files, and the port make serve uses.
WEB := build-web
PORT ?= 8080

# A quiet build: Ninja where it is there (for a new build directory; one that
# is configured keeps its generator), CMake's messages only when they warn,
# make without its directory changes. Expanded only when used, after deps.sh.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))
configure = cmake -S . -B $(1) $(call generator,$(1)) --log-level=WARNING '-DVESK_CONTENT=$(CONTENT_DIR)' $(2)
# Configures build directory $(1) with flags $(2) unless it is configured already, for this content.
configured = grep -qxF 'VESK_CONTENT:PATH=$(CONTENT_DIR)' $(1)/CMakeCache.txt 2>/dev/null || $(call configure,$(1),$(2))
export MAKEFLAGS += --no-print-directory

.PHONY: all build run install uninstall package web serve preview test test-plain test-san test-fuzz bench fuzz clean help format format-check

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

# Stripped programs, as in the package. What it put there is recorded in
# $(INSTALL_RECORD) for make uninstall: the files (from CMake's install manifest,
# which every later install or package writes anew; with DESTDIR in front)
# and the directories it made.
install:
	@./scripts/deps.sh run
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@cmake --build $(BUILD) -j $(JOBS) --target installed_files
	@mkdir -p "$(INSTALL_RECORD)"
	DESTDIR="$(DESTDIR)" VESK_NEW_DIRECTORIES="$(abspath $(INSTALL_RECORD))/directories" \
		cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	@{ cat $(BUILD)/install_manifest.txt; echo; } | awk -v d="$(DESTDIR)" 'NF { print d $$0 }' >> "$(INSTALL_RECORD)/files"

uninstall:
	@./scripts/uninstall.sh "$(INSTALL_RECORD)"

# A Debian package of the same files under /usr, in $(BUILD)/; only what it
# holds is built (CPack itself builds nothing: CMAKE_SKIP_INSTALL_ALL_DEPENDENCY).
package:
	@./scripts/deps.sh run package
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@cmake --build $(BUILD) -j $(JOBS) --target installed_files
	@cd $(BUILD) && cpack -G DEB

# The browser edition (Emscripten) into $(WEB), with the native build's tools and issue files.
web:
	@./scripts/deps.sh run web
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@JOBS=$(JOBS) ./scripts/web-build.sh $(BUILD) $(WEB)

# Builds the issue, serves the page and runs VESK1 here; every change under the content directory
# builds it again, loads the page again at the item that changed and starts VESK1 again.
preview:
	@./scripts/deps.sh run web preview
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@JOBS=$(JOBS) ./scripts/preview.sh $(BUILD) $(WEB) $(PORT) '$(CONTENT_DIR)'

# Serves $(WEB) on the loopback address for a look: http://127.0.0.1:$(PORT)/
serve: web
	node scripts/static-server.mjs $(WEB) $(PORT)

test: format-check test-plain test-san test-fuzz

# With the browser tests, on the page built from this build; every warning an error.
test-plain:
	@./scripts/deps.sh run package test web browser
	@$(call configure,$(BUILD),$(CMAKE_FLAGS) -DVESK_TESTS=ON -DVESK_WERROR=ON -DVESK_WEB_SITE=$(abspath $(WEB)))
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

# Benchmarks: everything built first (an optimised build of its own and the
# page), then every bench program in turn and the page's budgets in Chromium,
# then one table of every figure.
bench:
	@./scripts/deps.sh run test web browser
	@$(call configured,build-bench,-DCMAKE_BUILD_TYPE=Release -DVESK_BENCH=ON -DVESK_TESTS=OFF)
	@cmake --build build-bench -j $(JOBS)
	@$(call configured,$(BUILD),$(CMAKE_FLAGS))
	@JOBS=$(JOBS) ./scripts/web-build.sh $(BUILD) $(WEB)
	@./scripts/run-benches.sh build-bench $(WEB)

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

# Every C++ file in the tree through clang-format (.clang-format); make test fails on a file
# that differs from what make format makes of it.
cpp_files = git ls-files -z -- '*.cpp' '*.h'

format:
	@./scripts/deps.sh test
	@$(cpp_files) | xargs -0 clang-format -i

format-check:
	@./scripts/deps.sh test
	@$(cpp_files) | xargs -0 clang-format --dry-run --Werror || \
		{ echo "format-check: the files above differ from clang-format's layout: make format" >&2; exit 1; }

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-bench build-fuzz $(WEB)

# One line a target, in the order a newcomer needs them.
help:
	@echo "make build      build the magazine and its tools into $(BUILD)/, the issue in $(BUILD)/issue/ (make all and make alone do the same)"
	@echo "make run        build the issue and open the magazine in this terminal (CONTENT=DIR: the issue in DIR)"
	@echo "make install    install it, stripped, under PREFIX=$(PREFIX) (and DESTDIR)"
	@echo "make uninstall  remove what make install put there, and the directories it made"
	@echo "make package    a Debian package of the same under /usr: $(BUILD)/vesk1_*.deb"
	@echo "make web        the browser edition into $(WEB)/"
	@echo "make serve      make web, then serve it at http://127.0.0.1:$(PORT)/"
	@echo "make preview    serve the page and run VESK1; each change under CONTENT builds again and reloads both"
	@echo "make test       all tests: format-check, test-plain (warnings as errors), test-san and test-fuzz"
	@echo "make test-plain the tests of the plain build, browser tests included"
	@echo "make test-san   the tests under AddressSanitizer and UndefinedBehaviorSanitizer ($(SAN_BUILD)/)"
	@echo "make test-fuzz  each fuzz target for 5 seconds"
	@echo "make fuzz       each fuzz target for FUZZ_SECONDS=$(FUZZ_SECONDS)"
	@echo "make bench      the benchmarks, one table of figures at the end"
	@echo "make format     lay every C++ file out with clang-format (make test checks it)"
	@echo "make format-check fail on a C++ file that make format would change (part of make test)"
	@echo "make clean      remove every build directory"
	@echo "make help       this list"
