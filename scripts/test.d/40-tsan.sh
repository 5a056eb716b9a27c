# The test programs that run threads, under ThreadSanitizer, in a build
# folder of their own: macro playback (unit tests), and on the private test
# desktop the sound player's thread (libpulse's main loop) and the X11
# desktop's (the clipboard's owner thread, the thread that releases held keys
# when the process is told to end, in the helper programs the tests start,
# which are built with ThreadSanitizer too).  Only those programs are built
# here.  The one suppression, with its reason, is in
# src/system/linux/SoundPlayer.cpp: a report on libpulse's own once-only
# mutexes, which a minimal correct program shows too.
set -euo pipefail
threaded=(test_macros)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_BUILD_TESTS=ON \
  -DCORVANE_SANITIZE=thread >/dev/null
known=$(cmake --build build/tsan --target help | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p')
present=()
for program in "${threaded[@]}"; do
  if grep -qx "$program" <<<"$known"; then present+=("$program"); else echo "tsan: $program not built yet"; fi
done
if ((${#present[@]} == 0)); then echo "tsan: no threaded test program yet"; exit 0; fi
cmake --build build/tsan -j2 --target "${present[@]}"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
status=0
for program in "${present[@]}"; do
  binary=$(find build/tsan/tests -name "$program" -type f -perm -u+x | head -1)
  echo "tsan: $binary"
  "$binary" --gtest_brief=1 || status=1
done

# On the private test desktop: the sound tests, and the X11 desktop's tests
# but the one that opens addresses.  The tests that start applications or
# open addresses go through GIO, whose allocator and reference counts
# (GLib's own atomics, not instrumented) show races that do not exist.
cmake --build build/tsan -j2 --target test_services_desktop test_x11
echo "tsan: the sound tests of test_services_desktop, the X11 desktop's tests"
scripts/test-desktop run bash -c '
  status=0
  build/tsan/tests/system/linux/test_services_desktop --gtest_brief=1 --gtest_filter="DesktopSoundTest.*" || status=1
  build/tsan/tests/system/linux/test_x11 --gtest_brief=1 \
    --gtest_filter="-X11Test.ProgramsAddressesAndTheSessionReachTheDesktopsServices" || status=1
  exit $status' || status=1
exit $status
