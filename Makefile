# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# `make test LABEL=unit` runs one part of the suite: unit, gtk, mplayer or e2e.
LABEL ?=

.PHONY: run test build deps test-deps bench sanitize tidy clean install package
# Where `make install` puts the program; DESTDIR (staged installs) is passed on to CMake as is.
PREFIX ?= /usr/local

run: deps build
	./$(BUILD)/vidmora

test: test-deps build
	status=0; scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) \
	  $(if $(LABEL),-L '^$(LABEL)$$') || status=$$?; scripts/test-skips.sh $(BUILD); exit $$status

deps:
	scripts/install-deps.sh run

test-deps:
	scripts/install-deps.sh test

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The program, its desktop entry, icons, metainfo and manual page, and the embeddable player
# control with its headers, CMake package and pkg-config file, under $(PREFIX) (inside $(DESTDIR)).
install: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD)

# A Debian package of the program (CPack), in $(BUILD)/.
package: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Full stacks (fast_unwind_on_malloc=0) so that the suppressions of scripts/lsan.supp match.
sanitize: test-deps
	ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS=-DVIDMORA_SANITIZE=ON

bench:
	scripts/install-deps.sh bench
	$(MAKE) build BUILD=build-bench CMAKE_FLAGS="-DVIDMORA_BENCH=ON -DVIDMORA_TESTS=ON -DCMAKE_BUILD_TYPE=Release"
	./build-bench/bench/vidmora_bench

# clang-tidy with .clang-tidy over the program's own sources.
tidy:
	scripts/install-deps.sh bench
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	scripts/tidy.sh $(BUILD)

clean:
	rm -rf build build-asan build-bench

# What the program costs beside MPlayer, measured against a minimal GTK 2 poller (some 22 minutes).
.PHONY: overhead
overhead:
	scripts/install-deps.sh bench
	bench/overhead
