# What an interactive zsh, started in a pseudo-terminal with the completion
# functions of COMPLETION_FOLDER, makes of each LINE on one Tab in WORK_FOLDER:
# the line as completed, one a line.
#   zsh -f zsh_complete.zsh COMPLETION_FOLDER WORK_FOLDER LINE...
zmodload zsh/zpty
local folder=$1 work=$2
shift 2
zpty z 'zsh -f -i'
zpty -w z "fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D; unsetopt auto_list beep; cd ${(q)work}"
local line out
for line in "$@"; do
  # Tab completes; then Ctrl-A, "echo RE''SULT:'" in front, "'" at the end, Enter.
  zpty -n -w z "$line"$'\t\x01'"echo RE''SULT:'"$'\x05'"'"$'\n'
  zpty -r z out '*RESULT:*'$'\n' || exit 1
  out=${out##*RESULT:}
  print -r -- ${out%%$'\r'*}
done
zpty -d z
