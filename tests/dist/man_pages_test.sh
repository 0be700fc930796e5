#!/usr/bin/env bash
# The manual pages against the programs: every option that `--help` prints has
# an entry in the page and every entry is an option that `--help` prints (for
# glyphtrawl-batch the rules too); the page, --version and the build name the
# same version; man renders each page without a warning.
#   man_pages_test.sh VERSION MAN_FOLDER BATCH_PROGRAM WINDOW_PROGRAM SPREAD_PROGRAM
# Exit status 77: man is missing (the test is skipped).
set -euo pipefail

version=$1
man_folder=$2
batch=$3
window=$4
spread=$5
source "$(dirname "$0")/help_text.sh"

status=0
check() { "$@" || status=1; }

check_page() {
  local name=$1 program=$2
  local page=$man_folder/$name.1 help
  help=$("$program" --help)
  check same_lists "the options of $name" "--help" "$(help_options <<<"$help")" \
    "$name.1" "$(man_options "$page")"
  local printed
  printed=$("$program" --version)
  [ "$printed" = "$name $version" ] || { echo "FAILED: $name --version printed '$printed', not '$name $version'" >&2; status=1; }
  grep -q "^\.TH .* \"Glyphtrawl $version\" " "$page" ||
    { echo "FAILED: $name.1 does not name version $version: $(grep '^\.TH' "$page")" >&2; status=1; }
  # The page that is installed is the compressed one, the same text.
  cmp -s "$page" <(gzip -dc "$page.gz") || { echo "FAILED: $name.1.gz is not $name.1" >&2; status=1; }
}

check_page glyphtrawl-batch "$batch"
check_page glyphtrawl "$window"
check_page glyphtrawl-spread "$spread"
check same_lists "the rules of glyphtrawl-batch" "--help" "$("$batch" --help | help_rules)" \
  "glyphtrawl-batch.1" "$(man_rules "$man_folder/glyphtrawl-batch.1")"
[ "$("$batch" --help | help_rules | wc -l)" -eq 11 ] ||
  { echo "FAILED: the rules were not found in glyphtrawl-batch --help" >&2; status=1; }

# Rendered as lintian renders it, a page must give no warning.
if command -v man >/dev/null; then
  for page in "$man_folder"/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "FAILED: $(basename "$page") renders with warnings:" >&2; echo "$warnings" >&2; status=1; }
  done
else
  echo "man is not installed (scripts/setup installs man-db): the pages were not rendered"
  [ $status -eq 0 ] && exit 77
fi

[ $status -eq 0 ] && echo "the manual pages list the options of --help, and only those"
exit $status
