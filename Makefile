# The two commands of the README: `make run` and `make test`.
BUILD    ?= build
SANITIZE ?= OFF
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SMOKE_SECONDS ?= 3
FUZZ_SECONDS ?= 120
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=$(SANITIZE)

.PHONY: run test fuzz build configure clean

run:
	./scripts/install-deps run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/velmora-shell HELP

test:
	./scripts/install-deps test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@echo "(fuzz smoke run: make fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS))"

# The fuzz targets for longer: FUZZ_SECONDS each.
fuzz:
	./scripts/install-deps test
	./scripts/fuzz $(BUILD)-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
