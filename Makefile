# The two commands a player needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# CMake's makefiles run make within make: no "Entering directory" for each of them.
MAKEFLAGS += --no-print-directory

.PHONY: all build configure play test clean

all: build

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/Makefile

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Plays in play/, which starts with a copy of the shipped score file; builds the game alone.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target cardvale
	mkdir -p play
	test -f play/CARDVALE.HST || { cp data/CARDVALE.HST play/CARDVALE.HST && chmod u+w play/CARDVALE.HST; }
	cd play && ../$(BUILD)/cardvale

# Then says why each skipped test was skipped, passed or failed. The tests that build the package
# do so with JOBS compilers.
test: build
	@status=0; cd $(BUILD) && CARDVALE_JOBS=$(JOBS) ctest --progress --output-on-failure --no-tests=error -j $(JOBS) \
		|| status=$$?; $(CURDIR)/tests/support/skip_reasons.sh . ; exit $$status

clean:
	rm -rf $(BUILD)

# ---- Reliability: every test under AddressSanitizer and UBSan, and the fuzz targets ----
# (But those labelled package: they build the package from the source with Debian's flags, and
# run nothing of this build.)
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_record_files fuzz_line_entry fuzz_key_decoder fuzz_number_forms
SANITIZER_OPTIONS := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: test-sanitize fuzz

test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCARDVALE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_OPTIONS) ctest --output-on-failure -j $(JOBS) -LE package

# Builds each fuzz target with clang and runs it for FUZZ_SECONDS from its seed corpus.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCARDVALE_FUZZ=ON \
		-DCARDVALE_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# ---- At home on Linux: install, pictures, formatting and lint ----
PREFIX ?= /usr/local
# A shell that leaves the ~ of PREFIX=~/.local as typed (dash, the sh of a stock login, does)
# still means the home.
override PREFIX := $(patsubst ~/%,$(HOME)/%,$(patsubst ~,$(HOME),$(PREFIX)))
DESTDIR ?=
CLANG_FORMAT ?= clang-format
CLANG_TIDY ?= clang-tidy
RUN_CLANG_TIDY ?= run-clang-tidy
FORMAT_FILES = $(shell git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' \
	'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h')

.PHONY: install uninstall package screenshots format format-check lint

# The cardvale command, the game program, cardvale-lab, the manual pages in section 6, the
# score-file template and the licence, in the folders of GNUInstallDirs (CMAKE_FLAGS may move
# them); only these are built.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target cardvale cardvale_launcher cardvale_lab_command
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes the files that the last `make install` from this build put in place (its list in
# install_manifest.txt, under the same DESTDIR), then the game's own folders once empty: with
# PREFIX=~/.local, share/cardvale is also the player's game folder, which stays with its table.
# A score file that games were played on is kept: an install from before the template had a
# folder of its own listed the player's own table as the template.
# The shared table, which make install run by root may have set up, stays too: it says how to
# remove it.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "$(BUILD)/install_manifest.txt: nothing installed"; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do file="$(DESTDIR)$$file"; \
	  case "$$file" in */CARDVALE.HST) cmp -s "$$file" data/CARDVALE.HST || \
	    { echo "$$file is kept: it is no longer the template, but a table"; continue; };; esac; \
	  rm -f "$$file"; \
	  folder="$${file%/*}"; \
	  while case "$$folder" in */cardvale | */cardvale/template) rmdir "$$folder" 2>/dev/null;; \
	    *) false;; esac; do folder="$${folder%/*}"; done; \
	done <$(BUILD)/install_manifest.txt
	rm -f $(BUILD)/install_manifest.txt
	@shared=$$(sed -n 's/^CARDVALE_SHARED_FOLDER:INTERNAL=//p' $(BUILD)/CMakeCache.txt); \
	group=$$(sed -n 's/^CARDVALE_SHARED_GROUP:INTERNAL=//p' $(BUILD)/CMakeCache.txt); \
	if [ -z "$(DESTDIR)" ] && [ "$$(id -u)" = 0 ] && [ -d "$$shared" ]; then \
	  echo "The shared table $$shared stays, with the players' games: to remove it and its"; \
	  echo "group, rm -r $$shared && delgroup $$group"; fi

# The Debian package cardvale_VERSION_ARCH.deb in $(DEB_OUT), built as a packager does: from the
# source tarball, unpacked in $(DEB_BUILD), with dpkg-buildpackage (needs dpkg-dev and
# debhelper). The source package, the .changes and the build stay in $(DEB_BUILD).
DEB_BUILD ?= build-deb
DEB_OUT ?= .
package:
	packaging/package.sh . $(DEB_BUILD) $(DEB_OUT) $(JOBS)

