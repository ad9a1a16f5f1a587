# The front door: every target installs what is missing, then builds.
# The Debian packages, by purpose; each list is the only one of its kind.

# Building, running and packaging radix.
RUN_PACKAGES := \
	cmake ninja-build g++ make \
	qt6-base-dev qt6-base-dev-tools qt6-wayland qt6-translations-l10n \
	fonts-dejavu-core dpkg-dev file

# What the tests, benchmarks, sanitizers and fuzzing add.
TEST_PACKAGES := \
	clang libclang-rt-14-dev libbenchmark-dev valgrind pkgconf libxcb1-dev \
	xvfb xauth openbox xdotool x11-utils xclip imagemagick \
	dbus at-spi2-core python3-pyatspi orca weston \
	desktop-file-utils appstream man-db groff-base lintian

FUZZ_SECONDS ?= 300

.PHONY: all run-deps deps build test run package bench fuzz sanitize memcheck screenshot clean

all: build

run-deps:
	@sh tools/install-deps $(RUN_PACKAGES)

deps: run-deps
	@sh tools/install-deps $(TEST_PACKAGES)

build: run-deps
	cmake --preset default
	cmake --build --preset default

# The test tools are in before the build is configured, which looks for them.
test: deps
	$(MAKE) build
	ctest --preset default

# The program alone: no test or benchmark is built.
run: run-deps
	cmake --preset default
	cmake --build --preset default --target radix
	build/default/ui/radix

# radix_<version>_<arch>.deb in this folder.
package: run-deps
	cmake --preset package
	cmake --build --preset package
	cpack --preset package
	rm -f radix_*.deb
	cp build/package/radix_*.deb .

bench: deps
	$(MAKE) build
	build/default/bench/bench_conversion
	build/default/bench/bench_click -minimumtotal 2000
	build/default/bench/bench_paste
	bench/startup.sh build/default

# Bounded: libFuzzer stops after FUZZ_SECONDS and fails on any finding.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus
	build/fuzz/fuzz/fuzz_conversion -max_total_time=$(FUZZ_SECONDS) -max_len=64 \
		-print_final_stats=1 build/fuzz/corpus fuzz/seeds

# The whole test suite once more, with AddressSanitizer and UBSan.
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# Redoes the README's picture of the window, under Xvfb.
screenshot: deps
	$(MAKE) build
	tools/screenshot build/default/ui/radix doc/window.png

# The unit tests under valgrind's memcheck; any error fails.
memcheck: deps
	$(MAKE) build
	ctest --test-dir build/default -T memcheck -L unit -j4 --output-on-failure

clean:
	rm -rf build radix_*.deb
