# Set-up and build on a fresh Debian machine: `make run` builds and starts dotdrill, `make test`
# builds the whole program and its tests once, with AddressSanitizer and UndefinedBehaviorSanitizer
# at -O1, in a build directory of its own, and runs every test there; `make bench` builds and runs
# the benchmarks. Missing Debian packages are installed first.
BUILD_DIR ?= build
TEST_DIR ?= build-test
JOBS ?= $(shell nproc)

DEB_PACKAGES := cmake g++ make pkg-config libgtest-dev libbenchmark-dev \
	qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev \
	fonts-klee fonts-noto-cjk poppler-utils xvfb xauth \
	cups cups-client cups-bsd cups-filters libcups2-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# A compiler cache, when the machine has one, makes a rebuild from a fresh clone cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: deps build run test bench clean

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
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER)

# The program and its tests, built as released (RelWithDebInfo); benchmarks and artwork tools
# have targets of their own.
build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the window; ARGS=... runs the command line instead (make run ARGS="list").
run: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target dotdrill
	./$(BUILD_DIR)/dotdrill $(ARGS)

# Every test, the Qt side's and the scripts' included, on the sanitized build.
$(TEST_DIR)/CMakeCache.txt:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER) \
		-DDOTDRILL_SANITIZE=ON -DDOTDRILL_BUILD_BENCH=OFF

test: deps $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	for b in $(BUILD_DIR)/bench/*_bench; do $$b || exit 1; done

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
