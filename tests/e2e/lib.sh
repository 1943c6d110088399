# Small tmux driver for end-to-end scenarios against the real program.
# Source it, then: tz_start; tz_send ...; tz_wait_for TEXT; tz_finish.
# Every wait polls the screen until a deadline, so a loaded machine only makes
# a scenario slower, never flaky.

TZ_RUN=0
TZ_SOCK="tezgah-e2e-$$-0"
TZ_SESSION="e2e"
TZ_DEADLINE="${TZ_DEADLINE:-60}"
TZ_WORK="$(mktemp -d)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tz_tmux() { tmux -L "$TZ_SOCK" -f /dev/null "$@"; }

# Starts a clean shell in an 80x25 terminal, in the scratch directory.
tz_start() {
  local cols="${1:-80}" rows="${2:-25}"
  TZ_RUN=$((TZ_RUN + 1))
  TZ_SOCK="tezgah-e2e-$$-$TZ_RUN"  # a fresh server for every session
  tz_tmux new-session -d -s "$TZ_SESSION" -x "$cols" -y "$rows" \
    "cd '$TZ_WORK' && env -i PATH='$PATH' HOME='$TZ_WORK' TERM=tmux-256color LANG=C.UTF-8 PS1='\$ ' bash --norc --noprofile"
  tz_tmux set-option -g default-terminal tmux-256color >/dev/null
  tz_wait_for '$'
}

tz_screen() { tz_tmux capture-pane -p -t "$TZ_SESSION" 2>/dev/null; }

# Sends tmux key names or literal text (tz_send -l 'text').
tz_send() { tz_tmux send-keys -t "$TZ_SESSION" "$@"; }

# Waits until the screen contains TEXT (fixed string); fails with the screen.
tz_wait_for() {
  local text="$1" limit="${2:-$TZ_DEADLINE}" start=$SECONDS
  while (( SECONDS - start < limit )); do
    if tz_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $text" >&2
  tz_screen >&2
  return 1
}

# Waits until the screen no longer contains TEXT.
tz_wait_gone() {
  local text="$1" limit="${2:-$TZ_DEADLINE}" start=$SECONDS
  while (( SECONDS - start < limit )); do
    if ! tz_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for removal of: $text" >&2
  tz_screen >&2
  return 1
}

# Ends the terminal session (the scratch directory stays until the script ends).
tz_finish() { tz_tmux kill-server 2>/dev/null; }
trap 'tz_finish; rm -rf "$TZ_WORK"' EXIT

tz_fail() {
  echo "FAIL: $*" >&2
  tz_screen >&2
  tz_finish
  exit 1
}
