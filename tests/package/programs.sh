#!/usr/bin/env bash
# Every program answers --version and --help on standard output with exit
# status 0 and does nothing else; inkstall's --help does not install.
#   programs.sh VERSION CORVANE CORVANE-GUI INKSTALL
set -uo pipefail
version=$1 corvane=$2 gui=$3 inkstall=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A product that inkstall would install from, so that an install would show:
# the registry names its folder, the data folder is the test's.
mkdir -p "$work/product"
echo template >"$work/product/Scribora.dot"
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Scribora.exe]\r\n"Path"="%s/product/"\r\n' \
  "$work" >"$work/registry.reg"
cp "$work/registry.reg" "$work/registry.before"
export CORVANE_REGISTRY=$work/registry.reg XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# No display: nothing may need one to answer.
unset DISPLAY WAYLAND_DISPLAY

# program, arguments, the first line of standard output (a pattern)
while IFS='|' read -r program arguments first; do
  [[ -z $program ]] && continue
  path=${!program}
  read -ra words <<<"$arguments"
  "$path" "${words[@]}" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == 0 ]] || fail "$program $arguments: exit status $status"
  [[ -s $work/err ]] && fail "$program $arguments wrote to standard error: $(head -3 "$work/err")"
  line=$(head -1 "$work/out")
  [[ $line =~ ^$first$ ]] || fail "$program $arguments: first line \"$line\", expected /$first/"
done <<TABLE
corvane|--version|corvane $version
corvane|--help|usage: corvane COMMAND .*
corvane|-h|usage: corvane COMMAND .*
corvane|show --help|usage: corvane show .*
corvane|listen --help|usage: corvane listen .*
corvane|gui --help|usage: corvane gui .*
gui|--version|corvane-gui $version
gui|--help|usage: corvane-gui .*
inkstall|--version|inkstall $version
inkstall|--help|usage: inkstall .*
inkstall|-h|usage: inkstall .*
TABLE

# Neither inkstall's answers nor a refused option installed anything.
"$inkstall" --no-such-option >"$work/out" 2>"$work/err"
status=$?
[[ $status == 2 ]] || fail "inkstall --no-such-option: exit status $status, expected 2"
grep -q '^inkstall: unknown option --no-such-option' "$work/err" || fail "inkstall --no-such-option said: $(cat "$work/err")"
[[ -e $work/data ]] && fail "inkstall wrote $(find "$work/data")"
cmp -s "$work/registry.reg" "$work/registry.before" || fail "inkstall changed the registry"
# Without arguments it still installs (so that the checks above could see one).
"$inkstall" || fail "inkstall: exit status $?"
[[ -f $work/data/Scribora/Scribora.dot ]] || fail "inkstall without arguments installed nothing"

# Without a command corvane is used wrongly: the help goes to standard error.
"$corvane" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 2 && ! -s $work/out ]] || fail "corvane without a command: exit status $status, output $(head -1 "$work/out")"
grep -q '^usage: corvane' "$work/err" || fail "corvane without a command did not show its usage"
exit $failed
