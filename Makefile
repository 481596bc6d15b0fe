# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Set-up, build, run and test in one place. Every target first installs what
# it needs that is missing (Debian packages, through scripts/install-deps,
# which is quick and silent when nothing is):
# building and running for build and run, the test tools for test, the
# packaging tools for deb, the analysis tools for lint, clazy and the
# sanitizer and fuzz runs. Configuring and building print only warnings,
# errors and (on a terminal) one line of progress: VERBOSE=1 shows it all.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
VERBOSE ?=
# the benchmarks are built only by make bench
BENCH ?= OFF
QUIETLY = $(if $(VERBOSE),,scripts/quietly $(1))
# what `make run` needs of the build: the program, the companion command and
# the files the launcher copies
RUN_TARGETS = trenivo trenivo-words run_assets

.PHONY: all deps deps-test deps-deb deps-analysis configure build run test test-user deb screenshots bench \
	test-sanitize test-asan test-tsan fuzz-build fuzz-short fuzz clean format format-check lint clazy

all: build

deps:
	@scripts/install-deps run

deps-test:
	@scripts/install-deps test

deps-deb:
	@scripts/install-deps deb

deps-analysis:
	@scripts/install-deps analysis

configure: deps
	@$(call QUIETLY,configure) cmake --preset dev -B $(BUILD_DIR) -DTRENIVO_BENCH=$(BENCH) $(CMAKE_ARGS)

build: configure
	@$(call QUIETLY,build) cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	@$(call QUIETLY,build) cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	@scripts/run-trenivo $(BUILD_DIR)

