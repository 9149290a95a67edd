# Entry points. `make run` and `make test` set up what is missing first:
# `make run` and `make package` what the build needs, `make test` that and
# what the tests need (scripts/setup.sh build / tests).
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= 2

.PHONY: setup setup-tests configure configure-tests build run test bench sanitize fuzz package format format-check clean

setup:
	@bash scripts/setup.sh build

setup-tests:
	@bash scripts/setup.sh tests

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) > /dev/null

configure-tests: setup-tests
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DQRMAKER_BUILD_TESTS=ON -DQRMAKER_BUILD_BENCH=ON > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

# The maker window on a desktop; on a machine without a display, a sample
# symbol drawn in the terminal by qrmaker-cli instead. Only the programs
# are built.
run: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target qrmaker_shipped
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/bin/qrmaker; \
	else \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): drawing a sample symbol with qrmaker-cli instead."; \
	  $(BUILD_DIR)/bin/qrmaker-cli --info "QR Code maker: こんにちは 01234567"; \
	fi

test: format-check configure-tests
	@cmake --build $(BUILD_DIR) -j$(JOBS)
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

bench: configure-tests
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target qrmaker-bench
	@$(BUILD_DIR)/bin/qrmaker-bench

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short run of every fuzz target (with clang, when it is installed).
sanitize: setup-tests
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRMAKER_SANITIZE=ON -DQRMAKER_BUILD_BENCH=OFF > /dev/null
	@cmake --build build-sanitize -j$(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --test-dir build-sanitize --output-on-failure -j$(JOBS)
	@JOBS=$(JOBS) bash scripts/fuzz.sh $(SANITIZE_FUZZ_SECONDS) $(SANITIZE_FUZZ_RUNS)

# The fuzz targets built with clang and libFuzzer, each run for FUZZ_SECONDS.
# The short run after make sanitize gives each target SANITIZE_FUZZ_RUNS
# inputs, taking at most SANITIZE_FUZZ_SECONDS: a count, so that a slow
# target or a busy machine still tries as many.
FUZZ_SECONDS ?= 30
SANITIZE_FUZZ_SECONDS ?= 60
SANITIZE_FUZZ_RUNS ?= 10000
fuzz: setup-tests
	@JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_SECONDS)

# The Debian packages, build/*_VERSION_ARCH.deb: only what they hold is
# built, not the tests or the benchmarks.
package: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target qrmaker_shipped
	@cd $(BUILD_DIR) && cpack -G DEB > /dev/null && ls $(CURDIR)/$(BUILD_DIR)/*.deb

# One checked-in style (.clang-format) for every C++ file of the project.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
format: setup-tests
	@clang-format -i $(FORMAT_FILES)

format-check: setup-tests
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	@rm -rf $(BUILD_DIR)
