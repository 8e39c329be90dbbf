# The two commands: `make` builds dist/selvane.gau, dist/torvik.gau,
# dist/gaugehost, dist/gaugehost.exe and the previews; `make test` builds and runs every test.
# Both install the Debian packages they need first. `make release` packs the
# modules for users.
#
# Every file goes into dist/ through COPY, beside the old one and renamed
# over it: a gaugehost that is running from dist/ (a `serve` left open)
# keeps its file, and the build goes on.
COPY := tools/copy-atomically.sh

JOBS ?= $(shell nproc)
MODULES_BUILD := build/modules
BENCH_BUILD := build/bench
WINDOWS_BENCH_BUILD := build/windows-bench
# ON runs the Windows suites in the Wine guest even where this machine's Wine
# could run them (CONTRIBUTING.md, "The Wine guest").
WINDOWS_SUITES_IN_GUEST ?= OFF
# A toolchain file counts only at a build's first configure; cmake would call
# it unused on every later one.
CONFIGURE := cmake --no-warn-unused-cli

.PHONY: all packages modules linux-bench windows-bench gaugehost man install install-built uninstall previews release test clean bench instruction-bench

all: previews windows-bench man

packages:
	@tools/ensure-packages.sh

modules: packages
	$(CONFIGURE) -S . -B $(MODULES_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(MODULES_BUILD) -j $(JOBS)
	mkdir -p dist
	$(COPY) $(MODULES_BUILD)/selvane/selvane.gau $(MODULES_BUILD)/torvik/torvik.gau dist/

# The Linux bench runs the Windows bench's suites under Wine where it can,
# and the instruction benchmark as a test of the budgets, so that every bench
# it configures finds the benchmark built.
linux-bench: packages instruction-bench
	$(CONFIGURE) -S . -B $(BENCH_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DWINDOWS_BENCH_DIR=$(CURDIR)/$(WINDOWS_BENCH_BUILD) -DINSTRUCTION_BENCH=$(CURDIR)/$(INSTRUCTION_BENCH) \
		-DMODULES_BUILD_DIR=$(CURDIR)/$(MODULES_BUILD) -DWINDOWS_SUITES_IN_GUEST=$(WINDOWS_SUITES_IN_GUEST)
	cmake --build $(BENCH_BUILD) -j $(JOBS)

# The same bench for Windows, on the Windows loader: gaugehost.exe and the
# module suites. Built with the Linux bench's optimisation, so that both draw
# text with the same floating-point steps.
windows-bench: packages
	$(CONFIGURE) -S . -B $(WINDOWS_BENCH_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686-bench.cmake -DGAUGE_WINDOWS_BENCH=ON \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODULES_BUILD_DIR=$(CURDIR)/$(MODULES_BUILD)
	cmake --build $(WINDOWS_BENCH_BUILD) -j $(JOBS)
	mkdir -p dist
	$(COPY) $(WINDOWS_BENCH_BUILD)/host/gaugehost.exe dist/

# gaugehost outside the build tree: the i386 program and a launcher that runs
# it natively or through qemu-i386, whichever this machine needs.
GAUGEHOST := dist/gaugehost

gaugehost: linux-bench
	mkdir -p dist
	$(COPY) $(BENCH_BUILD)/host/gaugehost dist/gaugehost-i386
	$(COPY) tools/release/gaugehost.sh $(GAUGEHOST)

# Its manual page, made by help2man from its own --help and --version, with
# each command's help as a section.
MANPAGE := dist/gaugehost.1

man: gaugehost
	tools/release/command-help-h2m.sh $(GAUGEHOST) >$(BENCH_BUILD)/gaugehost-commands.h2m
	GAUGEHOST=$(GAUGEHOST) help2man --no-info --name="runs a flight simulator's panel gauges without the simulator" \
		--include=tools/release/gaugehost.h2m --include=$(BENCH_BUILD)/gaugehost-commands.h2m \
		--output=$(BENCH_BUILD)/gaugehost.1 tools/release/man-help.sh
	$(COPY) $(BENCH_BUILD)/gaugehost.1 $(MANPAGE)

# gaugehost on this machine's PATH: the launcher in bin/, the programs it
# runs (and gaugehost.exe, for modules on a C runtime) in lib/gaugehost/, the
# manual page; DESTDIR stages it, as packagers do. Uninstall removes exactly
# those files.
PREFIX ?= /usr/local
INSTALLED_BIN := $(DESTDIR)$(PREFIX)/bin/gaugehost
INSTALLED_LIB := $(DESTDIR)$(PREFIX)/lib/gaugehost
INSTALLED_MAN := $(DESTDIR)$(PREFIX)/share/man/man1/gaugehost.1

install: man windows-bench
	@$(MAKE) --no-print-directory install-built

# The same from what is built already, building nothing: the install test's way in.
install-built:
	install -d $(DESTDIR)$(PREFIX)/bin $(INSTALLED_LIB) $(DESTDIR)$(PREFIX)/share/man/man1
	install -m 755 dist/gaugehost-i386 dist/gaugehost.exe $(INSTALLED_LIB)/
	install -m 755 tools/release/gaugehost.sh $(INSTALLED_BIN)
	install -m 644 $(MANPAGE) $(INSTALLED_MAN)

uninstall:
	rm -f $(INSTALLED_BIN) $(INSTALLED_LIB)/gaugehost-i386 $(INSTALLED_LIB)/gaugehost.exe $(INSTALLED_MAN)
	rmdir $(INSTALLED_LIB) 2>/dev/null || true

# Pictures of the gauges in typical states, drawn by gaugehost from the built
# modules. The lamp test lights every lamp (IAS MACH by its click) and puts
# both switches up, for reviewing each lit button's art.
PREVIEWS := dist/preview
CRUISE := 103=1 106=1 108=1 115=1 124=1 116=250 107=275 120=-1500 109=24000
LAMP_TEST := 103=1 104=1 105=1 106=1 108=1 112=1 113=1 114=1 115=1 117=1 124=1 \
	118=0.78 107=275 120=-1500 109=35000

# The test panel; the two messages it prints, a missing module and a typo,
# are its own.
PANEL_FIXTURE := tests/fixtures/panel_fixture/Aircraft/Fixture/Panel/panel.cfg

previews: modules gaugehost
	mkdir -p $(PREVIEWS)
	$(GAUGEHOST) dist/torvik.gau --png $(PREVIEWS)/torvik-master-off.png \
		--set 103=0 124=0 116=250 107=275 120=-1500 109=24000
	$(GAUGEHOST) dist/torvik.gau --png $(PREVIEWS)/torvik-cruise.png --set $(CRUISE)
	$(GAUGEHOST) dist/torvik.gau --png $(PREVIEWS)/torvik-mach.png \
		--set $(CRUISE) 115=0 117=1 118=0.78 109=35000 120=0 --click 18,102
	$(GAUGEHOST) dist/torvik.gau --png $(PREVIEWS)/torvik-lamp-test.png --set $(LAMP_TEST) --click 18,102
	$(GAUGEHOST) dist/selvane.gau --png $(PREVIEWS)/selvane.png --set 45=127
	$(GAUGEHOST) panel $(PANEL_FIXTURE) --gauges dist --png $(PREVIEWS)/panel.png --set $(CRUISE) 45=127

# One zip for users, named after both modules and their versions, e.g.
# dist/torvik-0.1.0-selvane-0.9.0.zip: the modules, README.txt, the previews.
release: previews windows-bench
	tools/release/make-release.sh dist $(GAUGEHOST)

# Labels `linux` and `windows` (the Wine runs) end ctest's report with a
# summary per label; one line says first where the Windows suites run, and
# one at the end how long they took.
test: modules linux-bench windows-bench man
	@cat $(BENCH_BUILD)/windows-runs 2>/dev/null || true
	status=0; (cd $(BENCH_BUILD) && ctest --output-on-failure -j $(JOBS)) || status=$$?; \
		tools/windows-suites-summary.sh $(BENCH_BUILD); exit $$status

clean:
	rm -rf build dist

# The loader fuzz test and the damaged modules' runs through gaugehost, with
# many more damaged copies than `make test` makes.
.PHONY: fuzz-long
fuzz-long: modules linux-bench
	cd $(BENCH_BUILD) && GAUGE_FUZZ_ITERATIONS=200000 GAUGE_DAMAGED_COPIES=2000 \
		ctest -R 'LoaderFuzz|DamagedCopies' --output-on-failure --timeout 7200 -j $(JOBS)

# Two clean builds of HEAD, at different paths, must give identical modules.
.PHONY: reproducible
reproducible: packages
	tools/check-reproducible.sh

# What each call into the built modules costs on a 486DX-33, per call, and
# whether it keeps its budget: a native program that runs them in an emulator.
INSTRUCTION_BENCH_BUILD := build/instruction-bench
INSTRUCTION_BENCH := $(INSTRUCTION_BENCH_BUILD)/instruction-bench

instruction-bench: packages
	cmake -S tools/instruction-bench -B $(INSTRUCTION_BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(INSTRUCTION_BENCH_BUILD) -j $(JOBS)

bench: modules instruction-bench
	$(INSTRUCTION_BENCH) dist/torvik.gau dist/selvane.gau

# The workbench's catalog of a 300-module Gauges folder, timed natively and
# under Wine (docs/workbench.md); a benchmark, not a test.
.PHONY: catalog-bench
catalog-bench: gaugehost windows-bench
	node tools/catalog-bench.mjs

# Each module's sections, imports and size without its artwork.
.PHONY: size
size: modules
	@tools/module-size.sh dist/selvane.gau dist/torvik.gau

# The whole suite again, with the bench and its tests built under
# AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZED_BUILD := build/bench-sanitized
.PHONY: test-sanitized
test-sanitized: modules
	$(CONFIGURE) -S . -B $(SANITIZED_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DBENCH_SANITIZE=address,undefined
	cmake --build $(SANITIZED_BUILD) -j $(JOBS)
	cd $(SANITIZED_BUILD) && ctest --output-on-failure -j $(JOBS)
