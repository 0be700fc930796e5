#!/usr/bin/env bash
# Builds the batch command of an earlier commit, for benchmarks that time two
# builds side by side (floor_bench --earlier, compare_with_earlier.sh): a
# worktree of that commit in the scratch folder, configured and built as
# README builds this one. Prints the path of its glyphtrawl-batch.
#
#   bench/build_earlier.sh <commit> <scratch folder>
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <commit> <scratch folder>" >&2
  exit 2
fi
commit=$1 scratch=$2
repository=$(cd "$(dirname "$0")/.." && pwd)
source=$scratch/earlier-$(git -C "$repository" rev-parse --short "$commit")
if [[ ! -d $source ]]; then
  git -C "$repository" worktree add --detach "$source" "$commit" >&2
fi
(cd "$source" && cmake --preset default >&2 && cmake --build --preset default --target glyphtrawl-batch >&2)
echo "$source/build/default/bin/glyphtrawl-batch"
