# Installs the library into a prefix and builds a small host against the
# installed package, once with CMake and once with pkg-config.
set -euo pipefail
# The consumer host records instead of playing on the desktop this runs on.
export CORVANE_DESKTOP_BACKEND=record
prefix=$PWD/build/prefix
rm -rf "$prefix" build/consumer
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build build/release
cmake --install build/release >/dev/null
cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/consumer
LD_LIBRARY_PATH="$prefix/lib" build/consumer/consumer
c++ tests/consumer/consumer.cpp -o build/consumer/consumer-pc \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs corvane)
LD_LIBRARY_PATH="$prefix/lib" build/consumer/consumer-pc
# The tablet driver module, installed in the library's private folder, is
# found there with nothing pointing at it, and gives the model named in the
# setting; it exports the driver's names and nothing else.
driver="$prefix/lib/corvane/libwintab32.so"
[[ -f $driver ]] || { echo "the tablet driver is not installed at $driver"; exit 1; }
names=$(nm -D --defined-only "$driver" | awk '$2 == "T" {print $3}' | sort | tr '\n' ' ')
expected="CloseTabletDevice CorvaneAttachRegistry GetFunctionKeysEx OpenTabletDevice RegGetFKeys SetFunctionKeys TDGetHwInfoEx TDGetInfoEx "
[[ "$names" == "$expected" ]] || { echo "the tablet driver exports: $names"; exit 1; }
settings=$(mktemp -d)
trap 'rm -rf "$settings"; if [[ -d $prefix.moved ]]; then mv "$prefix.moved" "$prefix"; fi' EXIT
env -u CORVANE_TABLET_DRIVER CORVANE_TABLET_MODEL=PTH-660 XDG_CONFIG_HOME="$settings" \
  CORVANE_REGISTRY="$settings/registry.reg" LD_LIBRARY_PATH="$prefix/lib" build/consumer/consumer --tablet 9
# The desktop window: its program in the library's program folder, which
# finds libcorvane.so through its run path, and corvane gui finds it; its
# menu entry and icon where the desktop looks for them.
gui_program=$(cd "$prefix" && find . -path '*/libexec/corvane/corvane-gui' | sed 's|^\./||')
[[ -n $gui_program ]] || { echo "the desktop window is not installed in libexec/corvane"; exit 1; }
# The libcorvane.so a program loads, as a real path.
loaded_library() { readlink -f "$(ldd "$1" | awk '$1 ~ /^libcorvane\.so/ {print $3}')"; }
[[ $(loaded_library "$prefix/$gui_program") == $(readlink -f "$prefix/lib/libcorvane.so") ]] ||
  { echo "corvane-gui does not find the installed libcorvane.so"; ldd "$prefix/$gui_program"; exit 1; }
"$prefix/$gui_program" --help | grep -q '^usage: corvane-gui' || { echo "corvane-gui --help failed"; exit 1; }
# The installed host's sample is the installed one.
shown_sample=$(env -u CORVANE_SAMPLE "$prefix/bin/corvane" show | head -1)
[[ "$shown_sample" == "folder $prefix/share/corvane/examples/templates: 3 templates" ]] ||
  { echo "the installed corvane shows another sample: $shown_sample"; exit 1; }
"$prefix/bin/corvane" gui --help | grep -qx "The window's program: $prefix/$gui_program" ||
  { echo "corvane gui does not find its window:"; "$prefix/bin/corvane" gui --help | tail -1; exit 1; }
desktop-file-validate "$prefix/share/applications/corvane.desktop"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/corvane.svg" ]] || { echo "the window's icon is not installed"; exit 1; }
# Moved as a whole, the install still finds its driver: beside the library,
# and from the program folder.
mv "$prefix" "$prefix.moved"
env -u CORVANE_TABLET_DRIVER CORVANE_TABLET_MODEL=PTH-660 XDG_CONFIG_HOME="$settings" \
  CORVANE_REGISTRY="$settings/registry.reg" LD_LIBRARY_PATH="$prefix.moved/lib" build/consumer/consumer --tablet 9
"$prefix.moved/bin/corvane" gui --help | grep -qx "The window's program: $prefix.moved/$gui_program" ||
  { echo "the moved corvane gui does not find its window"; exit 1; }
