# The whole set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds the editor (and only the
#               editor) and starts it
#   make sample writes sample.smc, a synthetic image to open in the editor
#   make test   installs what is missing, builds and runs every test
#   make screenshots  writes the README's pictures into docs/, on a virtual
#               display with a window manager
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run sample test screenshots clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the editor, every test, the benchmarks and the tools.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The editor and the libraries it links, nothing else, in the same build
# folder as the rest.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target ombrivale-map-editor
	./$(BUILD)/ombrivale-map-editor

# The sample image is made by the tests' own builders; a sample.smc that
# exists already (it may hold edits) is left as it is.
sample: configure
	cmake --build $(BUILD) -j $(JOBS) --target ombrivale-sample-image
	./$(BUILD)/ombrivale-sample-image sample.smc

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

screenshots: configure
	./scripts/install-deps.sh --screenshots
	cmake --build $(BUILD) -j $(JOBS) --target ombrivale-screenshots
	xvfb-run -a -s "-screen 0 1400x1000x24" sh -c \
	  'openbox & wm=$$!; sleep 1; ./$(BUILD)/ombrivale-screenshots docs; status=$$?; kill $$wm; exit $$status'

clean:
	rm -rf $(BUILD)
