# Set-up and build on a fresh Debian machine: `make run` builds and starts dotdrill, `make test`
# builds the whole program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer at
# -O1 in a build directory of its own and runs every test there (the web edition's among them),
# then runs them again on the release build; `make bench` builds and runs the benchmarks;
# `make rebaseline` rewrites the golden traces; `make web` builds the web edition's site.
# Missing Debian packages are installed first.
BUILD_DIR ?= build
TEST_DIR ?= build-test
WEB_DIR ?= build-web
JOBS ?= $(shell nproc)

DEB_PACKAGES := cmake ninja-build g++ make pkg-config libgtest-dev libbenchmark-dev \
	qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev \
	fonts-klee fonts-noto-cjk poppler-utils qpdf ghostscript mupdf-tools zlib1g-dev xvfb xauth \
	cups cups-client cups-bsd cups-filters libcups2-dev help2man dpkg-dev \
	emscripten chromium
# Node.js (18 or later) and npm for the web edition's build and tests: Debian's, unless the machine
# already has a node and an npm of its own.
DEB_PACKAGES += $(if $(shell command -v node 2>/dev/null),,nodejs) $(if $(shell command -v npm 2>/dev/null),,npm)

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# A compiler cache, when the machine has one, makes a rebuild from a fresh clone cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
# Ninja keeps every core busy to the end: the tests' code compiles beside the program's, and the
# longest files start first (tests/CMakeLists.txt).
GENERATOR := -G Ninja

.PHONY: deps build run test bench rebaseline deb clean web

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing Debian packages:" $$missing; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER)

# The program and its tests, built as released (RelWithDebInfo); benchmarks and artwork tools
# have targets of their own.
build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the window; ARGS=... runs the command line instead (make run ARGS="list").
run: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target dotdrill
	./$(BUILD_DIR)/dotdrill $(ARGS)

# Every test, the Qt side's and the scripts' included, on the sanitized build, then on the
# release build: a few checks cannot run under the sanitizers (the address-space limit of
# PrintOutputsTest.TooLittleMemoryIsOneLineAndStatusOne) and skip there, and the program as
# shipped is built with other optimisations.
$(TEST_DIR)/CMakeCache.txt:
	cmake -S . -B $(TEST_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER) \
		-DDOTDRILL_SANITIZE=ON -DDOTDRILL_BUILD_BENCH=OFF

test: deps web node_modules/.package-lock.json $(TEST_DIR)/CMakeCache.txt $(BUILD_DIR)/CMakeCache.txt
	cmake $(TEST_DIR) -DDOTDRILL_WEB_SITE=$(CURDIR)/$(WEB_DIR)/site
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package dotdrill_<version>_amd64.deb in $(DEB_DIR): the program built as released
# and stripped, its man page, menu entry, icon and licences, and the web site (built by `make web`)
# for use without a network.
DEB_DIR ?= build-deb
deb: deps web
	cmake -S . -B $(DEB_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER) \
		-DDOTDRILL_BUILD_TESTS=OFF -DDOTDRILL_BUILD_BENCH=OFF -DDOTDRILL_REQUIRE_MAN_PAGE=ON \
		-DDOTDRILL_WEB_SITE=$(abspath $(WEB_DIR)/site)
	cmake --build $(DEB_DIR) -j $(JOBS)
	cd $(DEB_DIR) && cpack -G DEB
	@ls $(DEB_DIR)/dotdrill_*.deb

bench: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	for b in $(BUILD_DIR)/bench/*_bench; do $$b || exit 1; done

# After a change meant to move pictures: rewrites every golden trace in tests/golden/ from the
# release build. The files are cleared and the tests that compare with them (core_test's
# *GoldenTrace* tests) write them afresh, so a file no test writes any more shows as deleted; git
# then lists what changed, which is read before it is committed.
rebaseline: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target core_test
	rm -f tests/golden/*.trace
	DOTDRILL_REBASELINE=1 ./$(BUILD_DIR)/tests/core_test --gtest_filter='*GoldenTrace*' --gtest_brief=1
	@if git rev-parse --git-dir >/dev/null 2>&1; then \
		changed=$$(git status --short -- tests/golden); echo "Golden traces changed:"; echo "$${changed:-  none}"; \
	fi

# The web edition: the core compiled by Debian's Emscripten and the static site around it, in
# $(WEB_DIR)/site (open its index.html, or put the folder on a web server). Emscripten's optimiser
# finds Debian's JavaScript packages through NODE_PATH.
$(WEB_DIR)/CMakeCache.txt:
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release

web: deps $(WEB_DIR)/CMakeCache.txt
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS)

# The browser tests' npm packages, as package-lock.json has them.
node_modules/.package-lock.json: package-lock.json
	npm ci --no-audit --no-fund

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(WEB_DIR)
