# The two commands: `make` builds dist/selvane.gau, dist/torvik.gau and the
# previews; `make test` builds and runs every test. Both install the Debian
# packages they need first.

JOBS ?= $(shell nproc)
MODULES_BUILD := build/modules
BENCH_BUILD := build/bench

.PHONY: all packages modules bench test clean

all: modules

packages:
	@tools/ensure-packages.sh

modules: packages
	cmake -S . -B $(MODULES_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(MODULES_BUILD) -j $(JOBS)
	mkdir -p dist
	cp $(MODULES_BUILD)/selvane/selvane.gau $(MODULES_BUILD)/torvik/torvik.gau dist/

bench: packages
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BENCH_BUILD) -j $(JOBS)

test: modules bench
	cd $(BENCH_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build dist
