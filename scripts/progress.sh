# Sourced by the commands: runs a long step with its whole output in a log, and shows how it goes.
#
#   step LABEL LOG COMMAND...   runs COMMAND, appending everything it prints to LOG. On a terminal one
#                               line keeps changing: LABEL, the step count ("[312/974]" of the build,
#                               "12/2712" of ctest) and what is being done now; elsewhere (CI, a pipe)
#                               plain lines: LABEL, then one line at every tenth of the steps, and apt's
#                               "Setting up" lines. Returns COMMAND's exit code; the log stays.

if [ -t 1 ]; then progress_tty=1; else progress_tty=0; fi

progress_show() {
  local label=$1 line done total tenth shown=-1 width
  width=$(tput cols 2>/dev/null || echo 100)
  while IFS= read -r line; do
    line=${line//$'\r'/}
    done="" total=""
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\ (.*)$ ]]; then
      done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]} line=${BASH_REMATCH[3]}
    elif [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test\ +#[0-9]+:\ (.*)$ ]]; then
      done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]} line=${BASH_REMATCH[3]}
    fi
    if [ "$progress_tty" = 1 ]; then
      local text="$label"
      [ -n "$done" ] && text+=" [$done/$total]"
      text+=" $line"
      printf '\r\033[K%s' "${text:0:$((width - 1))}"
    elif [ -n "$done" ] && [ "$total" -gt 0 ]; then
      tenth=$((done * 10 / total))
      if [ "$tenth" != "$shown" ]; then
        shown=$tenth
        echo "$label: $done/$total"
      fi
    elif [[ $line == "Setting up "* ]]; then
      echo "$label: $line"
    fi
  done
  [ "$progress_tty" = 1 ] && printf '\r\033[K'
  return 0
}

step() {
  local label=$1 log=$2
  shift 2
  [ "$progress_tty" = 1 ] || echo "$label ..."
  # The command's status, not the display's, is the step's.
  set +e
  "$@" 2>&1 | tee -a "$log" | progress_show "$label"
  local status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 0 ] && echo "$label: done"
  return "$status"
}
