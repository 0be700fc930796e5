#!/usr/bin/env bash
# Installs a Debian package of glyphtrawl with apt, as a user would, uses what
# it installed (the batch command on a workbook, --version, the manual pages,
# bash completion), removes it again with apt and checks that none of its
# files is left. Needs root: elsewhere it says so in one line and does nothing.
# An installed glyphtrawl (from an earlier run) is replaced, and removed at the end.
#   deb_install.sh PACKAGE VERSION
set -euo pipefail

deb=$(realpath "$1")
version=$2

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "SKIPPED installing the package: that needs root and apt-get"
  exit 0
fi

work=$(mktemp -d)
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# One apt at a time on this machine; apt waits for dpkg's own lock too.
apt_get() {
  flock /tmp/apt.lock env DEBIAN_FRONTEND=noninteractive \
    apt-get -y -q -o DPkg::Lock::Timeout=600 "$@" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get $* did not succeed"; }
}
installed() {
  dpkg-query -W -f='${Status}' glyphtrawl 2>/dev/null | grep -q 'install ok installed'
}
removed=false
cleanup() {
  $removed || ! installed || apt_get remove glyphtrawl || true
  rm -rf "$work"
}
trap cleanup EXIT

if installed; then
  echo "glyphtrawl $(dpkg-query -W -f='${Version}' glyphtrawl) was installed: it is replaced, and removed at the end"
fi
# Recommends (LibreOffice) would have apt go to the network; every dependency
# must be there without it.
apt_get install --reinstall --no-install-recommends "$deb"
installed || fail "apt-get did not install glyphtrawl"
[ "$(dpkg-query -W -f='${Version}' glyphtrawl)" = "$version-1" ] ||
  fail "the installed version is $(dpkg-query -W -f='${Version}' glyphtrawl), not $version-1"
mapfile -t package_files < <(dpkg -L glyphtrawl)
echo "installed: ${#package_files[@]} paths"

# The commands in /usr/bin (not one that an earlier `cmake --install` may have
# put in /usr/local/bin).
for program in glyphtrawl glyphtrawl-batch; do
  printed=$("/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$printed" = "$program $version" ] || fail "$program --version printed '$printed'"
  page=$(man -w "$program") || fail "man finds no page for $program"
  [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program gives $page"
  man -P cat "$program" 2>/dev/null | grep -q "$program" || fail "man $program shows nothing"
done

sample="/usr/lib/glyphtrawl/Samples/Product Catalogue.xlsx"
mkdir "$work/results"
(cd "$work" && /usr/bin/glyphtrawl-batch --rule numbers --out-dir results "$sample" >printed 2>errors) ||
  { cat "$work/errors" >&2; fail "the installed glyphtrawl-batch failed on $sample"; }
[ -s "$work/results/Product Catalogue_Extracted.xlsx" ] ||
  fail "the installed glyphtrawl-batch wrote no result: $(cat "$work/printed")"

# bash-completion loads the installed completion on first use, as in a shell.
completed=$(bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion glyphtrawl-batch
  function=$(complete -p glyphtrawl-batch | sed -E "s/.*-F ([^ ]+) .*/\1/")
  for line in "glyphtrawl-batch --ru" "glyphtrawl-batch --rule al"; do
    read -ra COMP_WORDS <<<"$line"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    "$function" glyphtrawl-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    echo "${COMPREPLY[*]}"
  done' 2>&1) || fail "bash could not complete glyphtrawl-batch: $completed"
[ "$completed" = $'--rule\nalphabet alphanumeric' ] ||
  fail "bash completes '--ru' and '--rule al' as: $completed"
# zsh looks for completion functions in its vendor folder.
zsh -fc 'print -l $fpath' | grep -qx /usr/share/zsh/vendor-completions ||
  fail "zsh does not look in /usr/share/zsh/vendor-completions"
[ -f /usr/share/zsh/vendor-completions/_glyphtrawl-batch ] || fail "no zsh completion installed"

apt_get remove glyphtrawl
removed=true
! installed || fail "apt-get remove left glyphtrawl installed"
# Every file of the package is gone; a folder stays only when another package
# has it too.
left=()
for path in "${package_files[@]}"; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  left+=("$path")
done
[ ${#left[@]} -eq 0 ] || fail "apt-get remove left: ${left[*]}"
echo "installed with apt, used (batch job, --version, man, completion) and removed without a trace"
