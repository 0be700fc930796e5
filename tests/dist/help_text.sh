# Reading the option and rule lists out of the texts that users see: the
# --help output of a program and the source of a manual page. Sourced by the
# tests of this folder.

# The options of a --help text on standard input, one a line, sorted: the
# words beginning with "-" at the start of an indented line ("  -h, --help  ..."
# gives -h and --help; "  --rule RULE  ..." gives --rule).
help_options() {
  awk '/^ +-/ {
    for (i = 1; i <= NF; i++) {
      word = $i
      sub(/,$/, "", word)
      if (word !~ /^-/) break
      print word
    }
  }' | LC_ALL=C sort -u
}

# The rules of a --help text on standard input, "NUMBER NAME" one a line,
# sorted: the indented lines that begin with a number and a name.
help_rules() {
  awk '/^ +[0-9]+ +[a-z][a-z-]*( |$)/ { print $1, $2 }' | LC_ALL=C sort -u
}

# The lines that follow ".TP" in section SECTION of the manual page source
# FILE, with "\-" made "-" and the quoted texts (", ", " RULE") taken out.
man_entries() {
  awk -v section="$2" '
    /^\.SH / { current = $2 }
    current == section && previous == ".TP" { print }
    { previous = $0 }' "$1" | sed -e 's/\\-/-/g' -e 's/"[^"]*"/ /g'
}

# The options that the OPTIONS section of a manual page source describes.
man_options() {
  man_entries "$1" OPTIONS | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^-/) print $i }' |
    LC_ALL=C sort -u
}

# The rules that the RULES section of a manual page source describes, as
# "NUMBER NAME".
man_rules() {
  man_entries "$1" RULES | awk '{ print $2, $3 }' | LC_ALL=C sort -u
}

# Fails with a message when two sorted lists differ, naming what each lacks.
same_lists() {
  local what=$1 left_name=$2 left=$3 right_name=$4 right=$5
  [ "$left" = "$right" ] && return 0
  echo "FAILED: $what differ" >&2
  echo "  only in $left_name: $(LC_ALL=C comm -23 <(echo "$left") <(echo "$right") | paste -sd' ')" >&2
  echo "  only in $right_name: $(LC_ALL=C comm -13 <(echo "$left") <(echo "$right") | paste -sd' ')" >&2
  return 1
}
