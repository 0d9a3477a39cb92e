# Sourced first by every script that stops at its first failure: such a
# script never ends silently, but says in one line which command failed, with
# its status, script and line. A step that writes a log names it in its own
# message before it fails.
set -eEuo pipefail
loud_failure() {
  local status=$1 command=$2 where=$3
  # Only the script's own shell speaks: a subshell's failure is told once, by
  # the command that ran it.
  ((BASH_SUBSHELL == 0)) || return 0
  echo "${0##*/}: failed (status $status) at $where: $command" >&2
}
trap 'loud_failure $? "$BASH_COMMAND" "${BASH_SOURCE[0]##*/}:$LINENO"' ERR
