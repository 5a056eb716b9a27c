#!/usr/bin/env bash
# The bash completion of corvane, loaded as bash-completion loads it,
# completes commands, options, values and files.
#   completion.sh COMPLETION-FILE CORVANE
set -uo pipefail
completion=$1 corvane=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

bash_completion=$(pkg-config --variable=compatdir bash-completion 2>/dev/null)
bash_completion=${bash_completion%/*}/bash_completion
[[ -f $bash_completion ]] || bash_completion=/usr/share/bash-completion/bash_completion
[[ -f $bash_completion ]] || { echo "FAIL: bash-completion is not installed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" && cd "$work/files" || exit 1
mkdir folder
touch base.tmp WRITER.TMP pad.tmt picture.png notes.txt
# corvane as bash finds it on PATH, as the completion calls it.
mkdir "$work/bin" && ln -s "$corvane" "$work/bin/corvane"
export PATH=$work/bin:$PATH

# shellcheck disable=SC1090
source "$bash_completion"
source "$completion"
complete -p corvane >/dev/null 2>&1 || { echo "FAIL: $completion defines no completion for corvane"; exit 1; }

# What Tab offers after the words (the last one is the word completed), sorted.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _corvane corvane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# words (the last is completed) | what is offered
while IFS='|' read -r line expected; do
  [[ -z $line ]] && continue
  read -ra words <<<"$line"
  [[ $line == *' ' ]] && words+=("")
  got=$(offers "${words[@]}")
  [[ "$got" == "$expected" ]] || fail "${line}<Tab>: offered \"$got\", expected \"$expected\""
done <<'TABLE'
corvane |--help --version dialog edit gui hit listen play press render show tablets 
corvane re|render 
corvane render --s|--select --size 
corvane tablets -|--all --help --json 
corvane listen --|--help --no-pad --verbose --x-device 
corvane render |folder pad.tmt 
corvane show |WRITER.TMP base.tmp folder pad.tmt 
corvane play |WRITER.TMP base.tmp folder 
corvane render pad.tmt -o |folder picture.png 
corvane listen |folder 
corvane show --tablet |auto 
corvane dialog --lang 10|1028 1033 1042 
corvane dialog --page hot|hotkey 
corvane dialog --page back|backgroundbitmap 
corvane play --key |
TABLE

# Every command corvane --help names is completed.
commands=$("$corvane" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p' | sort | tr '\n' ' ')
offered=$(offers corvane "" | tr ' ' '\n' | grep -v '^-' | tr '\n' ' ')
[[ "$commands" == "$offered" ]] || fail "corvane --help names \"$commands\", the completion offers \"$offered\""
# Every page corvane dialog --page is offered is one it takes.
for page in $(offers corvane dialog --page ""); do
  "$corvane" dialog --page "$page" -o "$work/page.png" >/dev/null 2>&1 || fail "corvane dialog --page $page (offered) fails"
done
[[ $(offers corvane dialog --page "" | wc -w) -ge 12 ]] || fail "the completion offers too few pages: $(offers corvane dialog --page "")"
exit $failed
