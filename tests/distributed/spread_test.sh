#!/usr/bin/env bash
# One job spread over three hosts: two ssh hosts on the loopback addresses
# 127.0.0.2 and 127.0.0.3, served by a private sshd of this test's own (its own
# port, throwaway keys and configuration in a temporary folder), and this
# machine (':'). Some 300 small CSV workbooks in nested folders, with spaces,
# quotes and a line break in their names and every name in ten folders; each
# result is checked cell by cell.
#   spread_test.sh PROGRAM_DIR CASE
# CASE: beside         glyphtrawl-spread and README's parallel recipe with
#                      --beside; every host works on lists of any length; a
#                      failing share and an unreachable host end in status 1
#       own-folders    --out-dir, each host with a folder of its own
#       shared-folder  --out-dir, one folder shared by all hosts
# Exit status 77: sshd cannot run here (the test is skipped).
set -euo pipefail

programs=$(realpath -- "$1")
case=$2
spread=$programs/glyphtrawl-spread
batch=$programs/glyphtrawl-batch
hosts=127.0.0.2,127.0.0.3,:

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

for tool in ssh ssh-keygen parallel perl; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done
sshd=$(PATH=$PATH:/usr/sbin:/sbin command -v sshd) || skip "sshd is not installed (scripts/setup installs openssh-server)"

work=$(mktemp -d /tmp/glyphtrawl-spread-test.XXXXXX)
sshd_pid=""
stop_sshd() {
  if [ -n "$sshd_pid" ]; then
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=""
  fi
}
trap 'stop_sshd; [ -n "${KEEP_WORK-}" ] || rm -rf "$work"' EXIT

# --- The private sshd --------------------------------------------------------

ssh-keygen -q -t ed25519 -N '' -C glyphtrawl-test-host -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -C glyphtrawl-test-client -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
user=$(id -un)

# sshd started as root keeps its unprivileged part in /run/sshd, which the
# openssh-server service makes at boot; a container that never ran it lacks it.
if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then
  mkdir -m 0755 /run/sshd 2>/dev/null || skip "sshd needs /run/sshd, which cannot be made here"
fi

write_configs() {
  local port=$1
  cat >"$work/sshd_config" <<EOF
ListenAddress 127.0.0.2:$port
ListenAddress 127.0.0.3:$port
HostKey $work/host_key
PidFile none
AuthorizedKeysFile $work/authorized_keys
AllowUsers $user
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
AllowTcpForwarding no
AllowAgentForwarding no
X11Forwarding no
PermitTunnel no
PrintMotd no
MaxStartups 30
LogLevel ERROR
EOF
  cat >"$work/ssh_config" <<EOF
Host 127.0.0.2 127.0.0.3
  Port $port
  User $user
  IdentityFile $work/client_key
  IdentitiesOnly yes
  IdentityAgent none
  UserKnownHostsFile $work/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  ConnectTimeout 10
  LogLevel ERROR
Host *
  ConnectTimeout 10
  BatchMode yes
EOF
  for address in 127.0.0.2 127.0.0.3; do
    echo "[$address]:$port $(cat "$work/host_key.pub")"
  done >"$work/known_hosts"
}

# A port that no other program holds: sshd is tried on a few random ones.
ssh_cmd="ssh -F $work/ssh_config"
started=false
for _ in 1 2 3 4 5; do
  port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
  write_configs "$port"
  "$sshd" -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
  sshd_pid=$!
  for _ in $(seq 1 50); do
    if ! kill -0 "$sshd_pid" 2>/dev/null; then break; fi
    if $ssh_cmd 127.0.0.2 true 2>/dev/null && $ssh_cmd 127.0.0.3 true 2>/dev/null; then
      started=true
      break
    fi
    sleep 0.2
  done
  $started && break
  if kill -0 "$sshd_pid" 2>/dev/null; then
    stop_sshd
    cat "$work/sshd.log" >&2
    fail "sshd runs on port $port, but no login through it succeeds within 10 s"
  fi
  wait "$sshd_pid" 2>/dev/null || true
  sshd_pid=""
  grep -q 'Address already in use\|Cannot bind' "$work/sshd.log" ||
    skip "sshd cannot run here: $(head -n 1 "$work/sshd.log")"
done
$started || skip "sshd found no free port in five tries: $(head -n 1 "$work/sshd.log")"
echo "private sshd (process $sshd_pid) on 127.0.0.2:$port and 127.0.0.3:$port"

