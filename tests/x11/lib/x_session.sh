# Shared by the X server tests (sourced, never run alone): a private Xvfb and the program on
# it, both ended when the test exits, whatever way it ends.
#   x_session_begin TOOL...            skip (77) without Xvfb, fail when a tool is missing;
#                                      makes $work and starts the server ($DISPLAY)
#   x_session_start_program CAPTION PROGRAM ARG...
#                                      starts the program with settings of its own and waits
#                                      for a window captioned CAPTION (a regular expression);
#                                      the window's id is left in $work/window

x_session_begin() {
  if ! command -v Xvfb > /dev/null; then
    echo "SKIP: Xvfb is not installed (package xvfb)"
    exit 77
  fi
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (run tools/setup.sh)"; exit 1; }
  done

  work=$(mktemp -d)
  xvfb_pid=
  app_pid=
  trap x_session_end EXIT

  # The server picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
}

x_session_end() {
  [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}

x_session_start_program() {
  local caption=$1
  shift
  # The program's settings go to a folder of the test's own.
  mkdir -p "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    "$@" > "$work/app.log" 2>&1 &
  app_pid=$!
  if ! timeout 30 xdotool search --sync --onlyvisible --name "$caption" > "$work/window"; then
    echo "FAIL: no window captioned '$caption' appeared"
    cat "$work/app.log"
    exit 1
  fi
}