# The README's pictures, from scripted games, and their alt texts in the README's picture lines.
screenshots: build
	$(BUILD)/tools/cardvale_screenshot data/CARDVALE.HST docs README.md

# The README's picture of the strategy lab: its run of the two strategy files in docs/lab.
.PHONY: lab-picture
lab-picture: configure
	cmake --build $(BUILD) -j $(JOBS) --target cardvale_lab_command
	cd docs/lab && $(abspath $(BUILD))/cardvale-lab --games 20000 --seed 1 --svg ../lab.svg \
		BASIC.KST TIMID.KST

format:
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

# Says only what is wrong, each place with the line as it stands; nothing when all is formatted.
format-check:
	@$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_FILES)

# The includes and the symbols that would step round the layers' walls, then clang-tidy with the
# committed .clang-tidy, over every file of the project that the build's compile_commands.json
# holds.
lint: build
	tools/check_includes.sh .
	tools/check_layer_symbols.sh $(BUILD)/layer_libraries.txt
	$(RUN_CLANG_TIDY) -p $(BUILD) -j $(JOBS) -quiet -clang-tidy-binary $(CLANG_TIDY) \
		-extra-arg=-fno-color-diagnostics '$(CURDIR)/(src|tests|tools|bench)/' >$(BUILD)/lint.log 2>&1 \
		|| { grep -E -A3 'warning:|error:' $(BUILD)/lint.log; exit 1; }

# ---- Golden screens: renewed from what the game draws now, for the contributor to read ----
# The tests that hold golden rows (labels unit and terminal, in seconds) run once with
# CARDVALE_GOLDEN_UPDATE naming a folder, where each golden row that differs is written as the
# screen now draws it; tools/golden_update.py writes those rows into the tests (git diff shows
# which), and the tests run again.
GOLDEN_LABELS = 'unit|terminal'
GOLDEN_FOLDER = $(abspath $(BUILD))/golden-update

.PHONY: golden-update

golden-update: build
	@rm -rf $(GOLDEN_FOLDER) && mkdir -p $(GOLDEN_FOLDER)
	@cd $(BUILD) && CARDVALE_GOLDEN_UPDATE=$(GOLDEN_FOLDER) ctest -L $(GOLDEN_LABELS) -j $(JOBS) \
		>$(GOLDEN_FOLDER).log 2>&1 || true
	@status=0; python3 tools/golden_update.py $(GOLDEN_FOLDER) || status=$$?; \
		rm -rf $(GOLDEN_FOLDER); git diff --stat -- tests; exit $$status
	@cmake --build $(BUILD) -j $(JOBS) >$(GOLDEN_FOLDER).log 2>&1 || { cat $(GOLDEN_FOLDER).log; exit 1; }
	@cd $(BUILD) && ctest -L $(GOLDEN_LABELS) -j $(JOBS) --output-on-failure --no-tests=error \
		>$(GOLDEN_FOLDER).log 2>&1 || { cat $(GOLDEN_FOLDER).log; exit 1; }
	@grep 'tests passed' $(GOLDEN_FOLDER).log; rm -f $(GOLDEN_FOLDER).log

# ---- Mutants: each rule broken on purpose must fail some test (before a change to the rules) ----
MUTANT_FLAGS ?=

.PHONY: mutants

mutants:
	python3 tools/mutants.py $(MUTANT_FLAGS)

# ---- Benchmark: the game's figures, from an optimised build of its own ----
BENCH_BUILD ?= build-bench
BENCH_CONFIGURE = cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release \
	-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCARDVALE_BENCH=ON -DCARDVALE_TESTS=OFF $(CMAKE_FLAGS)

.PHONY: bench bench-signature

# The fixed automatic game's signature alone, in a fraction of a second once built; it fails
# where the rules have changed what the game deals or pays. The build says something only when
# it fails.
bench-signature:
	@mkdir -p $(BENCH_BUILD)
	@{ $(BENCH_CONFIGURE) && cmake --build $(BENCH_BUILD) -j $(JOBS) --target cardvale cardvale_bench; } \
		>$(BENCH_BUILD)/bench-signature.log 2>&1 || { cat $(BENCH_BUILD)/bench-signature.log; exit 1; }
	@$(BENCH_BUILD)/bench/cardvale_bench --signature

