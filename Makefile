# The front door: every target installs what is missing, then builds.
# The one list of Debian packages the project needs, to build, test and run.
PACKAGES := \
	cmake ninja-build g++ make clang libclang-rt-14-dev \
	qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland \
	libbenchmark-dev valgrind pkgconf libxcb1-dev \
	fonts-dejavu-core \
	xvfb xauth openbox xdotool x11-utils imagemagick \
	dbus at-spi2-core python3-pyatspi

FUZZ_SECONDS ?= 300

.PHONY: all deps build test run bench fuzz sanitize memcheck screenshot clean

all: build

deps:
	@sh tools/install-deps $(PACKAGES)

build: deps
	cmake --preset default
	cmake --build --preset default

test: build
	ctest --preset default

run: build
	build/default/ui/radix

bench: build
	build/default/bench/bench_conversion
	build/default/bench/bench_click -minimumtotal 2000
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
screenshot: build
	tools/screenshot build/default/ui/radix doc/window.png

# The unit tests under valgrind's memcheck; any error fails.
memcheck: build
	ctest --test-dir build/default -T memcheck -L unit -j4 --output-on-failure

clean:
	rm -rf build
