# Set-up and build on a fresh Debian machine: `make run` builds and starts dotdrill,
# `make test` builds it and runs every test, then runs the core's tests again built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Missing Debian packages are installed first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
JOBS ?= $(shell nproc)

DEB_PACKAGES := cmake g++ make pkg-config libgtest-dev libbenchmark-dev \
	qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev \
	fonts-klee fonts-noto-cjk poppler-utils xvfb xauth \
	cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# A compiler cache, when the machine has one, makes a rebuild from a fresh clone cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: deps build run test sanitize bench clean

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

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the window; ARGS=... runs the command line instead (make run ARGS="list").
run: build
	./$(BUILD_DIR)/dotdrill $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) sanitize

# The core and its tests only (no Qt side, no benchmarks), in a build directory of their own.
$(SANITIZE_DIR)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER) \
		-DDOTDRILL_SANITIZE=ON -DDOTDRILL_BUILD_QT=OFF -DDOTDRILL_BUILD_BENCH=OFF

sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD_DIR)/bench/*_bench; do $$b; done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
