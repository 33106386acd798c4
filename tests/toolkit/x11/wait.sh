# Waiting for what a check on a real X server needs, sourced by the check scripts. Every wait polls for its
# event up to one limit generous for a loaded machine (a whole program may take minutes to start there), and
# a wait that runs out says what it waited for and how long. PIMOLA_X11_WAIT sets the limit in seconds.
#   source wait.sh; x11_name=<the check's name>
x11_wait_limit=${PIMOLA_X11_WAIT:-300}
x11_name=${x11_name:-x11-check}

# wait_until <what> <command...>: runs the command every 20 ms until it succeeds; ends the check when the
# limit runs out first.
wait_until() {
  local what=$1 start=$SECONDS
  shift
  until "$@"; do
    if ((SECONDS - start >= x11_wait_limit)); then
      echo "$x11_name: waited $((SECONDS - start)) s for $what" >&2
      exit 1
    fi
    sleep 0.02
  done
}

# wait_while <what> <command...>: the same for a command that must stop succeeding.
wait_while() {
  local what=$1 start=$SECONDS
  shift
  while "$@"; do
    if ((SECONDS - start >= x11_wait_limit)); then
      echo "$x11_name: waited $((SECONDS - start)) s for $what" >&2
      exit 1
    fi
    sleep 0.02
  done
}

x11_alive() { kill -0 "$1" 2>/dev/null; }

# wait_ended <pid> <what>: waits for the process to end (its status is left to the caller's wait).
wait_ended() { wait_while "$2" x11_alive "$1"; }

# x11_visible_window <pid or ""> <name pattern>: prints the first visible window of the pattern (of the
# process, when given); fails while there is none.
x11_visible_window() {
  local id
  if [[ -n "$1" ]]; then
    id=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1 || true)
  else
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1 || true)
  fi
  [[ -n "$id" ]] && echo "$id"
}

# wait_window <pid> <name pattern> [any]: waits for a visible window of the pattern (of any process with
# "any"), and ends the check at once when the process ended first, with its stderr from $work/stderr when
# there is one. Sets x11_window.
x11_window=
x11_window_or_end() {
  x11_window=$(x11_visible_window "$3" "$2") && return 0
  if ! x11_alive "$1"; then
    echo "$x11_name: the program ended before its window showed: $(cat "${work:-/nonexistent}/stderr" 2>/dev/null)" >&2
    exit 1
  fi
  return 1
}
wait_window() {
  local pid=$1 pattern=$2 scope=$1
  [[ "${3:-}" == any ]] && scope=
  wait_until "a visible window named '$pattern' of process $pid" x11_window_or_end "$pid" "$pattern" "$scope"
}

# wait_focus <window>: waits for the window to hold the keyboard focus (after xdotool windowfocus).
x11_has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
wait_focus() {
  xdotool windowfocus "$1" 2>/dev/null || true
  wait_until "the keyboard focus on window $1" x11_has_focus "$1"
}
