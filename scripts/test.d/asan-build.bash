# Sourced by the stages that run tests in the sanitizer build (10-unit,
# 30-desktop): configures and builds it once, in $build, and sets the
# sanitizers' options.  Not a stage of its own (stages end in .sh).
#
# The library is built at -O1, which keeps the instrumented tests fast, and
# the test programs at -O0: they compile more than twice as fast and the
# suite runs as fast (measured: 934 against 514 CPU seconds for the build,
# the same time for the tests).  -g1 keeps the line tables the reports need
# and leaves out the rest of the debug information; frame pointers keep the
# reports' stacks whole.  Any report fails the test that caused it (abort, no
# recovery).  The one suppression, with its reason, is in
# tests/support/TestSupport.cpp: fontconfig's font caches, kept for the life
# of the process by design, are not reported as leaks.
build=${CORVANE_UNIT_BUILD:-build/asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_BUILD_TESTS=ON \
  -DCORVANE_SANITIZE=address,undefined -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DCORVANE_TEST_CODE_OPTIONS=-O0 >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
