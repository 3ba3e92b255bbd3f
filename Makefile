# The whole set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds and starts the editor
#   make test   installs what is missing, builds and runs every test
#   make screenshots  writes the README's pictures into docs/, on a virtual
#               display with a window manager
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test screenshots clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/ombrivale-map-editor

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

screenshots: build
	./scripts/install-deps.sh --screenshots
	xvfb-run -a -s "-screen 0 1400x1000x24" sh -c \
	  'openbox & wm=$$!; sleep 1; ./$(BUILD)/ombrivale-screenshots docs; status=$$?; kill $$wm; exit $$status'

clean:
	rm -rf $(BUILD)