# The signature first: the figures of a game that no longer ends where it did mean little.
bench: bench-signature
	$(BENCH_BUILD)/bench/cardvale_bench

# ---- The game in a web page: Emscripten (Debian's emscripten), served as static files ----
WEB_BUILD ?= build-web
# What is served: the page and its files only, apart from the build's own.
WEB_SITE = $(WEB_BUILD)/site
WEB_PORT ?= 8014
# Debian's emcc needs its acorn, which Node.js does not look for there by itself.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
EMSCRIPTEN_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

.PHONY: web serve-web

$(WEB_BUILD)/Makefile: CMakeLists.txt cmake/web.cmake
	$(EMSCRIPTEN_ENV) cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
		-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" $(CMAKE_FLAGS)

web: $(WEB_BUILD)/Makefile
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on http://localhost:$(WEB_PORT)/ until interrupted.
serve-web: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_SITE)

# The page in headless Chromium (Debian's chromium), driven by playwright-core from npm; the
# headless console's screens, from the native build, are the reference.
.PHONY: test-web

tests/web/node_modules: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund
	touch $@

test-web: web configure tests/web/node_modules
	cmake --build $(BUILD) -j $(JOBS) --target cardvale_screen_json
	cd $(BUILD) && CARDVALE_WEB_SITE=$(CURDIR)/$(WEB_SITE) ctest -L web --output-on-failure --no-tests=error

# The web page's figures: the browser against the native headless game in one run, the download
# and the time to the title screen. The native reference comes from the benchmark's build.
.PHONY: bench-web

bench-web: web tests/web/node_modules
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target cardvale_screen_json
	cd tests/web && WEB_BUILD=$(CURDIR)/$(WEB_SITE) \
		SCREEN_JSON=$(CURDIR)/$(BENCH_BUILD)/tools/cardvale_screen_json \
		SCORE_TEMPLATE=$(CURDIR)/data/CARDVALE.HST node bench_web.mjs

# The page's PNG icons for phones, committed beside the SVG they are drawn from (needs
# rsvg-convert, Debian's librsvg2-bin): 192 and 512 pixels, and a maskable 512 whose card keeps
# within the middle four fifths that every mask shows.
WEB_ICONS = src/platform/web
.PHONY: web-icons

web-icons:
	rsvg-convert -w 192 -h 192 $(WEB_ICONS)/icon.svg -o $(WEB_ICONS)/icon-192.png
	rsvg-convert -w 512 -h 512 $(WEB_ICONS)/icon.svg -o $(WEB_ICONS)/icon-512.png
	rsvg-convert -w 384 -h 384 --page-width 512 --page-height 512 --left 64 --top 64 \
		--background-color '#00aa00' $(WEB_ICONS)/icon.svg -o $(WEB_ICONS)/icon-maskable.png

# The README's picture of the page, taken by headless Chromium.
.PHONY: web-picture

web-picture: web tests/web/node_modules
	cd tests/web && WEB_BUILD=$(CURDIR)/$(WEB_SITE) PICTURE=$(CURDIR)/docs/web_page.png node picture.mjs

# ---- Releases: the source tarball and its check, the page's tarball, and dist/ ----
DIST_OUT ?= .
DISTCHECK_BUILD ?= build-distcheck
RELEASE_OUT ?= dist

RELEASE_BUILD ?= build-release

.PHONY: dist distcheck web-dist release

# cardvale-VERSION.tar.gz in $(DIST_OUT): what builds, tests, packages and publishes the game, from
# a git checkout or from an unpacked tarball alike, the same bit for bit from the same source.
dist:
	@packaging/dist.sh . $(DIST_OUT)

# The tarball unpacked read-only in a fresh folder, built outside it, tested, installed into a
# DESTDIR and uninstalled without git; it fails if any step does or anything is left.
distcheck:
	CMAKE_FLAGS="$(CMAKE_FLAGS)" packaging/distcheck.sh . $(DISTCHECK_BUILD) $(JOBS)

# The page as cardvale-web-VERSION.tar.gz in $(DIST_OUT), built from the tarball (needs emscripten).
web-dist:
	@packaging/web_dist.sh . $(WEB_BUILD)-dist $(DIST_OUT) $(JOBS)

# The release in $(RELEASE_OUT): the source tarball, the .deb, the page's tarball and SHA256SUMS,
# after the checks of a release (packaging/release.sh says which).
release:
	packaging/release.sh . $(RELEASE_OUT) $(RELEASE_BUILD) $(JOBS)
