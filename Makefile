# The README's commands: `make run`, `make test`, `make install`, `make uninstall`.
# A run and the tests build in folders of their own, so neither leaves stale programs in the
# other's; BUILD names the folder that holds both.
BUILD    ?= build
RUN_BUILD  = $(BUILD)/run
TEST_BUILD = $(BUILD)/test
# Where `make run` starts the shell: a copy of examples/ made the first time, so a later run
# keeps its configuration and resume files. The copy is made writable by its owner alone, as
# the shell wants a menu file, whatever the umask of the checkout.
RUN_DIR    = $(BUILD)/menu
SANITIZE ?= OFF
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX   ?= /usr/local
DESTDIR  ?=
FUZZ_SMOKE_SECONDS ?= 3
FUZZ_SECONDS ?= 120
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=$(SANITIZE)

# What `make install` puts into bin/: every program but the demonstration (CMakeLists.txt says
# the same).
PROGRAMS = $(filter-out velmora-dialogs,$(subst _,-,$(basename $(notdir $(wildcard src/programs/*.cpp)))))
# The manual pages, by section folder.
PAGES = $(foreach page,$(notdir $(wildcard man/*.[15])),man$(subst .,,$(suffix $(page)))/$(page))

.PHONY: run run-folder test fuzz build-run install uninstall deb clean

run: build-run run-folder
	cd $(RUN_DIR) && $(abspath $(RUN_BUILD))/velmora

# The folder `make run` starts in, made once. An empty resume file means "nothing to resume", so
# the first start opens on the menus instead of reporting a missing resume file.
run-folder:
	@[ -d $(RUN_DIR) ] || { mkdir -p $(RUN_DIR) && cp examples/* $(RUN_DIR)/ && chmod go-w $(RUN_DIR)/* && \
	  : > $(RUN_DIR)/VELMRES.FIL; }

test:
	./scripts/install-deps test
	cmake -S . -B $(TEST_BUILD) $(CMAKE_FLAGS) -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	./scripts/fuzz $(BUILD)/fuzz $(FUZZ_SMOKE_SECONDS)

# The fuzz targets for longer: FUZZ_SECONDS each.
fuzz:
	./scripts/install-deps test
	./scripts/fuzz $(BUILD)/fuzz $(FUZZ_SECONDS)

build-run:
	./scripts/install-deps run
	cmake -S . -B $(RUN_BUILD) $(CMAKE_FLAGS) -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)

install: build-run
	DESTDIR="$(DESTDIR)" cmake --install $(RUN_BUILD) --prefix "$(PREFIX)"

# The Debian package velmora_VERSION_ARCH.deb in $(BUILD)/, from the programs of `make run`,
# checked by lintian (an error fails).
deb: build-run
	./scripts/install-deps deb
	deb=$$(./scripts/make-deb $(RUN_BUILD) $(BUILD)) && lintian --fail-on error "$$deb" && echo "$$deb"

uninstall:
	rm -f $(addprefix "$(DESTDIR)$(PREFIX)/bin/,$(addsuffix ",$(PROGRAMS)))
	rm -rf "$(DESTDIR)$(PREFIX)/share/velmora"
	rm -f $(addprefix "$(DESTDIR)$(PREFIX)/share/man/,$(addsuffix ",$(PAGES)))

clean:
	rm -rf $(BUILD)
