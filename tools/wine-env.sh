# Sourced: a Wine prefix for the Windows tests, ready for use.
#
# The prefix is $TAVLEK_WINEPREFIX, or a folder under the system's temporary
# folder; it gets the null graphics driver (windows work without a display).
# Wine never writes desktop menu entries (winemenubuilder is off), and a crash
# ends the program instead of waiting in the debugger. The wineserver is started
# first with its output going nowhere, so that no test's pipe is held open.
export WINEPREFIX="${TAVLEK_WINEPREFIX:-${TMPDIR:-/tmp}/tavlek-wine-prefix}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d;mscoree=d;mshtml=d"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win32
export LANG="${LANG:-C.UTF-8}"
unset DISPLAY WAYLAND_DISPLAY

tavlek_wine_ready() {
  [ -f "$WINEPREFIX/.tavlek-ready" ]
}

if ! tavlek_wine_ready; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 </dev/null
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 </dev/null
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  touch "$WINEPREFIX/.tavlek-ready"
fi
wineserver -p >/dev/null 2>&1 </dev/null || true  # already running is fine

# Ends this prefix's wineserver and waits until it is gone: for whoever
# sourced this file and must leave nothing running.
tavlek_wine_stop() {
  wineserver -k >/dev/null 2>&1 </dev/null || true
  wineserver -w >/dev/null 2>&1 </dev/null || true
}
wine cmd /c exit >/dev/null 2>&1 </dev/null
