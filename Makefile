# make run      install what is missing, build, start the program
# make test     install what is missing, build, run the whole test suite
# make package  build the Debian package build/quillmar_<version>_<arch>.deb
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench test-asan install package screenshot clean

run: configure
	cmake --build $(BUILD) --target quillmar -j$(JOBS)
	./$(BUILD)/quillmar

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

bench: build
	cmake --build $(BUILD) --target benches -j$(JOBS)
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; done

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMAR_SANITIZE=ON
	cmake --build build-asan -j$(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

install: build
	cmake --install $(BUILD)

# CPack strips the program and computes its library dependencies (dpkg-shlibdeps).
package: configure
	cmake --build $(BUILD) --target quillmar quillmar_package_files -j$(JOBS)
	cd $(BUILD) && cpack

# Starts the program under Xvfb and saves a screenshot of the screen to shot.png.
screenshot: build
	./scripts/screenshot $(BUILD)/quillmar shot.png

clean:
	rm -rf $(BUILD) build-asan
