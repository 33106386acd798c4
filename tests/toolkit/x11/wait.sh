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
      # The screen as the wait left it, beside the check's own grabs.
      [[ -n "${out:-}" ]] && import -window root "$out/timed-out.png" 2>/dev/null &&
        echo "$x11_name: the screen at the end of the wait is kept at $out/timed-out.png" >&2
      exit 1
    fi
    sleep 0.02
  done
}

# wait_while <what> <command...>: the same for a command that must stop succeeding.
x11_not() { ! "$@"; }
wait_while() {
  local what=$1
  shift
  wait_until "$what" x11_not "$@"
}

x11_alive() { kill -0 "$1" 2>/dev/null; }

# wait_ended <pid> <what>: waits for the process to end (its status is left to the caller's wait).
wait_ended() { wait_while "$2" x11_alive "$1"; }

# x11_search <xdotool search arguments>: prints the windows found, one a line. A window that goes while the
# search walks the tree (a menu closing, a progress window) ends xdotool with an X error: the search is made
# again then, so that a vanished window never reads as "none found" or ends a check.
x11_search() {
  local out _
  for _ in $(seq 1 50); do
    out=$(xdotool search "$@" 2>&1 || true)
    if [[ "$out" != *"X Error"* ]]; then
      grep -E '^[0-9]+$' <<<"$out" || true
      return 0
    fi
    sleep 0.02
  done
  echo "$x11_name: xdotool search $* failed 50 times: $out" >&2
  return 1
}

# x11_corner <window>: the window's client corner and size from xwininfo, also inside a window manager's frame
# (xdotool counts the frame's offset once more there). Sets WX, WY, WW, WH; fails when the window is gone.
x11_corner() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  WX=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  WY=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WW=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  WH=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}

# x11_visible_window <pid or ""> <name pattern>: prints the first visible window of the pattern (of the
# process, when given); fails while there is none.
x11_visible_window() {
  local id
  if [[ -n "$1" ]]; then
    id=$(x11_search --all --onlyvisible --pid "$1" --name "$2" | head -n 1)
  else
    id=$(x11_search --onlyvisible --name "$2" | head -n 1)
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

# x11_is_tool_window <window>: a floating tool window (the program's palettes, which show beside the main
# window all the time), not a dialog.
x11_is_tool_window() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_UTILITY; }

# wait_other_window <pid> <window>: waits for a visible window of the process other than the given one and
# its tool windows (a dialog over the main window). Sets x11_window.
x11_other_or_end() {
  local w
  for w in $(x11_search --onlyvisible --pid "$1"); do
    [[ "$w" != "$2" ]] && ! x11_is_tool_window "$w" && { x11_window=$w; return 0; }
  done
  x11_alive "$1" || { echo "$x11_name: the program ended while a window was awaited" >&2; exit 1; }
  return 1
}
wait_other_window() { wait_until "a second window of process $1" x11_other_or_end "$1" "$2"; }

# wait_unmapped <window>: waits for the window to leave the screen (a dialog closed).
x11_is_visible() { x11_search --onlyvisible --name "" | grep -qx "$1"; }
wait_unmapped() { wait_while "window $1 to close" x11_is_visible "$1"; }

# The visible windows on the display, one a line; wait_new_window waits for one that is not in such a list
# (a menu that drops down).
x11_visible_list() { x11_search --onlyvisible --name '' | sort; }
x11_has_new() { [[ -n "$(comm -13 <(echo "$1") <(x11_visible_list))" ]]; }
wait_new_window() { wait_until "${2:-a window to drop down}" x11_has_new "$1"; }

# x11_quit <pid> <window>: closes the window the way a user does, File then Quit from the keyboard, and
# expects the process to end with 0. Alt+F typed while the window is still settling (a document opening,
# the focus moving into it) can be lost: when the menu has not dropped down after a while, Escape and Alt+F
# again, ever more slowly, within the one limit.
x11_quit() {
  local shown code=0 start=$SECONDS sent pause=2 tries=1
  wait_focus "$2"
  shown=$(x11_visible_list)
  xdotool key alt+f
  sent=$SECONDS
  until x11_has_new "$shown"; do
    if ((SECONDS - start >= x11_wait_limit)); then
      echo "$x11_name: waited $((SECONDS - start)) s for the File menu to drop down (Alt+F typed $tries times)" >&2
      exit 1
    fi
    if ((SECONDS - sent >= pause)); then
      xdotool key Escape
      wait_focus "$2"
      xdotool key alt+f
      sent=$SECONDS
      pause=$((pause * 2))
      ((++tries))
    fi
    sleep 0.02
  done
  ((tries == 1)) || echo "$x11_name: the File menu dropped down at the ${tries}th Alt+F"
  xdotool key q
  wait_ended "$1" "the window to close from its File menu"
  wait "$1" || code=$?
  [[ $code -eq 0 ]] || { echo "$x11_name: the program ended with $code" >&2; exit 1; }
}
