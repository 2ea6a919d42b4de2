# Shortcuts for the two set-up scripts (README), for machines that have make.
.PHONY: play test test-sanitize bench clean
play:
	bash scripts/play.sh
test:
	bash scripts/test.sh
test-sanitize:
	bash scripts/test.sh --sanitize
bench:
	bash scripts/install-deps.sh
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $$(nproc)
	for b in build-release/bench/*_bench; do $$b; done
clean:
	rm -rf build build-asan build-release
