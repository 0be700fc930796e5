#!/usr/bin/env bash
# Runs an earlier build's glyphtrawl-batch and this one's with each of the
# eleven rules over every workbook of a folder (the samples), each into its
# own output folder, and compares what they saved as a user sees it: the same
# result files by name, the same sheets by name and order, the same displayed
# cell texts (compare_results). Exit status and failure reports are compared
# too. Exits 1 when anything differs.
#
#   bench/compare_with_earlier.sh <earlier batch> <current batch> \
#       <compare_results> <workbook folder> <scratch folder>
set -uo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: $0 <earlier batch> <current batch> <compare_results> <workbook folder> <scratch folder>" >&2
  exit 2
fi
earlier=$1 current=$2 compare=$3 inputs=$4 scratch=$5

# The rules that ask for a parameter get a text (4 to 6) or a count (7 to 10).
parameter_of() {
  if (($1 >= 7)); then echo 2; elif (($1 >= 4)); then echo -; fi
}

mapfile -t workbooks < <(find "$inputs" -maxdepth 1 -type f | sort)
if ((${#workbooks[@]} == 0)); then
  echo "no workbooks in $inputs" >&2
  exit 2
fi

# Runs one build over every workbook; leaves its exit status and its
# failure reports beside the results: standard error without the progress
# lines a later build prints there, the output folder's name taken out.
run_build() {
  local batch=$1 rule=$2 out=$3 parameter
  parameter=$(parameter_of "$rule")
  rm -rf "$out" && mkdir -p "$out"
  local arguments=(--rule "$rule" --out-dir "$out")
  [[ -n $parameter ]] && arguments+=(--param "$parameter")
  "$batch" "${arguments[@]}" "${workbooks[@]}" >/dev/null 2>"$out.stderr"
  echo $? >"$out.status"
  grep -v '^\[ *[0-9]*%\] Processing: ' "$out.stderr" | sed "s|$out|<out>|g" >"$out.reports"
}

differing=0
for rule in {0..10}; do
  run_build "$earlier" "$rule" "$scratch/earlier/rule$rule"
  run_build "$current" "$rule" "$scratch/current/rule$rule"
  differences=$("$compare" "$scratch/earlier/rule$rule" "$scratch/current/rule$rule")
  if ! cmp -s "$scratch/earlier/rule$rule.status" "$scratch/current/rule$rule.status"; then
    differences+=$'\n'"exit status $(cat "$scratch/earlier/rule$rule.status") against $(cat "$scratch/current/rule$rule.status")"
  fi
  if ! cmp -s "$scratch/earlier/rule$rule.reports" "$scratch/current/rule$rule.reports"; then
    differences+=$'\n'"failure reports differ: see $scratch/{earlier,current}/rule$rule.reports"
  fi
  files=$(find "$scratch/current/rule$rule" -type f | wc -l)
  if [[ -n ${differences//$'\n'/} ]]; then
    differing=1
    echo "rule $rule: DIFFERENT ($files results)"
    echo "${differences#$'\n'}" | sed 's/^/  /'
  else
    echo "rule $rule: same ($files results, exit status $(cat "$scratch/current/rule$rule.status"))"
  fi
done
exit $differing
