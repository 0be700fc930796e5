#!/usr/bin/env bash
# Builds the Debian package of a build folder into a temporary folder, unpacks
# it into a temporary root (no root rights, no installation) and runs the
# unpacked batch command on an unpacked sample: its result must hold what the
# batch command of the build folder makes of the same sample. The unpacked
# desktop entry and AppStream metadata must validate and lintian must find no
# error in the package. Then deb_install.sh installs it with apt, uses it and
# removes it (as root; elsewhere it says that it skipped that).
#   deb_package_test.sh BUILD_DIR BUILT_BATCH_COMMAND VERSION
# Exit status 77: a tool that the test needs is missing (the test is skipped).
set -euo pipefail

build_dir=$1
built_batch=$2
version=$3

for tool in cpack dpkg-deb unzip lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it), so no package can be built or unpacked here"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
packages=("$work"/out/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single .deb: ${packages[*]}"
deb=${packages[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# What the package asks the system for.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for needed in fonts-liberation2 libqt6widgets6 libzip4 libgsf-1-114; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[[ $recommends == *libreoffice-calc-nogui* ]] || fail "Recommends lacks LibreOffice: $recommends"

root=$work/root
dpkg-deb -x "$deb" "$root"
program_folder=$root/usr/lib/glyphtrawl
for file in usr/lib/glyphtrawl/glyphtrawl usr/lib/glyphtrawl/glyphtrawl-batch \
  usr/lib/glyphtrawl/glyphtrawl-spread usr/bin/glyphtrawl usr/bin/glyphtrawl-batch \
  usr/bin/glyphtrawl-spread usr/share/applications/glyphtrawl.desktop \
  usr/lib/glyphtrawl/HAND-M.CUR usr/lib/glyphtrawl/drag.ico \
  usr/share/man/man1/glyphtrawl.1.gz usr/share/man/man1/glyphtrawl-batch.1.gz \
  usr/share/man/man1/glyphtrawl-spread.1.gz \
  usr/share/bash-completion/completions/glyphtrawl-batch \
  usr/share/zsh/vendor-completions/_glyphtrawl-batch \
  usr/share/metainfo/io.github.quorvane.glyphtrawl.metainfo.xml \
  usr/share/doc/glyphtrawl/copyright usr/share/doc/glyphtrawl/changelog.Debian.gz; do
  [ -e "$root/$file" ] || fail "the package does not install /$file"
done
for program in glyphtrawl glyphtrawl-batch glyphtrawl-spread; do
  [ -L "$root/usr/bin/$program" ] && [ "$(readlink "$root/usr/bin/$program")" = "../lib/glyphtrawl/$program" ] ||
    fail "/usr/bin/$program is not a relative link into the program folder"
done
for size in 16 32 48 64 128 256; do
  icon=usr/share/icons/hicolor/${size}x$size/apps/glyphtrawl.png
  file -b "$root/$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "/$icon is not a $size by $size PNG image: $(file -b "$root/$icon" 2>&1)"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] ||
  fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version-1"
zcat "$root/usr/share/doc/glyphtrawl/changelog.Debian.gz" | head -1 | grep -qF "glyphtrawl ($version-1)" ||
  fail "the changelog does not begin with version $version-1"
grep -qx 'Exec=/usr/lib/glyphtrawl/glyphtrawl' "$root/usr/share/applications/glyphtrawl.desktop" ||
  fail "the desktop entry does not start /usr/lib/glyphtrawl/glyphtrawl: $(grep Exec "$root/usr/share/applications/glyphtrawl.desktop")"

sample="Product Catalogue.xlsx"
[ -f "$program_folder/Samples/$sample" ] || fail "the package has no sample $sample"

# The unpacked command, started through its link, and the build's own command
# on the same sample.
mkdir "$work/packaged" "$work/built"
status=0
"$root/usr/bin/glyphtrawl-batch" --rule numbers --out-dir "$work/packaged" \
  "$program_folder/Samples/$sample" >"$work/printed" 2>"$work/errors" || status=$?
[ $status -eq 0 ] || { cat "$work/errors" >&2; fail "the unpacked glyphtrawl-batch ended with status $status"; }
"$built_batch" --rule numbers --out-dir "$work/built" "$program_folder/Samples/$sample" \
  >/dev/null 2>&1 || fail "the built glyphtrawl-batch failed on the unpacked sample"

# glyphtrawl-spread, started through its link, finds the glyphtrawl-batch
# beside it (on this machine alone, ':', so no ssh is needed).
if command -v parallel >/dev/null; then
  mkdir "$work/spread"
  "$root/usr/bin/glyphtrawl-spread" --hosts : --rule numbers --out-dir "$work/spread" --quiet \
    "$program_folder/Samples/$sample" >"$work/spread-printed" 2>"$work/errors" ||
    { cat "$work/errors" >&2; fail "the unpacked glyphtrawl-spread failed"; }
  [ "$(cat "$work/spread-printed")" = "$work/spread/Product Catalogue_Extracted.xlsx" ] ||
    fail "the unpacked glyphtrawl-spread printed '$(cat "$work/spread-printed")'"
fi

expected="$work/packaged/Product Catalogue_Extracted.xlsx"
[ "$(cat "$work/printed")" = "$expected" ] ||
  fail "the unpacked glyphtrawl-batch printed '$(cat "$work/printed")', not '$expected'"
[ -f "$expected" ] || fail "the printed result $expected does not exist"

# The workbook parts (not the document properties, which hold the time of
# writing) must be those of the build's result.
entries=$(unzip -Z1 "$expected" | grep '^xl/') || fail "the result is no workbook"
[ "$entries" = "$(unzip -Z1 "$work/built/Product Catalogue_Extracted.xlsx" | grep '^xl/')" ] ||
  fail "the result holds other parts than the build's"
while read -r entry; do
  cmp -s <(unzip -p "$expected" "$entry") \
    <(unzip -p "$work/built/Product Catalogue_Extracted.xlsx" "$entry") ||
    fail "the result's $entry differs from the build's"
done <<<"$entries"
grep -q '<c r=' <(unzip -p "$expected" xl/worksheets/sheet1.xml) ||
  fail "the result's first sheet holds no extracted cell"

echo "the unpacked glyphtrawl-batch wrote $expected"

# What desktops and software centres read of the package.
desktop-file-validate "$root/usr/share/applications/glyphtrawl.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.quorvane.glyphtrawl.metainfo.xml" ||
  fail "the AppStream metadata does not validate"
# As a software centre sees the installed tree: the metadata's launchable is
# the package's desktop entry.
appstreamcli validate-tree --no-net "$root" || fail "the installed tree does not validate for AppStream"

# lintian as a Debian maintainer runs it: no error; what else it says is shown.
lintian_status=0
lintian --fail-on error --display-info "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
cat "$work/lintian"
[ $lintian_status -eq 0 ] || fail "lintian finds errors in the package (status $lintian_status)"

"$(dirname "$0")/deb_install.sh" "$deb" "$version"
