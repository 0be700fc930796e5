# bash completion of glyphtrawl-batch: its options, the rule names and numbers
# after --rule, folders after --out-dir, files and folders after --files-from
# and for the paths. bash-completion loads it from its completions folder.
# The options and rules are those of `glyphtrawl-batch --help` (tests/dist
# checks both ways).

_glyphtrawl_batch() {
  local cur prev words cword
  _init_completion || return

  local options='--rule --param --combined --out-dir --beside --ext --trash --jobs
    --files-from -0 --quiet --list-files -h --help --version'
  local rules='0 1 2 3 4 5 6 7 8 9 10 alphabet numbers alphanumeric non-alphanumeric
    characters after-text before-text first last from-position to-position'

  # After "--" every word is a path.
  local i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _filedir
      return
    fi
  done

  case $prev in
    --rule)
      mapfile -t COMPREPLY < <(compgen -W "$rules" -- "$cur")
      return
      ;;
    --out-dir)
      _filedir -d
      return
      ;;
    --files-from)
      _filedir
      return
      ;;
    --param | --ext | --jobs)
      # A value of the user's own.
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  _filedir
} &&
  complete -F _glyphtrawl_batch glyphtrawl-batch
