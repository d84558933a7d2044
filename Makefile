# make        release build at build/mirovane
# make run    install what is missing, build, start the saver
# make test   install what is missing, build with sanitizers, run every test
# make install  build, install under $(PREFIX) (default /usr/local), honouring DESTDIR
# make deb    build the Debian package build/mirovane_<version>_<arch>.deb
# make fuzz   libFuzzer targets in build-fuzz/ (clang)
# make bench  benchmarks in build-bench/

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_CONFIGURE = cmake -G Ninja -Wno-dev

.PHONY: all build run test deps test-deps install deb fuzz bench format clean

all: build

deps:
	@tools/install-deps run

test-deps:
	@tools/install-deps run test deb

build/build.ninja:
	$(CMAKE_CONFIGURE) -S . -B build -DCMAKE_BUILD_TYPE=Release -DMIROVANE_TESTS=OFF

build: build/build.ninja
	cmake --build build -j $(JOBS)

run: deps build
	./build/mirovane /S

build-test/build.ninja:
	$(CMAKE_CONFIGURE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMIROVANE_SANITIZE=ON

test: test-deps build-test/build.ninja
	cmake --build build-test -j $(JOBS)
	tests/run-tests build-test

install: build
	cmake --install build --prefix $(PREFIX)

deb: build
	@tools/install-deps run deb
	cd build && cpack -G DEB

fuzz:
	@tools/install-deps run fuzz
	$(CMAKE_CONFIGURE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMIROVANE_FUZZ=ON -DMIROVANE_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS)

bench:
	@tools/install-deps run bench
	$(CMAKE_CONFIGURE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMIROVANE_BENCH=ON -DMIROVANE_TESTS=OFF
	cmake --build build-bench -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-fuzz build-bench
