# Two entry points: `make run` builds everything and converts the example database to PGN;
# `make test` builds and runs every test. SANITIZE=1 builds the tests with ASan and UBSan;
# WERROR=1 makes compiler warnings errors; BENCH=1 also builds (does not run) the benchmarks.
BUILD ?= build/release
TESTBUILD ?= $(if $(SANITIZE),build/sanitize,build/test)
JOBS ?= $(shell .ci/jobs)
WERROR_FLAG = -DZK_WERROR=$(if $(WERROR),ON,OFF)

.PHONY: all run test bench clean

all:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=OFF \
	  $(WERROR_FLAG)
	cmake --build $(BUILD) -j $(JOBS)

run: all
	ZEMLOKDIR=$(BUILD)/bin/ $(BUILD)/bin/zkpgn examples/classics

test:
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZK_SANITIZE=$(if $(SANITIZE),ON,OFF) -DZK_BUILD_BENCH=$(if $(BENCH),ON,OFF) $(WERROR_FLAG)
	cmake --build $(TESTBUILD) -j $(JOBS)
	ctest --test-dir $(TESTBUILD) --output-on-failure --timeout 300 -j $(JOBS)

clean:
	rm -rf build
