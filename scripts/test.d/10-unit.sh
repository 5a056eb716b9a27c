# The Linux build and the whole test suite through CTest, built once with
# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, so that
# every test also checks for memory errors, leaks and undefined behaviour
# (the build and the sanitizers' options: asan-build.bash).  The tests that
# need a real desktop (label "desktop") run in stage 30-desktop, on a private
# one.
set -euo pipefail
source scripts/test.d/asan-build.bash
# The kill tests kill 50 saves each here: an instrumented save takes 3 to 4
# times as long and every kill forks an instrumented process, so 1,000 kills
# would take several minutes a test.  50 kills run every path of a killed
# save under the sanitizers; the full 1,000 run in the optimized build of
# stage 25-kill.
export CORVANE_CRASH_KILLS=${CORVANE_CRASH_KILLS:-50}
ctest --test-dir "$build" --output-on-failure -j2 -LE desktop
