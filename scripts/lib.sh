# Shared by the scripts: build trees and the Wine environment.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEL_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"

# The kernel of some machines cannot execute 32-bit code at all, so wine32
# cannot start there; the Windows tests then run as a 64-bit build under wine64.
can_run_32bit() {
  [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

windows_run_arch() {
  if can_run_32bit; then echo i686; else echo x86_64; fi
}

configure_native() {
  cmake -S "$root" -B "$build/native" -G Ninja -DZEL_SANITIZE=ON >/dev/null
}

configure_windows() { # $1 = i686 | x86_64
  cmake -S "$root" -B "$build/$1" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$1.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
}

build_tree() { # $1 = tree name
  cmake --build "$build/$1" -j "$jobs" -- --quiet
}

# Starts a private Xvfb and records its pid in xvfb_pid, its display in ZEL_DISPLAY.
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export ZEL_DISPLAY=":$n"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

# Creates (once) and starts the shared Wine prefix for the given arch; with a
# dpi, a prefix of its own whose display reports that dpi (LogPixels).
start_wine_prefix() { # $1 = arch, $2 = dpi (optional)
  export ZEL_WINEPREFIX="$build/wineprefix-$1${2:+-dpi$2}"
  local loader=wine
  [ "$1" = x86_64 ] && loader=/usr/lib/wine/wine64
  WINEPREFIX="$ZEL_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    DISPLAY="$ZEL_DISPLAY" LC_ALL=zh_CN.GBK "$loader" wineboot -i >/dev/null 2>&1 || true
  # Without a window manager, managed windows make Wine wait ~2 s on every hide.
  WINEPREFIX="$ZEL_WINEPREFIX" WINEDEBUG=-all DISPLAY="$ZEL_DISPLAY" "$loader" reg add \
    'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  name_song_face "$1"
  if [ -n "${2:-}" ]; then
    WINEPREFIX="$ZEL_WINEPREFIX" WINEDEBUG=-all DISPLAY="$ZEL_DISPLAY" "$loader" reg add \
      'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null 2>&1 || true
    # The dpi is read when the wineserver starts.
    WINEPREFIX="$ZEL_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$ZEL_WINEPREFIX" wineserver -w >/dev/null 2>&1 || true
  fi
}

# Every Windows has the face "宋体" and finds it by that name under any code
# page. Wine has none and falls back by the code page's character set, so an
# English system would draw the texts in another font than a Chinese one. The
# test prefix gives the name to the font that the fallback takes on a Chinese
# system. (A .reg file, since the command line would pass through the code page.)
name_song_face() { # $1 = arch
  local loader=wine
  [ "$1" = x86_64 ] && loader=/usr/lib/wine/wine64
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"宋体"="WenQuanYi Zen Hei"\r\n' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$build/test-fonts.reg"
  WINEPREFIX="$ZEL_WINEPREFIX" WINEDEBUG=-all DISPLAY="$ZEL_DISPLAY" \
    "$loader" regedit /s "$build/test-fonts.reg" >/dev/null 2>&1 || true
}

stop_wine_prefix() {
  [ -n "${ZEL_WINEPREFIX:-}" ] && WINEPREFIX="$ZEL_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
}

# Wine takes its ANSI code page from the locale's name, and the character set
# of the Unix file names from glibc's locale data. Where glibc lacks the
# locale, file names fall back to ASCII; so the locale of a run on another
# system language is made here, in the build tree. Sets LOCPATH.
make_host_locale() { # $1 = language_territory, $2 = charset, e.g. en_US UTF-8
  export LOCPATH="$build/locale"
  [ -d "$LOCPATH/$1.$2" ] && return 0
  mkdir -p "$LOCPATH"
  localedef -i "$1" -f "$2" "$LOCPATH/$1.$2" >/dev/null 2>&1 || true
}