# --- The workbooks -----------------------------------------------------------

# Workbook number ID: four rows of three texts; the first names the workbook,
# so that a result in a shared folder tells whose it is. Its numbers-rule
# result keeps each text's digits.
workbook_text() {
  local id=$1 row
  printf 'k%sz,n%sm,w0%sv\n' "$id" "$id" "$id"
  for row in 2 3 4; do printf 'a%sb1c%s,x%sy2,p%sq3r%s\n' "$row" "$id" "$row" "$row" "$id"; done
}
result_text() {
  local id=$1 row
  printf '%s,%s,0%s\n' "$id" "$id" "$id"
  for row in 2 3 4; do printf '%s1%s,%s2,%s3%s\n' "$row" "$id" "$row" "$row" "$id"; done
}

data=$work/data
folders=(
  "north" "north/branch 'a'" "north/branch \"b\"" "south side" "south side/2024/q 1"
  "south side/2024/q 2" "east/it's here" "west" "west/a  b" "west/deep/er/still"
)
names=("Book.csv" "it's \"quoted\".csv" "two  spaces.csv")
for k in $(seq 1 27); do names+=("sheet $k.csv"); done
inputs=()
for folder in "${folders[@]}"; do
  mkdir -p "$data/$folder"
  for name in "${names[@]}"; do inputs+=("$data/$folder/$name"); done
