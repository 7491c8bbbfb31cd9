# Shared by the scripts: build trees, 32-bit code and the Wine environment.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEL_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"

# True when 32-bit x86 code starts here: natively, or inside the namespace
# that with_32bit sets up. ZEL_FORCE_EMULATION=1 answers no where the kernel
# would run it, so that the emulated run (as on a machine whose kernel refuses
# 32-bit code) can be measured here too; inside the namespace, whose
# binfmt_misc handler comes before the kernel's own loader, it answers yes.
can_run_32bit() {
  if [ -n "${ZEL_FORCE_EMULATION:-}" ] && [ -z "${ZEL_EMULATED_32BIT:-}" ]; then
    return 1
  fi
  [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

# The system's Debian release, as its codename (bookworm).
debian_codename() {
  local file codename=""
  for file in /etc/os-release /usr/lib/os-release; do
    if [ -r "$file" ]; then
      codename="$(. "$file" && echo "${VERSION_CODENAME:-}")"
      break
    fi
  done
  if [ -z "$codename" ]; then
    echo "cannot tell this system's Debian release (no VERSION_CODENAME in os-release)" >&2
    return 1
  fi
  echo "$codename"
}

# Prints, one a line, the URIs through which the system's apt reaches the
# Debian archive: its "deb" entries for the suites CODENAME and
# CODENAME-updates with the component main, as apt itself reads them from its
# configured sources (one-line and deb822 files, disabled entries left out).
# A suite may be written as an alias (stable, stable-updates): where apt has
# fetched its release file, that file's Codename decides; where not, an alias
# of Debian's counts, since only the archive's URI is taken from the entry.
# Security and third-party repositories do not count, nor a CD, nor a
# repository whose release file, where apt has fetched one, names another
# origin than Debian. APT_OPTIONS (-o NAME=VALUE) go to apt as they are.
debian_archive_uris() { # $1 = codename, [APT_OPTIONS...]
  local codename="$1" targets origins uris
  shift
  # Tab-separated: a CD's URI holds spaces.
  targets="$(apt-get "$@" indextargets --no-release-info \
    --format $'target\t$(TARGET_OF)\t$(REPO_URI)\t$(RELEASE)\t$(COMPONENT)')" || return 1
  # Only targets whose lists apt has fetched come with their release's origin.
  origins="$(apt-get "$@" indextargets \
    --format $'origin\t$(REPO_URI)\t$(RELEASE)\t$(ORIGIN)\t$(CODENAME)')" || return 1
  uris="$(printf '%s\n%s\n' "$origins" "$targets" | awk -F '\t' -v codename="$codename" '
    BEGIN { split("oldoldstable oldstable stable testing unstable", a, " "); for (i in a) alias[a[i]] = 1 }
    $1 == "origin" && $4 != "Debian" { other[$2 " " $3] = 1 }
    $1 == "origin" && $5 != "" { named[$2 " " $3] = $5 }
    function ours(uri, suite, base) {
      if ((uri " " suite) in named) suite = named[uri " " suite]
      else { base = suite; sub(/-updates$/, "", base); if (base in alias) return 1 }
      return suite == codename || suite == codename "-updates"
    }
    $1 == "target" && $2 == "deb" && ours($3, $4) &&
      $5 == "main" && $3 !~ /^cdrom:/ && !(($3 " " $4) in other) && !seen[$3]++ { print $3 }')"
  if [ -z "$uris" ]; then
    local sources parts
    eval "$(apt-config "$@" shell sources Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
    echo "no Debian archive in apt's sources (${sources:-?}, ${parts:-?}): no \"deb\" entry" \
      "for the suite $codename or $codename-updates with the component main" >&2
    return 1
  fi
  echo "$uris"
}

# The deb822 sources of the Debian archive's backports suite, at the URIs the
# system's apt uses for the archive (see debian_archive_uris).
backports_sources() { # $1 = codename, [APT_OPTIONS...]
  local uris
  uris="$(debian_archive_uris "$@")" || return 1
  printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\n' "${uris//$'\n'/ }" "$1"
  echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
}

# Prints the path of a qemu-i386 that is fast enough for Wine, fetching it once
# into the build tree. bookworm's own qemu-user (7.2) ignores
# MAP_FIXED_NOREPLACE, and Wine then spends about a minute reserving its
# address space in every process; the backports build does not. Only the one
# static binary is taken from the package, through apt's ordinary client with
# a sources list (the backports suite at the system's own Debian archive URIs),
# lists and cache of its own: the system's apt setup is left as it is.
fetch_qemu_i386() {
  local dir="$build/cache/qemu"
  local qemu="$dir/qemu-i386"
  if [ -x "$qemu" ] && "$qemu" --version >/dev/null 2>&1; then
    echo "$qemu"
    return 0
  fi
  local work="$dir/apt" codename
  codename="$(debian_codename)" || return 1
  rm -rf "$work"
  mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial" "$work/deb"
  if ! backports_sources "$codename" >"$work/sources/backports.sources"; then
    echo "could not fetch qemu-i386: no Debian archive to take $codename-backports from" >&2
    return 1
  fi
  local apt_opts=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$work/sources"
    -o Dir::State::Lists="$work/lists"
    -o Dir::Cache="$work/cache"
    -o APT::Architectures="$(dpkg --print-architecture)"
    -o APT::Sandbox::User=root
  )
  if ! apt-get -qq "${apt_opts[@]}" update >"$work/log" 2>&1 ||
    ! (cd "$work/deb" && apt-get -qq "${apt_opts[@]}" download "qemu-user/$codename-backports") \
      >>"$work/log" 2>&1 ||
    ! dpkg-deb --fsys-tarfile "$work"/deb/qemu-user_*.deb | tar -xO ./usr/bin/qemu-i386 \
      >"$qemu.part" 2>>"$work/log"; then
    echo "could not fetch qemu-i386 from $codename-backports, with these sources:" >&2
    cat "$work/sources/backports.sources" "$work/log" >&2
    rm -f "$qemu.part"
    return 1
  fi
  chmod +x "$qemu.part"
  mv "$qemu.part" "$qemu"
  rm -rf "$work"
  echo "$qemu"
}

# Runs "$@" (a program, not a function) where 32-bit code starts. Where this
# kernel refuses it, that is a private user and mount namespace whose own
# binfmt_misc hands i386 ELF files to qemu-i386; nothing outside it changes.
# Everything started inside, Wine servers included, lives and ends there.
with_32bit() {
  if can_run_32bit; then
    "$@"
    return
  fi
  local qemu
  qemu="$(fetch_qemu_i386)" || return 1
  ZEL_QEMU_I386="$qemu" ZEL_EMULATED_32BIT=1 \
    unshare --user --map-root-user --mount --fork -- bash -c '
      magic="\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00"
      mask="\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff"
      if ! mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc ||
        ! printf "%s" ":qemu-i386:M::$magic:$mask:$ZEL_QEMU_I386:FP" \
          >/proc/sys/fs/binfmt_misc/register; then
        echo "cannot hand 32-bit programs to qemu-i386 in a private namespace" >&2
        exit 125
      fi
      exec "$@"' with_32bit "$@"
}

configure_native() {
  cmake -S "$root" -B "$build/native" -G Ninja -DZEL_SANITIZE=ON >/dev/null
}

configure_windows() { # $1 = i686 | x86_64
  # zelcal.exe's output is compared with the native tree's zelcal.
  cmake -S "$root" -B "$build/$1" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$1.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DZEL_LINUX_ZELCAL="$build/native/calendar/cli/zelcal" >/dev/null
}

build_tree() { # $1 = tree name
  cmake --build "$build/$1" -j "$jobs" -- --quiet
}

# Starts a private Xvfb and records its pid in xvfb_pid, its display in ZEL_DISPLAY.
# Starts Xvfb on a free display and exports it as ZEL_DISPLAY. Another run
# starting at the same moment may take the same number; the display is ours
# only when its lock file names our server, else the next number is tried.
start_xvfb() {
  local n=90 lock
  while [ "$n" -lt 190 ]; do
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
      n=$((n + 1))
      continue
    fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      # Xvfb writes its lock a moment after it starts; under set -e a missing
      # file must not end the caller.
      lock="$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock" || true)"
      if [ "$lock" = "$xvfb_pid" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
        export ZEL_DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    n=$((n + 1))
  done
  echo "Xvfb did not start" >&2
  return 1
}

# Runs a Wine tool (wineboot, reg, regedit) natively in the current prefix.
wine_tool() {
  WINEPREFIX="$ZEL_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    DISPLAY="$ZEL_DISPLAY" LC_ALL="${ZEL_WINE_LC_ALL:-zh_CN.GBK}" /usr/lib/wine/wine64 "$@"
}

# Creates (once) and starts the Wine prefix build/wineprefix-NAME and exports
# it as ZEL_WINEPREFIX; stop_wine_prefix ends it. The prefix is a 64-bit one:
# Wine's own services run natively in it, and it runs 32-bit and 64-bit
# programs alike.
# $2, if given, is a function run once when the prefix is new (registry
# values); the server restarts afterwards so that programs see them.
start_wine_prefix() { # $1 = name, [$2 = setup function]
  export ZEL_WINEPREFIX="$build/wineprefix-$1"
  # The marker names the setup the prefix was made with; a prefix made with
  # another is made anew.
  if [ "$(cat "$ZEL_WINEPREFIX/.zel-ready" 2>/dev/null)" != "ready ${2:-}" ]; then
    rm -rf "$ZEL_WINEPREFIX"
    wine_tool wineboot -i >/dev/null 2>&1 || true
    # Without a window manager, managed windows make Wine wait ~2 s on every hide.
    wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    # A crashed program ends at once instead of starting the debugger, which
    # under emulation never returns; its runner then reports the crash.
    local aedebug='Microsoft\Windows NT\CurrentVersion\AeDebug'
    for key in "HKLM\\Software\\$aedebug" "HKLM\\Software\\Wow6432Node\\$aedebug"; do
      wine_tool reg add "$key" /v Debugger /d "" /f >/dev/null 2>&1 || true
    done
    name_song_face
    if [ -n "${2:-}" ]; then "$2" || return 1; fi
    WINEPREFIX="$ZEL_WINEPREFIX" wineserver -w
    echo "ready ${2:-}" >"$ZEL_WINEPREFIX/.zel-ready"
  fi
  # One server and one set of Wine's services for the whole run: otherwise
  # every program starts them anew, which takes seconds under emulation. They
  # start here so that they hold no program's output open.
  WINEPREFIX="$ZEL_WINEPREFIX" wineserver -p >/dev/null 2>&1 &
  local server=$!
  # It listens once its socket exists in its working folder.
  for _ in $(seq 1 100); do
    [ -S "/proc/$server/cwd/socket" ] || ! kill -0 "$server" 2>/dev/null && break
    sleep 0.05
  done
  wine_tool wineboot >/dev/null 2>&1 || true
}

# Every Windows has the face "宋体" and finds it by that name under any code
# page. Wine has none and falls back by the code page's character set, so an
# English system would draw the texts in another font than a Chinese one. The
# test prefix gives the name to the font that the fallback takes on a Chinese
# system. (A .reg file, since the command line would pass through the code page;
# in the prefix, since prefixes may be made at the same time.)
name_song_face() {
  local reg="$ZEL_WINEPREFIX/zel-test-fonts.reg"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"宋体"="WenQuanYi Zen Hei"\r\n' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  wine_tool regedit /s "$reg" >/dev/null 2>&1 || true
}

# A prefix setup (start_wine_prefix's $2): the display reports
# $ZEL_EXPECTED_DPI dots per inch (LogPixels), read when the server starts.
set_prefix_dpi() {
  wine_tool reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$ZEL_EXPECTED_DPI" /f >/dev/null 2>&1 || true
}

stop_wine_prefix() {
  [ -n "${ZEL_WINEPREFIX:-}" ] && WINEPREFIX="$ZEL_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
}

# A private print service for a test: cupsd with its configuration, spool,
# logs and socket in the folder $1 (made anew), no TCP port, and one queue
# $2 with the PPD $3, whose jobs the service writes to the file
# print_service_output. Exports CUPS_SERVER (the socket, for lpadmin, lpstat
# and Wine's libcups alike) and records the daemon in print_service_pid;
# stop_print_service ends it. cupsd running as root starts its filters as
# another user, which a user namespace that maps root alone (with_32bit's)
# refuses; so as root it runs in a user namespace of its own as nobody, and
# needs no privilege anywhere. Says why and returns 1 when it does not start.
start_print_service() { # $1 = folder, $2 = queue name, $3 = PPD file
  local dir="$1" queue="$2" ppd="$3"
  print_service_pid=""
  print_service_tmp=""
  rm -rf "$dir"
  # A socket's path holds at most 107 bytes, a file URI no space, and the
  # service's filters take their temporary folder unquoted: a folder whose
  # path does not suit them gets a private one in the system's.
  if [ "${#dir}" -gt 90 ] || [[ ! "$dir" =~ ^[A-Za-z0-9/._+-]+$ ]]; then
    mkdir -p "$dir" || return 1
    print_service_tmp="$(mktemp -d)" || return 1
    echo "print service in $print_service_tmp: the path $dir does not suit it" >"$dir/where"
    dir="$print_service_tmp"
  fi
  mkdir -p "$dir"/{etc,spool/tmp,tmp,cache,state,log,out} || return 1
  local sock="$dir/cups.sock"
  print_service_output="$dir/out/page.pdf"
  print_service_log="$dir/log/error_log"
  printf '%s\n' "ServerRoot $dir/etc" "RequestRoot $dir/spool" "TempDir $dir/tmp" \
    "CacheDir $dir/cache" "StateDir $dir/state" "ServerBin /usr/lib/cups" \
    "DataDir /usr/share/cups" "AccessLog $dir/log/access_log" "ErrorLog $dir/log/error_log" \
    "PageLog $dir/log/page_log" "Printcap $dir/state/printcap" "FileDevice Yes" \
    >"$dir/etc/cups-files.conf"
  printf '%s\n' "Listen $sock" "LogLevel info" "Browsing Off" "WebInterface No" \
    "DefaultAuthType None" "<Policy default>" "<Limit All>" "Order deny,allow" "</Limit>" \
    "</Policy>" >"$dir/etc/cupsd.conf"
  local cupsd=/usr/sbin/cupsd as_user=()
  if [ ! -x "$cupsd" ]; then
    echo "print service: $cupsd is missing (scripts/bootstrap installs it)" >&2
    return 1
  fi
  if [ "$(id -u)" -eq 0 ]; then
    as_user=(unshare --user --map-user=65534 --map-group=65534)
  fi
  "${as_user[@]}" "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 &
  print_service_pid=$!
  export CUPS_SERVER="$sock"
  local started=""
  for _ in $(seq 1 300); do
    kill -0 "$print_service_pid" 2>/dev/null || break
    if lpstat -r 2>/dev/null | grep -q "is running"; then
      started=1
      break
    fi
    sleep 0.1
  done
  if [ -z "$started" ]; then
    echo "print service: cupsd did not start in $dir:" >&2
    cat "$dir/log/cupsd.out" >&2
    grep -E '^[EW] ' "$dir/log/error_log" 2>/dev/null | tail -20 >&2
    stop_print_service
    return 1
  fi
  local uri="file://$print_service_output"
  # lpadmin warns that PPD files are deprecated; they are what Wine reads.
  if ! lpadmin -p "$queue" -E -v "$uri" -P "$ppd" 2>"$dir/log/lpadmin.out" ||
    ! lpstat -p "$queue" >/dev/null 2>&1; then
    echo "print service: the queue $queue could not be added:" >&2
    grep -v deprecated "$dir/log/lpadmin.out" >&2
    stop_print_service
    return 1
  fi
}

stop_print_service() {
  if [ -n "${print_service_pid:-}" ]; then
    kill "$print_service_pid" 2>/dev/null && wait "$print_service_pid" 2>/dev/null
    print_service_pid=""
  fi
  [ -z "${print_service_tmp:-}" ] || rm -rf "$print_service_tmp"
  print_service_tmp=""
  return 0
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

# Copies standard input to standard output, except the lines of Wine's debug
# channels ("0024:err:module:..."), which go to the file $1.
wine_error_filter() { # $1 = file for Wine's lines
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ "$line" =~ ^([0-9a-f]{4,8}:)?(err|warn|fixme|trace):[a-z0-9_]+: ]]; then
      printf '%s\n' "$line" >>"$1"
    else
      printf '%s\n' "$line"
    fi
  done
}

