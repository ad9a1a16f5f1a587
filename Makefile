# SPDX-License-Identifier: MIT
# The front door: every target installs what is missing, then builds. What
# radix needs is listed once: building, its tests and running in
# debian/control, the end-to-end suites in debian/tests/control, the
# developers' and CI's tools in tools/dev-packages (see tools/install-deps).
FUZZ_SECONDS ?= 300

.PHONY: all run-deps deps dev-deps build test run package bench fuzz sanitize memcheck screenshot clean

all: build

run-deps:
	@sh tools/install-deps run

deps:
	@sh tools/install-deps test

dev-deps:
	@sh tools/install-deps dev

build: run-deps
	cmake --preset default
	cmake --build --preset default

# The test tools are in before the build is configured, which looks for them.
test: deps
	$(MAKE) build
	ctest --preset default --parallel $$(nproc)

# The program alone: no test or benchmark is built.
run: run-deps
	cmake --preset default
	cmake --build --preset default --target radix
	build/default/ui/radix

# radix_<version>_<arch>.deb in this folder, built as Debian builds it
# (debhelper, dpkg-buildflags), without the tests; with the .changes,
# .buildinfo and -dbgsym package beside it.
package: run-deps
	rm -f radix_*.deb radix-dbgsym_*.deb radix_*.changes radix_*.buildinfo
	DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b -us -uc -Pnocheck
	mv ../radix_*.deb ../radix-dbgsym_*.deb ../radix_*.changes ../radix_*.buildinfo .

# In a build of its own (the bench preset), optimised as the package is.
bench: dev-deps
	cmake --preset bench
	cmake --build --preset bench
	build/bench/bench/bench_conversion
	build/bench/bench/bench_click -minimumtotal 2000
	build/bench/bench/bench_paste
	bench/startup.sh build/bench
	bench/instructions.sh build/bench
	bench/session.sh 2048x768 build/bench/bench/bench_latency 41 build/bench/ui/radix build/bench/bench/floor

# Bounded: libFuzzer stops after FUZZ_SECONDS and fails on any finding.
fuzz: dev-deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus
	build/fuzz/fuzz/fuzz_conversion -max_total_time=$(FUZZ_SECONDS) -max_len=64 \
		-print_final_stats=1 build/fuzz/corpus fuzz/seeds

# The whole test suite once more, with AddressSanitizer and UBSan.
sanitize: dev-deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize --parallel $$(nproc)

# Redoes the README's picture of the window, under Xvfb.
screenshot: dev-deps
	$(MAKE) build
	tools/screenshot build/default/ui/radix doc/window.png

# The unit tests under valgrind's memcheck; any error fails.
memcheck: dev-deps
	$(MAKE) build
	ctest --test-dir build/default -T memcheck -L unit -j4 --output-on-failure

clean:
	rm -rf build obj-* radix_*.deb radix-dbgsym_*.deb radix_*.changes radix_*.buildinfo
	rm -rf debian/.debhelper debian/radix debian/files debian/*.substvars debian/debhelper-build-stamp
