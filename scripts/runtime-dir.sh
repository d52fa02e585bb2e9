# Sourced by the scripts: gives Qt a private runtime folder when the session has none
# (no login session, a container, CI), so it neither warns nor falls back to a shared one.
# The folder is fixed per user, so a second start still finds the running program.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/zarvel-runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  # Only a folder of our own that nobody else can enter will do.
  if [ ! -O "$XDG_RUNTIME_DIR" ] || [ "$(stat -c %a "$XDG_RUNTIME_DIR")" != "700" ]; then
    echo "$XDG_RUNTIME_DIR is not a private folder of $(id -un); set XDG_RUNTIME_DIR to one." >&2
    exit 1
  fi
  export XDG_RUNTIME_DIR
fi