shown_sample=$(env -u CORVANE_SAMPLE "$prefix.moved/bin/corvane" show | head -1)
[[ "$shown_sample" == "folder $prefix.moved/share/corvane/examples/templates: 3 templates" ]] ||
  { echo "the moved corvane shows another sample: $shown_sample"; exit 1; }
[[ $(loaded_library "$prefix.moved/$gui_program") == $(readlink -f "$prefix.moved/lib/libcorvane.so") ]] ||
  { echo "the moved corvane-gui does not find libcorvane.so"; exit 1; }
shown=$(env -u CORVANE_TABLET_DRIVER XDG_CONFIG_HOME="$settings" CORVANE_REGISTRY="$settings/registry.reg" \
  "$prefix.moved/bin/corvane" show --tablet PTH-660 | head -1)
[[ "$shown" == "surface tablet Wacom Intuos Pro M (PTH-660): 9 cells" ]] || { echo "installed corvane: $shown"; exit 1; }
mv "$prefix.moved" "$prefix"
# corvane listen's user service: installed where the user's service manager
# looks, starting the installed program, and a unit systemd reads without
# complaint.
unit="$prefix/lib/systemd/user/corvane.service"
[[ -f $unit ]] || { echo "the user service is not installed at $unit"; exit 1; }
grep -qx "ExecStart=$prefix/bin/corvane listen" "$unit" || { echo "$unit: wrong ExecStart"; grep Exec "$unit"; exit 1; }
[[ -f $prefix/share/doc/corvane/listen.md ]] || { echo "docs/listen.md is not installed"; exit 1; }
runtime=$(mktemp -d)
XDG_RUNTIME_DIR=$runtime systemd-analyze verify --user "$unit" || { rm -rf "$runtime"; echo "$unit does not verify"; exit 1; }
rm -rf "$runtime"
# Only the 38 exports may be visible in the shared library, and the two
# drawing-surface functions of corvane/CairoDC.h that Linux hosts need for
# ACTOnDraw.
exported=$(nm -D --defined-only "$prefix/lib/libcorvane.so" | awk '$2 ~ /[TW]/ {print $3}' | c++filt | grep -c '^ACT' || true)
host_drawing=$(nm -D --defined-only "$prefix/lib/libcorvane.so" | awk '$2 ~ /[TW]/ {print $3}' | c++filt | grep '^Corvane' | sort | tr '\n' ';' || true)
others=$(nm -D --defined-only "$prefix/lib/libcorvane.so" | awk '$2 ~ /[TWBDVR]/ {print $3}' | c++filt | grep -v '^ACT' | grep -v '^_init$\|^_fini$' | grep -v '^_edata\|^_end\|^__bss_start' |
  grep -vx 'CorvaneCreateCairoDC(_cairo_surface\*, int, int)\|CorvaneDeleteDC(corvane::CDC\*)' || true)
echo "exported ACT functions: $exported"
[[ "$exported" == 38 ]] || { echo "expected 38 exported ACT functions"; exit 1; }
[[ "$host_drawing" == "CorvaneCreateCairoDC(_cairo_surface*, int, int);CorvaneDeleteDC(corvane::CDC*);" ]] ||
  { echo "expected the two drawing-surface functions, found: $host_drawing"; exit 1; }
if [[ -n "$others" ]]; then echo "unexpected exported symbols:"; echo "$others" | head -20; exit 1; fi
# The installed host runs from any prefix without LD_LIBRARY_PATH, and holds
# one copy of the library (its own code, not libcorvane.so).
moved=$PWD/build/prefix-moved
rm -rf "$moved"
cmake --install build/release --prefix "$moved" >/dev/null
"$moved/bin/corvane" --help >/dev/null
if ldd "$moved/bin/corvane" | grep -q libcorvane; then echo "corvane links libcorvane.so: two copies"; exit 1; fi
"$moved/bin/corvane" gui --help | grep -qx "The window's program: $moved/$gui_program" ||
  { echo "corvane gui installed under another prefix does not find its window"; exit 1; }
[[ $(loaded_library "$moved/$gui_program") == $(readlink -f "$moved/lib/libcorvane.so") ]] ||
  { echo "corvane-gui installed under another prefix does not find its libcorvane.so"; exit 1; }
rm -rf "$moved"
