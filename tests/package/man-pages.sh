#!/usr/bin/env bash
# The manual pages render without a warning of man or groff, with no
# placeholder left unfilled, and corvane(1) describes every command that
# corvane --help names.
#   man-pages.sh CORVANE PAGE...
set -uo pipefail
corvane=$1
shift
failed=0
fail() { echo "FAIL: $*"; failed=1; }
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
for page in "$@"; do
  [[ -f $page ]] || { fail "$page was not made"; continue; }
  text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>"$warnings")
  [[ -s $warnings ]] && fail "$page: $(head -5 "$warnings")"
  [[ -n $text ]] || fail "$page renders empty"
  grep -q '@[A-Z_]*@' <<<"$text" && fail "$page: a placeholder is left: $(grep -o '@[A-Z_]*@' <<<"$text" | head -1)"
  if [[ $(basename "$page") == corvane.1* ]]; then
    # Each command is a heading of COMMANDS: its name at the start of a line
    # (after the indent).
    commands=$("$corvane" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p')
    [[ -n $commands ]] || fail "corvane --help names no commands"
    for command in $commands; do
      grep -qE "^ {7}$command( |$)" <<<"$text" || fail "corvane(1) does not describe corvane $command"
    done
    for section in SYNOPSIS DESCRIPTION COMMANDS "EXIT STATUS" ENVIRONMENT FILES; do
      grep -qx "$section" <<<"$text" || fail "corvane(1) has no $section"
    done
  fi
done
exit $failed
