# The two set-up commands: `make run` and `make test`. Both install what is missing first.
# Each command keeps a build folder of its own, so that none reconfigures another's: `make test` builds
# the program and the suite in BUILD; `make run`, `make install` and `make package` build the program
# alone (no test, benchmark or fuzz package is looked for) in RUN_BUILD, INSTALL_BUILD and PACKAGE_BUILD.
BUILD ?= build
RUN_BUILD ?= build-run
INSTALL_BUILD ?= build-install
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# `make test LABEL=unit` runs one part of the suite: unit, gtk, mplayer or e2e.
LABEL ?=
# `make run ARGS="clip.avi"` starts the program with these arguments.
ARGS ?=

.PHONY: run run-build test build deps package-deps test-deps bench sanitize tidy clean install package
# Where `make install` puts the program; DESTDIR (staged installs) is passed on to CMake as is.
PREFIX ?= /usr/local

# Configures the folder $(1) for the program alone.
configure_program = cmake -S . -B $(1) -DVIDMORA_TESTS=OFF -DVIDMORA_BENCH=OFF -DVIDMORA_FUZZ=OFF $(CMAKE_FLAGS)

run: deps run-build
	$(RUN_BUILD)/vidmora $(ARGS)

# The program alone in RUN_BUILD, without installing anything (tests/install/run_build.sh uses it).
run-build:
	$(call configure_program,$(RUN_BUILD)) >/dev/null
	cmake --build $(RUN_BUILD) -j $(JOBS) --target vidmora

test: test-deps build
	status=0; scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) \
	  $(if $(LABEL),-L '^$(LABEL)$$') || status=$$?; scripts/test-skips.sh $(BUILD); exit $$status

deps:
	scripts/install-deps.sh run

package-deps:
	scripts/install-deps.sh package

test-deps:
	scripts/install-deps.sh test

# The program and the test suite.
build:
	cmake -S . -B $(BUILD) -DVIDMORA_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The program, its desktop entry, icons, metainfo and manual page, and the embeddable player
# control with its headers, CMake package and pkg-config file, under $(PREFIX) (inside $(DESTDIR)).
install: deps
	$(call configure_program,$(INSTALL_BUILD)) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	cmake --install $(INSTALL_BUILD)

# A Debian package of the program (CPack), in $(PACKAGE_BUILD)/.
package: package-deps
	$(call configure_program,$(PACKAGE_BUILD)) >/dev/null
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Full stacks (fast_unwind_on_malloc=0) so that the suppressions of scripts/lsan.supp match.
sanitize: test-deps
	ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS=-DVIDMORA_SANITIZE=ON

bench:
	scripts/install-deps.sh bench
	$(MAKE) build BUILD=build-bench CMAKE_FLAGS="-DVIDMORA_BENCH=ON -DCMAKE_BUILD_TYPE=Release"
	./build-bench/bench/vidmora_bench

# clang-tidy with .clang-tidy over the program's own sources.
tidy:
	scripts/install-deps.sh bench
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	scripts/tidy.sh $(BUILD)

clean:
	rm -rf build build-asan build-bench build-overhead build-run build-install build-package

# What the program costs beside MPlayer, measured against a minimal GTK 2 poller (some 22 minutes),
# built in build-overhead as `make run` and `make package` build it.
.PHONY: overhead
overhead:
	scripts/install-deps.sh bench
	bench/overhead
