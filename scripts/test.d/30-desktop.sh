# The tests that drive a real desktop (ctest label "desktop"), on a private
# headless one that scripts/test-desktop starts for them and stops by PID
# afterwards: Xvfb, openbox, a sound server with a null sink, private buses
# with a logind stand-in, recording default handlers.  Nothing reaches the
# machine's own desktop, sound or system bus.  The stage fails when that
# desktop cannot start.  The tests run in the sanitizer build of the unit
# stage (built here when that stage has not run).
set -euo pipefail
source scripts/test.d/asan-build.bash
scripts/test-desktop run ctest --test-dir "$build" --output-on-failure -L desktop --no-tests=error
