# The two commands of the README: `make run` and `make test`.
BUILD    ?= build
SANITIZE ?= OFF
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=$(SANITIZE)

.PHONY: run test build configure clean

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

clean:
	rm -rf $(BUILD)
