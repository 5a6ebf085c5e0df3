# Orbanex: the two commands a user needs.
#   make test   build everything under the sanitizers and run every test
#   make run    build, prepare the demo accounting unit on first use, start the program in it

BUILD      ?= build
BUILD_TYPE ?= Debug
JOBS       ?= $(shell nproc 2>/dev/null || echo 4)

# Debian packages the build and the tests need; the oracles (iconv, recode,
# Free Pascal, lhasa and jlha) prove tables and formats that we did not write ourselves.
PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
            libncurses-dev libcrypt-dev libsqlite3-dev recode fp-compiler libc-bin python3 python3-dbfread python3-dbf tmux \
            cups cups-client poppler-utils libxml2-utils sqlite3 hledger nodejs zip unzip \
            lhasa jlha-utils default-jre-headless bindfs socat locales \
            libtiff-tools python3-tifffile libcurl4-openssl-dev clang-format

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build test run run-configure run-built clean bench dist

# The demo accounting unit of make run: made on first use, kept between runs.
DEMO ?= $(HOME)/.local/share/orbanex/demo

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

# A compiler cache, where the machine has one, makes rebuilds of other checkouts cheap.
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The tests' build keeps the line tables of its debug information only, which the sanitizers'
# reports need (DEBUG_INFO=full keeps all of it, for a debugger).
DEBUG_INFO ?= lines

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DORB_SANITIZE=ON -DORB_SHARED_LIBS=ON -DORB_WERROR=ON \
	  -DORB_DEBUG_INFO=$(DEBUG_INFO) $(LAUNCHER)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD) --no-tests=error --output-on-failure -j $(JOBS)

# The station of make run: the demo unit is a network unit that more stations
# join, each from its own terminal (make run STATION=2); STATION= starts the
# single station without a network.
STATION ?= 1

# make run and make dist use an optimised build of the programs alone, in a folder of its own
# (the sanitizer build above stays the tests'): no tests are configured there, so a first run
# builds only what it starts.
RUN_BUILD ?= build-run

run-configure: deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DORB_TESTS=OFF -DORB_WERROR=ON $(LAUNCHER)

# make run builds only the programs it runs (orb_print prints for orb_32). The program's own answers
# (end codes 500 a fresh start, 503 a refused station, 504 a wrong password,
# 601 the switch help, 606 a backup running; mod 256 244, 247, 248, 89, 94)
# are told by the program in its end line; they are no failure of make.
run: run-configure
	cmake --build $(RUN_BUILD) -j $(JOBS) --target orb_32 orb_demo orb_print
	@$(MAKE) --no-print-directory run-built

# The second half of make run: the demo unit and the program, as built.
run-built:
	$(RUN_BUILD)/apps/orb_demo --books --lists "$(DEMO)" $(STATION)
	mkdir -p "$(DEMO)/DFP" && cp -n print/definitions/*.DFP "$(DEMO)/DFP/"
	@cd "$(DEMO)" && ASAN_OPTIONS=detect_leaks=0 "$(abspath $(RUN_BUILD))/apps/orb_32" $(if $(STATION),/L$(STATION)); \
	  code=$$?; case $$code in 0|244|247|248|89|94) ;; *) exit $$code ;; esac

# The installation archives with their list and the installer, made from the
# built programs and the shipped data (printer definitions, the forms, help
# file and installation record of a fresh unit, the documentation), in $(RUN_BUILD)/dist, from the optimised build.
dist: run-configure
	cmake --build $(RUN_BUILD) -j $(JOBS) --target orb_32 orb_print deduvuv setup orb_demo
	sh setup/make_dist.sh $(RUN_BUILD) $(RUN_BUILD)/dist

clean:
	rm -rf $(BUILD) $(RUN_BUILD)

# Benchmarks: optimised, in a build folder of their own, not part of the tests.
# The monthly processing's benchmark compares its balances with hledger's.
BENCH_BUILD ?= bench-build
BENCH_PACKAGES := hledger
# The processing's sizes in documents (10000,100000,999999 adds the month of 10^6 documents), its
# repetitions, and the folders whose files it keeps or compares byte for byte (README, Benchmarks).
BENCH_DOCUMENTS ?= 10000,100000
BENCH_REPEAT ?= 3
BENCH_KEEP ?=
BENCH_COMPARE ?=
bench: deps
	@for p in $(BENCH_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$p; done
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DORB_SANITIZE=OFF -DORB_TESTS=OFF -DORB_BENCH=ON -DORB_WERROR=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target orb_engine_bench orb_shared_bench orb_processing_bench orb_report_bench orb_stock_replay_bench orb_stock_check_bench
	ORB_BENCH_DIR=$(BENCH_BUILD) $(BENCH_BUILD)/bench/orb_engine_bench
	ORB_BENCH_DIR=$(BENCH_BUILD) $(BENCH_BUILD)/bench/orb_shared_bench
	ORB_BENCH_DIR=$(BENCH_BUILD) ORB_BENCH_DOCUMENTS=$(BENCH_DOCUMENTS) ORB_BENCH_REPEAT=$(BENCH_REPEAT) \
	  ORB_BENCH_KEEP=$(BENCH_KEEP) ORB_BENCH_COMPARE=$(BENCH_COMPARE) $(BENCH_BUILD)/bench/orb_processing_bench
	ORB_BENCH_DIR=$(BENCH_BUILD) ORB_BENCH_DOCUMENTS=$(BENCH_DOCUMENTS) ORB_BENCH_REPEAT=$(BENCH_REPEAT) \
	  ORB_BENCH_KEEP=$(BENCH_KEEP) ORB_BENCH_COMPARE=$(BENCH_COMPARE) $(BENCH_BUILD)/bench/orb_report_bench
	ORB_BENCH_DIR=$(BENCH_BUILD) $(BENCH_BUILD)/bench/orb_stock_replay_bench
	ORB_BENCH_DIR=$(BENCH_BUILD) $(BENCH_BUILD)/bench/orb_stock_check_bench
