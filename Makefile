# The two commands of the README: `make run` and `make test`.
# Both first install the Debian packages the build needs, when they are missing.
# `make install`, `make uninstall` and `make deb` install the game like a Debian program.

PACKAGES := cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
            libbenchmark-dev clang libclang-rt-14-dev \
            desktop-file-utils man-db groff-base dpkg-dev lintian xvfb xdotool x11-utils python3 \
            pgn-extract strace
# The browser build and its test: Debian's emscripten and the system chromium (npm is needed too;
# it comes with Node.js, which emscripten depends on).
WEB_PACKAGES := emscripten chromium
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test deps web-deps install-packages configure build build-game build-asan web serve \
        clean install uninstall deb

deps:
	@$(MAKE) --no-print-directory install-packages INSTALL="$(PACKAGES)"

web-deps: deps
	@$(MAKE) --no-print-directory install-packages INSTALL="$(WEB_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages INSTALL=npm

install-packages:
	@missing=""; \
	for p in $(INSTALL); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

configure: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build build -j $(JOBS)

# Only the game and what it needs: no tests, no benchmarks.
build-game: configure
	cmake --build build -j $(JOBS) --target zamu

# The sanitizer build uses clang, so that the same build also gives the libFuzzer target.
build-asan: deps
	CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAMU_SANITIZE=ON -DZAMU_FUZZ=ON
	cmake --build build-asan -j $(JOBS)

run: build-game
	./build/zamu

# emcc runs Node.js scripts that need Debian's JavaScript modules (acorn) when the Node.js in
# use is not Debian's own.
# The page's icons are drawn by the native zamu-icon, built first.
web: web-deps configure
	cmake --build build -j $(JOBS) --target zamu-icon
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
	  -DZAMU_ICON_TOOL=$(CURDIR)/build/zamu-icon
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

serve: web
	python3 -m http.server --bind 127.0.0.1 8080 -d build-web

test: build build-asan web
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	mkdir -p build-asan/fuzz-corpus build-asan/pgn-fuzz-corpus
	./build-asan/zamu-uci-fuzz -max_total_time=20 -max_len=4096 -timeout=5 \
	  build-asan/fuzz-corpus tests/uci/fuzz_corpus
	./build-asan/zamu-pgn-fuzz -max_total_time=20 -max_len=8192 -timeout=5 \
	  build-asan/pgn-fuzz-corpus tests/control/pgn_fuzz_corpus

clean:
	rm -rf build build-asan build-web

# ---- Installing: the files below, under $(DESTDIR)$(PREFIX) ----
PREFIX  ?= /usr/local
DESTDIR ?=
INSTALLED_FILES := bin/zamu bin/zamu-uci share/applications/zamu.desktop \
  $(foreach n,48 64 128 256,share/icons/hicolor/$(n)x$(n)/apps/zamu.png) \
  share/man/man6/zamu.6 share/man/man6/zamu-uci.6

# Builds what is installed (the two programs and the icons), then CMake's install rules.
install: configure
	cmake --build build -j $(JOBS) --target zamu zamu-uci zamu-icons
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Removes exactly the installed files; the folders stay, they may hold other programs' files.
uninstall:
	@for f in $(INSTALLED_FILES); do \
	  if [ -e "$(DESTDIR)$(PREFIX)/$$f" ]; then echo "Removing $(DESTDIR)$(PREFIX)/$$f"; \
	    rm -f "$(DESTDIR)$(PREFIX)/$$f" || exit 1; fi; \
	done

# build/zamu.deb: the same files under /usr, with the runtime libraries as dependencies.
deb: configure
	cmake --build build -j $(JOBS) --target zamu zamu-uci zamu-icons
	cd build && cpack -G DEB
