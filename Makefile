# The two commands: `make run` (the game on the demo data) and `make test`. Both install what
# they need first: `make run` what playing needs, and builds only what it runs; `make test` what
# the tests need too, and builds everything. `make launch` runs the launcher against a local
# update server.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

# A build folder copied or moved from where CMake made it: its build files (and CTest's) still
# name the first folder, so it is only run, never configured, built or tested here.
COPIED := $(shell f="$(BUILD)/CMakeCache.txt"; [ -f "$$f" ] && made=$$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$$f") && \
            [ -n "$$made" ] && [ "$$(cd "$$made" 2>/dev/null && pwd -P)" != "$$(cd "$(BUILD)" && pwd -P)" ] && echo "$$made")
# The flags the folder was last configured with, beside its cache: CMake runs again when they
# change (a flag left out keeps the value the cache holds).
FLAGS_FILE := $(BUILD)/.make-cmake-flags
# Beside the cache of a folder configured while GoogleTest was missing: the tests' commands
# configure it again once they have installed it.
NO_TESTS_MARK := $(BUILD)/.orvo-no-tests
# The package groups of scripts/install-deps.sh: playing, and the tests beside it (a benchmark
# build also needs the benchmarks' own).
TEST_GROUPS := play test $(if $(findstring ORVO_BENCH=ON,$(CMAKE_FLAGS)),bench)
# What `make run` and `make launch` build, and what `cmake --install` installs (CMakeLists.txt).
PLAY_TARGETS := orvo_play

# Configures BUILD when it has no cache, when CMAKE_FLAGS changed, or when $(1) is true.
define configure_build
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(FLAGS_FILE) 2>/dev/null)" != "$(CMAKE_FLAGS)" ] $(1); then \
	  cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS) && printf '%s' "$(CMAKE_FLAGS)" > $(FLAGS_FILE); fi
endef

.PHONY: all deps deps-test configure configure-tests build play run launch test clean

all: build

deps:
	@bash scripts/install-deps.sh play

deps-test:
	@bash scripts/install-deps.sh $(TEST_GROUPS)

ifeq ($(COPIED),)
configure: deps
	$(call configure_build,)

configure-tests: deps-test
	$(call configure_build,|| [ -f $(NO_TESTS_MARK) ])

# Everything: the game, the tools, the tests (and the benchmarks when asked).
build: configure-tests
	cmake --build $(BUILD) -j$(JOBS)

# Only what the game's road runs.
play: configure
	cmake --build $(BUILD) -j$(JOBS) --target $(PLAY_TARGETS)

run: play
	bash scripts/run.sh $(BUILD)

launch: configure
	cmake --build $(BUILD) -j$(JOBS) --target $(PLAY_TARGETS)
	bash scripts/launch.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --no-tests=error
else
configure configure-tests build play test:
	@echo "$(BUILD) is a copy of the build folder $(COPIED): it runs (make run BUILD=$(BUILD)), but is" \
	  "configured, built and tested only where CMake made it" >&2; exit 1

run:
	bash scripts/run.sh $(BUILD)

launch:
	bash scripts/launch.sh $(BUILD)
endif

clean:
	rm -rf $(BUILD)
