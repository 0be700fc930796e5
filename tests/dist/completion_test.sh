#!/usr/bin/env bash
# The shell completion of glyphtrawl-batch against the program: bash, run
# through bash-completion as an interactive shell would, offers every option
# of --help and only those, the rule names and numbers after --rule, folders
# after --out-dir, files and folders after --files-from and for the paths;
# zsh's completion parses and names the same options and rules.
#   completion_test.sh COMPLETION_FOLDER BATCH_PROGRAM
# Exit status 77: bash-completion is missing (the test is skipped).
set -euo pipefail

completion=$(realpath "$1")
batch=$2
source "$(dirname "$0")/help_text.sh"
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -f "$bash_completion" ]; then
  echo "SKIPPED: bash-completion is not installed (scripts/setup installs it)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Reports 2024" "$work/Results"
touch "$work/Sales.xlsx" "$work/Stock.ods" "$work/-odd.xlsx"

# What bash offers for the words of a command line, the last being the one
# being completed, one offer a line, sorted.
offers() {
  (cd "$work" && bash --norc --noprofile -c '
    source "$1"
    source "$2"
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _glyphtrawl_batch glyphtrawl-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' offers "$bash_completion" "$completion/glyphtrawl-batch.bash" \
    glyphtrawl-batch "$@") | sed '/^$/d' | LC_ALL=C sort
}

status=0
expect() {
  local what=$1 expected=$2
  shift 2
  local got
  got=$(offers "$@")
  same_lists "the offers for '$what'" expected "$(LC_ALL=C sort <<<"$expected" | sed '/^$/d')" \
    "bash" "$got" || status=1
}

help=$("$batch" --help)
options=$(help_options <<<"$help")
rules=$(help_rules <<<"$help")
rule_words=$(awk '{ print $1; print $2 }' <<<"$rules")

expect "glyphtrawl-batch -" "$options" -
expect "glyphtrawl-batch --ru" "--rule" --ru
expect "glyphtrawl-batch --beside --rule " "$rule_words" --beside --rule ""
expect "glyphtrawl-batch --rule non" "non-alphanumeric" --rule non
expect "glyphtrawl-batch --rule 1" "$(printf '1\n10\n')" --rule 1
expect "glyphtrawl-batch --out-dir " "$(printf 'Reports 2024\nResults\n')" --out-dir ""
expect "glyphtrawl-batch --files-from S" "$(printf 'Sales.xlsx\nStock.ods\n')" --files-from S
expect "glyphtrawl-batch --rule 0 --beside " \
  "$(printf 'Reports 2024\nResults\nSales.xlsx\nStock.ods\n-odd.xlsx\n')" --rule 0 --beside ""
expect "glyphtrawl-batch --param " "" --param ""
expect "glyphtrawl-batch --rule 0 -- -" "-odd.xlsx" --rule 0 -- -

# zsh: the completion function parses, and its option and rule lists are
# those of --help.
zsh_completion=$completion/_glyphtrawl-batch
if command -v zsh >/dev/null; then
  zsh -n "$zsh_completion" || { echo "FAILED: zsh cannot parse $zsh_completion" >&2; status=1; }
  # One Tab in an interactive zsh: completed line by completed line.
  lines=("--rule al" "--rule non" "--ou" "--vers" "--out-dir Rep" "--out-dir S" "--beside Sa"
    "--files-from St")
  completed=("--rule alpha" "--rule non-alphanumeric" "--out-dir" "--version" "--out-dir Reports\\ 2024"
    "--out-dir S" "--beside Sales.xlsx" "--files-from Stock.ods")
  got=$(timeout 120 zsh -f "$(dirname "$0")/zsh_complete.zsh" "$completion" "$work" \
    "${lines[@]/#/glyphtrawl-batch }" | LC_ALL=C sort) ||
    { echo "FAILED: zsh did not complete" >&2; status=1; }
  same_lists "the lines that zsh completes" expected \
    "$(printf 'glyphtrawl-batch %s\n' "${completed[@]}" | LC_ALL=C sort)" zsh "$got" || status=1
else
  echo "zsh is not installed (scripts/setup installs it): its completion was not tried"
fi
zsh_options=$(sed -n "/^_arguments/,\$p" "$zsh_completion" |
  grep -oE "(\{-[a-z0-9-]+(,-[-a-z0-9]+)*\}'?|-{1,2}[a-z0-9][-a-z0-9]*)\[" |
  tr -d "{}['" | tr ',' '\n' | LC_ALL=C sort -u)
same_lists "the options of zsh's completion" "--help" "$options" "_glyphtrawl-batch" "$zsh_options" ||
  status=1
zsh_rules=$(grep -oE "^  '[a-z][a-z-]*:[0-9]+," "$zsh_completion" | tr -d "' ," | tr ':' ' ' |
  awk '{ print $2, $1 }' | LC_ALL=C sort -u)
same_lists "the rules of zsh's completion" "--help" "$rules" "_glyphtrawl-batch" "$zsh_rules" ||
  status=1

[ $status -eq 0 ] && echo "bash and zsh complete the options and rules of --help"
exit $status