test: deps-test build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The suite again as a user that is not root (run by root, the system user
# trenivo-test, made when missing): the tests of locks, read-only directories
# and permissions that skip as root run there.
test-user: deps-test build
	@scripts/test-as-user $(BUILD_DIR) $(JOBS)

# The Debian package of the build: $(BUILD_DIR)/trenivo_<version>_<arch>.deb,
# to be installed with `sudo apt install ./$(BUILD_DIR)/trenivo_*.deb`.
deb: deps-deb build
	@cd $(BUILD_DIR) && cpack -G DEB

# The README's pictures of the program, taken under Xvfb (docs/screenshots/).
screenshots: deps-test build
	@scripts/make-screenshots $(BUILD_DIR) docs/screenshots

# Benchmarks of large lists (not part of the tests): a table of medians at the
# end, then trenivo-words speak on one core and on all. BENCH_ARGS=--sizes=1000,100000
# limits the sizes.
BENCH_ARGS ?=
# They are built only here (the CMake option TRENIVO_BENCH, off by default).
bench: deps-test
	@$(MAKE) --no-print-directory build BENCH=ON
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 \
		PULSE_SERVER=unix:/nonexistent ./bench/trenivo_bench $(BENCH_ARGS)
	@cd $(BUILD_DIR) && LANG=C.UTF-8 LC_ALL=C.UTF-8 ./bench/trenivo_speak_bench 6000

# Everything the sanitizers and fuzzers check, in one run: the whole suite
# under ASan+UBSan, the threaded tests under TSan, and a short fuzz run of
# every fuzz target. Any report fails the run.
test-sanitize:
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz-short

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Freed memory waits in the sanitizer's quarantine before it is used again
# (256 MB by default), which the tests that bound how much a process grows
# would count as growth: 64 MB of it still catches a use after free of
# anything freed in the last moments of a test.
SANITIZE_DIR ?= build-sanitize
test-asan: deps-test
	@$(call QUIETLY,configure) cmake --preset asan -B $(SANITIZE_DIR) $(CMAKE_ARGS)
	@$(call QUIETLY,build) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=64 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# The tests that run a second thread (play-all and the sound output it
# drives, and the large lists that are loaded, sorted and saved in parts on
# the thread pool, and the helpers that cut that work into parts), built with
# ThreadSanitizer. The tests start helper processes
# (an audio server) from a threaded process, hence die_after_fork=0. Qt's own
# libraries are not instrumented and synchronise through futexes that the
# sanitizer cannot see, so what their calls into intercepted functions look
# like is not reported (ignore_noninstrumented_modules=1); every access made by
# our own code still is.
# tests/tsan.supp lists the reports that
# come from inside Qt and why each is no race of ours.
TSAN_DIR ?= build-tsan
TSAN_TESTS ?= tst_playall_spelling tst_playall_control tst_playall_timing tst_playsteps \
	tst_soundoutput tst_windowsounds tst_nosound tst_wordorder tst_loadsort \
	tst_cellsearch_finditems tst_largelist tst_alphabeticalorder tst_sortagain tst_parts \
	tst_fileequivalence_writtenform tst_fileequivalence_wellformed tst_fileequivalence_writer \
	tst_reviewlog tst_drillreviews tst_startmerge tst_keptfold
test-tsan: deps-test
	@$(call QUIETLY,configure) cmake --preset tsan -B $(TSAN_DIR) $(CMAKE_ARGS)
	@$(call QUIETLY,build) cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	@cd $(TSAN_DIR) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 ignore_noninstrumented_modules=1 suppressions=$(CURDIR)/tests/tsan.supp" \
		ctest --output-on-failure -j $(JOBS) --timeout 600 \
		-R '^($(shell echo $(TSAN_TESTS) | tr ' ' '|'))(\.freshhome)?$$'

# libFuzzer builds of fuzz/fuzz_*.cpp (clang, with ASan+UBSan). Each target
# starts from its committed seeds in fuzz/corpus/<name>/ and keeps what it
# learns in $(FUZZ_DIR)/corpus/<name>/; the test data in tests/data/<name>/,
# where there is such a folder, are seeds too; a crash, a run over a second or
# unbounded memory stops it and leaves the input in $(FUZZ_DIR)/artifacts/
# (copy it into fuzz/corpus/<name>/ once fixed, as a regression case).
# fuzz/<name>.dict, where there is one, gives the mutations tokens to insert.
# The fuzzers run with leak checking on (a library's own leak is suppressed in
# its target), and stop at the first report of either sanitizer.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_SHORT_SECONDS ?= 60
FUZZ_OPTIONS ?= -timeout=1 -rss_limit_mb=1024 -max_len=65536
fuzz-build: deps-analysis
	@$(call QUIETLY,configure) cmake --preset fuzz -B $(FUZZ_DIR) $(CMAKE_ARGS)
	@$(call QUIETLY,build) cmake --build $(FUZZ_DIR) -j $(JOBS)

define run-fuzzers
	@set -e; cd $(FUZZ_DIR); mkdir -p artifacts; \
	for t in $$(find fuzz -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | sort); do \
		name=$${t#fuzz/fuzz_}; mkdir -p corpus/$$name; \
		echo "fuzz: $$name for $(1) s"; \
		export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1; \
		dict=; [ -f $(CURDIR)/fuzz/$$name.dict ] && dict=-dict=$(CURDIR)/fuzz/$$name.dict; \
		seeds=; [ -d $(CURDIR)/tests/data/$$name ] && seeds=$(CURDIR)/tests/data/$$name; \
		$$t $(FUZZ_OPTIONS) $$dict -max_total_time=$(1) $(2) -artifact_prefix=artifacts/$$name- \
			corpus/$$name $(CURDIR)/fuzz/corpus/$$name $$seeds 2> artifacts/$$name.log \
			|| { tail -n 60 artifacts/$$name.log; echo "fuzz: $$name failed; the input is in $(FUZZ_DIR)/artifacts/"; exit 1; }; \
		grep -E '^(Done|#[0-9]+ +DONE)' artifacts/$$name.log | tail -n 1; \
	done
endef

# A short run of each target, part of test-sanitize.
fuzz-short: fuzz-build
	$(call run-fuzzers,$(FUZZ_SHORT_SECONDS),-seed=1)

# A longer run of each target.
fuzz: fuzz-build
	$(call run-fuzzers,$(FUZZ_SECONDS),)

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR)

# The code style of .clang-format (Qt's: WebKit base, 100 columns).
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' '*.h.in')
format:
	@clang-format -i $(FORMAT_FILES)

# Fails when a file is not formatted as .clang-format says.
format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES)

# Formatting and the licence information of every file (REUSE).
lint: deps-analysis format-check
	@reuse lint -q || reuse lint

# Debian's clazy over the program's own code (scripts/run-clazy); fails on any finding.
clazy: deps-analysis build
	@scripts/run-clazy $(BUILD_DIR) $(JOBS)
