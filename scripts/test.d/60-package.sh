# The Debian packages as a user meets them: builds them (scripts/package,
# with lintian), installs them with apt-get, uses what they installed (the
# programs, the sample, the manual pages, the completion, the development
# files, the tablet driver, the user service under a private test desktop),
# then purges them and whatever the install pulled in, and checks that the
# machine's packages are as they were.
#
# Installing takes root (apt-get): without root and without sudo the stage
# says so and passes without having checked anything of the packages.
set -euo pipefail

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "60-package: SKIPPED: installing the packages takes root, and this user is not root and has no sudo;"
  echo "60-package: the packages were neither built nor installed here (scripts/package builds them)"
  exit 0
fi
apt_get() { "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -y "$@"; }
packages_now() { dpkg-query -W -f '${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort; }

version=$(sed -n 's/^project(Corvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
ours=(libcorvane0 libcorvane-dev corvane)
start=$SECONDS
# The build uses every core (two in CI), and the ccache of dev-env.sh when
# it is set up (not in CI).
scripts/package
echo "60-package: built and checked in $((SECONDS - start)) s"
# One install of the packages at a time on this machine: checkouts that run
# this stage at the same moment wait for each other (at most 30 minutes).
lock_dir=/run/lock
[[ -d $lock_dir && -w $lock_dir ]] || lock_dir=${TMPDIR:-/tmp}
exec 9>"$lock_dir/corvane-60-package.lock"
flock -w 1800 9 || { echo "60-package: another run of this stage held the machine's packages for 30 minutes"; exit 1; }
if dpkg-query -W "${ours[@]}" >/dev/null 2>&1; then
  echo "60-package: a Corvane package is installed already; remove it first:"
  dpkg-query -W "${ours[@]}" 2>/dev/null || true
  exit 1
fi

debs=()
for name in "${ours[@]}"; do debs+=("$PWD/build/package/${name}_${version}_$(dpkg --print-architecture).deb"); done

before=$(mktemp)
work=$(mktemp -d)
packages_now >"$before"
# What apt-get will install besides ours (dependencies and recommends that
# are missing): the same list is purged afterwards.
pulled=$(apt-get -s install "${debs[@]}" | awk '$1 == "Inst" {print $2}' | grep -vxF -e libcorvane0 -e libcorvane-dev -e corvane || true)
desktop=
daemon=
cleanup() {
  local status=$?
  set +e
  [[ -n $daemon ]] && kill "$daemon" 2>/dev/null && wait "$daemon" 2>/dev/null
  [[ -n $desktop ]] && scripts/test-desktop stop "$desktop"
  # shellcheck disable=SC2086
  apt_get purge "${ours[@]}" $pulled >/dev/null 2>&1 || status=1
  local after
  after=$(packages_now)
  if [[ "$after" != "$(cat "$before")" ]]; then
    echo "60-package: the installed packages differ from those before the stage:"
    diff "$before" <(echo "$after") || true
    status=1
  fi
  rm -rf "$before" "$work"
  exit $status
}
trap cleanup EXIT

echo "60-package: apt-get install ${debs[*]##*/}${pulled:+ (and $(echo $pulled))}"
apt_get install "${debs[@]}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
fail() { echo "60-package: $*"; exit 1; }

# The programs: their versions and help, from the installed files alone.
[[ $(command -v corvane) == /usr/bin/corvane ]] || fail "corvane is not /usr/bin/corvane: $(command -v corvane)"
gui=/usr/libexec/corvane/corvane-gui
bash tests/package/programs.sh "$version" /usr/bin/corvane "$gui" /usr/bin/inkstall

# The installed sample, found by the installed program (the build's source
# tree is gone: nothing else could be shown).
shown=$(env -u CORVANE_SAMPLE corvane show | head -1)
[[ $shown == "folder /usr/share/corvane/examples/templates: 3 templates" ]] || fail "corvane show: $shown"
env -u CORVANE_SAMPLE corvane dialog --page Layout -o "$work/layout.png" || fail "the sample surface's Layout page"
corvane render /usr/share/corvane/examples/surface/sample.tmt -o "$work/sample.png"
[[ $(head -c 8 "$work/sample.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "render wrote no PNG"
corvane gui --help | grep -x "The window's program: $gui" >/dev/null || fail "corvane gui does not find $gui"
desktop-file-validate /usr/share/applications/corvane.desktop
[[ -f /usr/share/icons/hicolor/scalable/apps/corvane.svg ]] || fail "the window's icon is not installed"

# The manual pages: man finds them by name, they render without a warning.
for page in corvane inkstall; do
  [[ $(man -w "$page") == /usr/share/man/man1/$page.1.gz ]] || fail "man -w $page: $(man -w "$page" 2>&1)"
done
bash tests/package/man-pages.sh /usr/bin/corvane /usr/share/man/man1/corvane.1.gz /usr/share/man/man1/inkstall.1.gz
MANWIDTH=80 man corvane 2>/dev/null | grep "corvane - macros for a pen tablet's function keys" >/dev/null ||
  fail "man corvane does not show the page"

# The completion: bash-completion's loader finds it by the command's name,
# and it completes.
completion=$(bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion corvane &&
  complete -p corvane' 2>&1) || fail "bash-completion does not load a completion for corvane: $completion"
[[ $completion == "complete -F _corvane corvane" ]] || fail "corvane's completion: $completion"
bash tests/package/completion.sh /usr/share/bash-completion/completions/corvane /usr/bin/corvane

# The development package: a host built through CMake's find_package and
# through pkg-config, which runs without any path pointing at the library,
# and finds the tablet driver in the library's private folder.
export CORVANE_DESKTOP_BACKEND=record
cmake -S tests/consumer -B "$work/consumer" -G Ninja >/dev/null
cmake --build "$work/consumer" >/dev/null
c++ tests/consumer/consumer.cpp -o "$work/consumer-pc" $(pkg-config --cflags --libs corvane)
for consumer in "$work/consumer/consumer" "$work/consumer-pc"; do
  ldd "$consumer" | grep -E "libcorvane.so.0 => (/usr)?/lib/[^ ]*/libcorvane.so.0 " >/dev/null || fail "$consumer: $(ldd "$consumer" | grep corvane)"
  env -u LD_LIBRARY_PATH "$consumer"
  env -u LD_LIBRARY_PATH -u CORVANE_TABLET_DRIVER CORVANE_TABLET_MODEL=PTH-660 XDG_CONFIG_HOME="$work" \
    CORVANE_REGISTRY="$work/registry.reg" "$consumer" --tablet 9
done

# The user service: its unit verifies, and its ExecStart, started on a private
# test desktop as the user's service manager would start it, answers
# corvane press by playing the first template's key (on that desktop).
unit=/usr/lib/systemd/user/corvane.service
mkdir -p "$work/run"
XDG_RUNTIME_DIR=$work/run systemd-analyze verify --user "$unit"
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[[ $exec_start == "/usr/bin/corvane listen" ]] || fail "the unit starts \"$exec_start\""
desktop=$(scripts/test-desktop start)
(
  # shellcheck disable=SC1091
  source "$desktop/env"
  unset CORVANE_DESKTOP_BACKEND
  read -ra command <<<"$exec_start"
  exec "${command[@]}" 2>"$work/listen.log"
) &
daemon=$!
(
  source "$desktop/env"
  for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/corvane/listen.socket ]] && break; sleep 0.1; done
  corvane press 1
) >"$work/press.log" 2>&1 || { cat "$work/press.log" "$work/listen.log"; fail "corvane press 1 through the service's program failed"; }
grep -q 'macro 1 "Undo": played' "$work/press.log" || { cat "$work/press.log"; fail "corvane press 1 did not play Undo"; }
kill -TERM "$daemon"
status=0
wait "$daemon" || status=$?
daemon=
((status == 0)) || { cat "$work/listen.log"; fail "corvane listen exited $status on SIGTERM"; }
echo "60-package: installed, used and (on exit) purged: ${ours[*]}"
