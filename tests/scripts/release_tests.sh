#!/usr/bin/env bash
# scripts/release as it is, run in a scratch copy of the project whose "cmake"
# configures by writing the version header and builds by copying small PE32
# programs made here: every step of the release runs, in seconds. A release
# whose build or check fails, or whose two builds differ, must exit non-zero
# and leave no archive of its version in dist/; a good one puts its archive
# there and prints its path and SHA-256.
#   release_tests.sh SOURCE_DIR
set -u
source_dir="$1"
passed=0
failed=0
fail() {
  failed=$((failed + 1))
  printf 'FAIL %s\n' "$*"
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
mkdir -p "$root/scripts" "$root/docs/release" "$tmp/bin" "$tmp/programs"
cp "$source_dir"/scripts/{release,lib.sh,release_archive.py} "$root/scripts/"
cp "$source_dir/docs/release/使用说明.txt" "$root/docs/release/"
# Installing packages is not this test's business.
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/bootstrap"
chmod +x "$root/scripts/"{release,bootstrap}

# The programs: two GUI ones that differ and a console one, each with the
# version resource and header the release's check asks for.
version=9.8.7
cat >"$tmp/programs/version.rc" <<EOF
1 VERSIONINFO
FILEVERSION ${version//./,},0
PRODUCTVERSION ${version//./,},0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "080404b0"
    BEGIN
      VALUE "FileVersion", "$version"
      VALUE "ProductVersion", "$version"
    END
  END
END
EOF
(
  cd "$tmp/programs" &&
    i686-w64-mingw32-windres version.rc -O coff -o version.o &&
    for kind in gui:windows:0 other-gui:windows:1 console:console:0; do
      IFS=: read -r name subsystem value <<<"$kind"
      printf 'int main(void) { return %s; }\n' "$value" >"$name.c"
      i686-w64-mingw32-gcc -s -Wl,--no-insert-timestamp "-m$subsystem" "$name.c" version.o \
        -o "$name.exe" || exit 1
    done
) || {
  echo "FAIL: cannot make the test programs with i686-w64-mingw32-gcc"
  exit 1
}

# The stand-in for cmake. FAKE_VERSION: the version configured ("" for none);
# FAKE_BUILD_FAILS: the build fails; FAKE_ZELCAL: the program built as
# zelcal.exe; FAKE_ZELCAL_B, FAKE_KEYTALK_B: those built in the second tree (b).
cat >"$tmp/bin/cmake" <<'EOF'
#!/usr/bin/env bash
set -eu
programs="$(dirname "$0")/../programs"
if [ "$1" = --build ]; then
  tree="$2"
  [ -z "${FAKE_BUILD_FAILS:-}" ] || { echo "cmake: the build failed" >&2; exit 1; }
  keytalk=gui zelcal="${FAKE_ZELCAL:-console}"
  if [ "$(basename "$tree")" = b ]; then
    keytalk="${FAKE_KEYTALK_B:-$keytalk}" zelcal="${FAKE_ZELCAL_B:-$zelcal}"
  fi
  mkdir -p "$tree/calendar/cli" "$tree/keytalk"
  cp "$programs/gui.exe" "$tree/calendar/zel.exe"
  cp "$programs/$keytalk.exe" "$tree/keytalk/keytalk.exe"
  cp "$programs/$zelcal.exe" "$tree/calendar/cli/zelcal.exe"
  exit 0
fi
while [ "$1" != -B ]; do shift; done
mkdir -p "$2/generated"
if [ -n "$FAKE_VERSION" ]; then
  printf '#define ZEL_VERSION_TEXT "%s"\n' "$FAKE_VERSION" >"$2/generated/zel_version.h"
else
  echo "/* no version */" >"$2/generated/zel_version.h"
fi
EOF
chmod +x "$tmp/bin/cmake"

dist="$root/dist"
archive="$dist/zel-keytalk-$version-win32.zip"
other="$dist/zel-keytalk-0.9.0-win32.zip"

# release NAME want(pass|fail) STDERR_PATTERN [NAME=VALUE...] [-- RELEASE_ARGS...]:
# runs the release, with another version's archive in dist/ beforehand and,
# unless stale=no, a stale and a half-copied archive of the version tested.
release() {
  local name="$1" want="$2" pattern="$3"
  shift 3
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  [ "${1:-}" = -- ] && shift
  rm -rf "$dist" "$tmp/build"
  mkdir -p "$dist"
  echo stale >"$tmp/stale"
  if [ "${stale:-yes}" = yes ]; then
    cp "$tmp/stale" "$archive"
    echo partial >"$archive.part"
  fi
  echo other >"$other"
  local status=0
  env PATH="$tmp/bin:$PATH" ZEL_BUILD_DIR="$tmp/build" GIT_DIR="$tmp/no-git" \
    SOURCE_DATE_EPOCH=1700000000 FAKE_VERSION="$version" "${settings[@]}" \
    "$root/scripts/release" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  local before=$failed
  if [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$tmp/err"; then
    fail "$name: no line of standard error matches /$pattern/"
  fi
  [ "$(cat "$other" 2>/dev/null)" = other ] || fail "$name: another version's archive was touched"
  [ ! -e "$archive.part" ] || fail "$name: a half-copied archive is left in dist/"
  if [ "$want" = pass ]; then
    local sum
    sum="$(sha256sum "$archive" 2>/dev/null | cut -d' ' -f1)"
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    [ -e "$archive" ] && ! cmp -s "$archive" "$tmp/stale" || fail "$name: no new archive in dist/"
    [ "$(tail -n 2 "$tmp/out")" = "$archive"$'\n'"$sum" ] ||
      fail "$name: the last lines are not the archive's path and SHA-256"
  else
    [ "$status" -ne 0 ] || fail "$name: exit status 0"
    [ "$(ls -A "$dist")" = "$(basename "$other")" ] ||
      fail "$name: dist/ holds more than another version's archive: $(ls -A "$dist")"
    ! grep -qF "$archive" "$tmp/out" || fail "$name: printed the archive's path"
  fi
  if [ "$failed" -eq "$before" ]; then
    passed=$((passed + 1))
  else
    printf '  standard output:\n%s\n  standard error:\n%s\n' "$(cat "$tmp/out")" "$(cat "$tmp/err")"
  fi
}

release "a good build" pass ""
release "two equal builds (--check)" pass "" -- --check
release "the check fails: zelcal.exe is a GUI program" fail \
  '^release check: zelcal\.exe: subsystem 2, expected 3' FAKE_ZELCAL=gui
release "the check fails in the second build" fail '^release check: zelcal\.exe: subsystem' \
  FAKE_ZELCAL_B=gui -- --check
release "the build fails" fail '^cmake: the build failed' FAKE_BUILD_FAILS=1
# No version, no name to clear in dist/.
stale=no release "no version in the tree" fail '^release: no version in ' FAKE_VERSION=
release "two builds differ (--check)" fail '^release: two builds of the same sources differ' \
  FAKE_KEYTALK_B=other-gui -- --check

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