# What an exit status of a program started under Wine means, where it is not
# the program's own choice: ", meaning ..." or nothing.
describe_exit_status() { # $1 = status 0..255
  local s="$1"
  case "$s" in
  5) echo ", the low byte of STATUS_ACCESS_VIOLATION (c0000005): a crash" ;;
  53) echo ", the low byte of STATUS_DLL_NOT_FOUND (c0000135): a DLL it imports was not found" ;;
  57) echo ", the low byte of STATUS_ENTRYPOINT_NOT_FOUND (c0000139): an imported function is missing" ;;
  66) echo ", the low byte of STATUS_DLL_INIT_FAILED (c0000142): a DLL failed to start" ;;
  123) echo ", the low byte of STATUS_INVALID_IMAGE_FORMAT (c000007b): not a program this loader runs" ;;
  125) echo ", the 32-bit namespace could not be set up (see above)" ;;
  126 | 127) echo ", the loader could not be started" ;;
  *)
    if [ "$s" -gt 128 ] && [ "$s" -lt 160 ]; then
      local name
      name="$(kill -l "$((s - 128))" 2>/dev/null)"
      echo ", killed by signal $((s - 128))${name:+ (SIG$name)}"
    fi
    ;;
  esac
}

# Lists the processes running in the Wine prefix $1: pid, seconds alive, command.
wine_prefix_processes() { # $1 = prefix
  local proc pid
  for proc in /proc/[0-9]*; do
    pid="${proc#/proc/}"
    { tr '\0' '\n' <"$proc/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$1" || continue
    ps -o pid=,etimes=,args= -p "$pid" 2>/dev/null
  done
}
