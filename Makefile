# The two commands: `make run` (the game on the demo data) and `make test`. Both install what
# the build needs first. `make launch` runs the launcher against a local update server.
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

.PHONY: all deps configure build run launch test clean

all: build

deps:
	@bash scripts/install-deps.sh

ifeq ($(COPIED),)
configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(FLAGS_FILE) 2>/dev/null)" != "$(CMAKE_FLAGS)" ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS) && printf '%s' "$(CMAKE_FLAGS)" > $(FLAGS_FILE); fi

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	bash scripts/run.sh $(BUILD)

launch: build
	bash scripts/launch.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --no-tests=error
else
configure build test:
	@echo "$(BUILD) is a copy of the build folder $(COPIED): it runs (make run BUILD=$(BUILD)), but is" \
	  "configured, built and tested only where CMake made it" >&2; exit 1

run:
	bash scripts/run.sh $(BUILD)

launch:
	bash scripts/launch.sh $(BUILD)
endif

clean:
	rm -rf $(BUILD)