done
inputs+=("$data/north/line
break.csv")
declare -A id_of
id=0
for input in "${inputs[@]}"; do
  id=$((id + 1))
  id_of[$input]=$id
  workbook_text "$id" >"$input"
done
echo "${#inputs[@]} workbooks in ${#folders[@]} folders"

# --- Checks ------------------------------------------------------------------

# Compares a result with what workbook ID gives, cell by cell; prints the first
# cell that differs.
check_cells() {
  local result=$1 id=$2
  [ -f "$result" ] || fail "no result $result"
  awk -F, -v result="$result" '
    NR == FNR { sub(/\r$/, ""); want[FNR] = $0; rows = FNR; next }
    { sub(/\r$/, ""); got[FNR] = $0; if (FNR > rows) rows = FNR }
    END {
      for (r = 1; r <= rows; r++) {
        nw = split(want[r], w, ","); ng = split(got[r], g, ",")
        n = nw > ng ? nw : ng
        for (c = 1; c <= n; c++) if (w[c] != g[c]) {
          printf "FAILED: %s: cell R%dC%d holds \"%s\", not \"%s\"\n", result, r, c, g[c], w[c] > "/dev/stderr"
          exit 1
        }
      }
    }' <(result_text "$id") "$result" || exit 1
}

# Every input's result beside it, and no other new file.
check_beside() {
  local input
  for input in "${inputs[@]}"; do check_cells "${input%.csv}_Extracted.csv" "${id_of[$input]}"; done
  local count
  count=$(find "$data" -type f -printf x | wc -c)
  [ "$count" -eq $((2 * ${#inputs[@]})) ] ||
    fail "$count files in the data folder, not the ${#inputs[@]} inputs and as many results"
}

# Every input's result, once, among the results in the folders given.
check_collected() {
  local -A seen=()
  local result first id count=0
  while IFS= read -r -d '' result; do
    count=$((count + 1))
    first=$(head -n 1 "$result")
    id=${first%%,*}
    [[ $id =~ ^[0-9]+$ ]] || fail "$result is no result of these workbooks"
    [ -z "${seen[$id]-}" ] || fail "$result and ${seen[$id]} are both results of workbook $id"
    seen[$id]=$result
    check_cells "$result" "$id"
  done < <(find "$@" -type f -print0)
  [ "$count" -eq "${#inputs[@]}" ] ||
    fail "$count results for ${#inputs[@]} workbooks: results were lost or replaced one another"
}

# The hosts of a run, from parallel's job log: each host's shares, and every
# share's exit status 0.
check_hosts() {
  local joblog=$1 want=$2
  local got
  got=$(awk -F'\t' 'NR > 1 { print $2 }' "$joblog" | LC_ALL=C sort | uniq -c | awk '{ print $2 "x" $1 }' |
    paste -sd' ')
  [ "$got" = "$want" ] || fail "the shares went to hosts '$got', not '$want' (job log: $(cat "$joblog"))"
  awk -F'\t' 'NR > 1 && $7 != 0 { exit 1 }' "$joblog" || fail "a share failed: $(cat "$joblog")"
}
every_host_once="127.0.0.2x1 127.0.0.3x1 :x1"

remove_results() { find "$data" -name '*_Extracted.csv' -delete; }

# A run that ended with status 0 and, being --quiet, wrote nothing on standard
# error: no progress line, no warning.
check_quiet_success() {
  local what=$1 status=$2
  [ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "$what ended with status $status"; }
  [ ! -s "$work/err" ] || fail "$what wrote to standard error: $(cat "$work/err")"
}

# Every result beside its workbook, from one share on each host.
check_beside_run() {
  local what=$1 joblog=$2
  check_beside
  check_hosts "$joblog" "$every_host_once"
  echo "$what: ${#inputs[@]} results beside their workbooks, one share on each host"
  remove_results
}

# --- The cases ---------------------------------------------------------------

spread_beside() {
  # Half the folders as paths, the rest named on standard input, NUL-separated.
  local status=0
  find "$data/south side" "$data/east" "$data/west" -type f -print0 |
    "$spread" --hosts "$hosts" --ssh "$ssh_cmd" --joblog "$work/spread.log" --rule numbers \
      --beside --quiet --files-from - -0 "$data/north" >"$work/out" 2>"$work/err" || status=$?
  check_quiet_success glyphtrawl-spread "$status"
  check_beside_run glyphtrawl-spread "$work/spread.log"
}

# README's recipe, as it stands there, with this test's hosts and ssh.
readme_recipe() {
  local status=0
  (
    cd "$work"
    find "$data" -name '*.csv' -print0 >list
    files=$(tr -cd '\0' <list | wc -c)
    # shellcheck disable=SC2094 # stat only reads the list's size
    parallel --pipe --recend '\0' -N $(((files + 2) / 3)) --block "$(stat -c %s list)" \
      -j1 --sshlogin "$hosts" --ssh "$ssh_cmd" --joblog recipe.log -q \
      "$batch" --rule numbers --beside --quiet --files-from - -0 <list
  ) >"$work/out" 2>"$work/err" || status=$?
  check_quiet_success "the README recipe" "$status"
  check_beside_run "README recipe" "$work/recipe.log"
}

# Lists of a few files: every host works while there are files enough.
short_lists() {
  local files status
  for files in 2 3 4 5 7; do
    rm -rf "$work/short"
    mkdir -p "$work/short/in"
    for id in $(seq 1 "$files"); do workbook_text "$id" >"$work/short/in/book $id.csv"; done
    status=0
    "$spread" --hosts "$hosts" --ssh "$ssh_cmd" --joblog "$work/short/log" --rule numbers \
      --out-dir "$work/short" --quiet "$work/short/in" >/dev/null 2>"$work/err" || status=$?
    check_quiet_success "glyphtrawl-spread over $files files" "$status"
    for id in $(seq 1 "$files"); do check_cells "$work/short/book ${id}_Extracted.csv" "$id"; done
    if [ "$files" -lt 3 ]; then
      [ "$(($(wc -l <"$work/short/log") - 1))" -eq "$files" ] ||
        fail "$files files made other than $files shares: $(cat "$work/short/log")"
    else
      check_hosts "$work/short/log" "$every_host_once"
    fi
  done
  echo "lists of 2, 3, 4, 5 and 7 files: a share on each host while there are files enough"
}

failing_shares() {
  rm -rf "$work/mixed"
  mkdir -p "$work/mixed/in"
  for id in 1 2 3 4 5; do workbook_text "$id" >"$work/mixed/in/book $id.csv"; done
  printf 'PK\003\004 not a workbook' >"$work/mixed/in/broken.xlsx"
  local status=0
  "$spread" --hosts "$hosts" --ssh "$ssh_cmd" --rule numbers --out-dir "$work/mixed" --quiet \
    "$work/mixed/in" >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "a share with a broken workbook: status $status, not 1"
  grep -q "broken.xlsx" "$work/err" || fail "the broken workbook is not named: $(cat "$work/err")"
  for id in 1 2 3 4 5; do check_cells "$work/mixed/book ${id}_Extracted.csv" "$id"; done

  # 127.0.0.4 is on the loopback too, where nothing listens.
  status=0
  "$spread" --hosts 127.0.0.2,127.0.0.4 --ssh "$ssh_cmd" --rule numbers --beside --quiet \
    "$work/mixed/in/book 1.csv" "$work/mixed/in/book 2.csv" >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "a host that cannot be reached: status $status, not 1"
  grep -q "1 of the shares failed" "$work/err" || fail "no share is said to have failed: $(cat "$work/err")"

  status=0
  "$spread" --hosts "$hosts" --ssh "$ssh_cmd" --rule numbers --out-dir "$work/missing" \
    "$work/mixed/in" >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "a missing output folder: status $status, not 1"
  grep -q "the output folder '$work/missing' does not exist" "$work/err" ||
    fail "the missing output folder is not named: $(cat "$work/err")"
  echo "a broken workbook, a host that cannot be reached and a missing folder: status 1, named"
}

# Options that cannot work end the command before any host is asked.
usage_errors() {
  local arguments status
  local -a cases=(
    "--rule numbers --beside"
    "--hosts $hosts --rule numbers --beside --combined"
    "--hosts 2/127.0.0.2,: --rule numbers --beside"
    "--hosts $hosts --beside"
    "--hosts $hosts --rule first --beside"
  )
  for arguments in "${cases[@]}"; do
    rm -f "$work/usage.log"
    status=0
    # shellcheck disable=SC2086 # the words of each case
    "$spread" $arguments --ssh "$ssh_cmd" --joblog "$work/usage.log" "$data/west" \
      >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "glyphtrawl-spread $arguments: status $status, not 2"
    grep -q "^usage: glyph" "$work/err" || fail "glyphtrawl-spread $arguments: no usage shown"
    [ ! -e "$work/usage.log" ] || fail "glyphtrawl-spread $arguments started shares"
  done
  [ -z "$(find "$data" -name '*_Extracted.csv')" ] || fail "a usage error saved results"
  echo "usage errors: status 2 before any host is asked"
}

# Each host with an output folder of its own at the same path: here the three
# hosts are one machine, so each share's glyphtrawl-batch is given its host's
# folder by a wrapper that tells the hosts apart by the address ssh reached.
own_folders() {
  cat >"$work/batch-on-host" <<EOF
#!/usr/bin/env bash
case \${SSH_CONNECTION-} in
  *" 127.0.0.2 "*) host=host-2 ;;
  *" 127.0.0.3 "*) host=host-3 ;;
  *) host=local ;;
esac
arguments=()
while [ \$# -gt 0 ]; do
  if [ "\$1" = --out-dir ]; then arguments+=("\$1" "\$2/\$host"); shift 2; continue; fi
  arguments+=("\$1")
  shift
done
exec "$batch" "\${arguments[@]}"
EOF
  chmod +x "$work/batch-on-host"
  mkdir -p "$work/results/host-2" "$work/results/host-3" "$work/results/local"
  local status=0
  "$spread" --hosts "$hosts" --ssh "$ssh_cmd" --joblog "$work/own.log" --batch "$work/batch-on-host" \
    --rule numbers --out-dir "$work/results" --quiet "$data" >/dev/null 2>"$work/err" || status=$?
  check_quiet_success glyphtrawl-spread "$status"
  check_hosts "$work/own.log" "$every_host_once"
  local folder
  for folder in host-2 host-3 local; do
    [ -n "$(ls -A "$work/results/$folder")" ] || fail "the folder of $folder holds no result"
  done
  check_collected "$work/results"
  echo "a folder of each host's own: ${#inputs[@]} results, none lost"
}

# One output folder for all hosts, its name with a space and a quote: the
# hosts' runs all take the same result names at the same time.
shared_folder() {
  local shared="$work/shared results 'all'"
  mkdir -p "$shared"
  local status=0
  "$spread" --hosts "$hosts" --ssh "$ssh_cmd" --joblog "$work/shared.log" --rule numbers \
    --out-dir "$shared" --quiet "$data" >"$work/out" 2>"$work/err" || status=$?
  check_quiet_success glyphtrawl-spread "$status"
  check_hosts "$work/shared.log" "$every_host_once"
  check_collected "$shared"
  [ "$(tr -cd '\n' <"$work/out" | wc -c)" -eq $((${#inputs[@]} + 1)) ] ||
    fail "$(wc -l <"$work/out") result lines printed for ${#inputs[@]} results"
  echo "one shared folder: ${#inputs[@]} results, none lost"
}

case $case in
  beside)
    spread_beside
    readme_recipe
    short_lists
    failing_shares
    usage_errors
    ;;
  own-folders) own_folders ;;
  shared-folder) shared_folder ;;
  *) fail "unknown case $case" ;;
esac
stop_sshd
