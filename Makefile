# The two commands a player needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build play test clean

all: build

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Plays in play/, which starts with a copy of the shipped score file.
play: build
	mkdir -p play
	test -f play/CARDVALE.HST || cp data/CARDVALE.HST play/CARDVALE.HST
	cd play && ../$(BUILD)/cardvale

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
