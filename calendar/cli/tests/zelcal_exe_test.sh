#!/usr/bin/env bash
# zelcal.exe under Wine, its output taken through pipes, against the Linux
# zelcal: standard output and error byte for byte, and the exit status, for
# each invocation of the table.
#   zelcal_exe_test.sh LINUX_ZELCAL ZELCAL_EXE
# Wine's settings as in scripts/wine-run, whose 2>&1 would merge the streams.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib.sh"

linux="$1"
exe="$2"
loader=/usr/lib/wine/wine
if [ "$(od -An -tx2 -j$(($(od -An -tu4 -j60 -N4 "$exe") + 4)) -N2 "$exe" | tr -d ' ')" = 8664 ]; then
  loader=/usr/lib/wine/wine64
elif ! can_run_32bit; then
  with_32bit "$0" "$@"
  exit
fi
export WINEPREFIX="${ZEL_WINEPREFIX:-$build/wineprefix-i686}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY="${ZEL_DISPLAY:-${DISPLAY:-}}"
unset NO_COLOR
# iCalendar files carry this time as their DTSTAMP, so both programs agree.
export SOURCE_DATE_EPOCH=1790000000

cases=(
  "2009 4"                   # a month
  "2026"                     # the year: two months a row, 休/班, lunar days
  "2301"                     # lunar days only up to 02-09
  "--tsv 2026"               # a line a day
  "1645 1"                   # the first lunar month, December 1644 in the grid
  "2301 3"                   # after the lunar table
  "2009-04-12"               # a day's panel
  "1884-09-21"               # a day of the Qing: its reign year
  "2057-09-29"               # a day of a month whose first day may move
  "2009-6-23"                # one-digit month
  "--tsv 2009 4"
  "--tsv 2009-04-12"
  "--lunar 2009 5 1 --leap"
  "--lunar 2300 12 30"
  "-h"
  "--version"
  "--ics 2027 --lunar-days"  # an iCalendar file: its CRLF line ends kept through the pipe
  "--ics 2026..2027 --only-anniversaries --anniversary 7 30 name"
  "--ics 2025 --almanac"      # each day's almanac
  "2009 13"                  # errors: status 2 and one line on standard error
  "2009-02-30"
  "10000 1"
  "--lunar 2009 6 1 --leap"
  "--lunar 2009 4"
  "--leap 2009 4"
  "10000"
  "x 4"
  "2009 4 1"
  "--colour"
  "--ics 1899"
  "--ics 2027 --anniversary 13 1 name"
  "12345678901234567890 4"   # a long number, reported as typed
  "--ics 2027..$(printf 'x%.0s' {1..200})" # a long argument, cut in the message
  "--ics 1900 --only-anniversaries --anniversary 12 1 name" # no event: status 1, nothing written
  "2009 4 -o FILE"           # -o: the file holds the same bytes (FILE is each side's own)
  "--tsv 2009-04-12 -o FILE"
  "--lunar 2009 5 1 --leap -o FILE"
  "--ics 2027 --lunar-days -o FILE"
  "-h -o FILE"
  "2009 4 -o -"
  "2026 2"                   # holidays: 休 and 班 beside the day numbers
  "--tsv 2026 10"            # ... and as the last column
  "2026-02-14"               # a make-up working day named in the day view
  "--holidays 2026"
  "--holidays 2027"          # no schedule: status 1
  "--holidays 2026 --leave"  # each holiday's leave plans
  "--holidays 2026 --leave 2 -o FILE"
  "--holidays 2026 --leave 6" # N outside 1..5: status 2
  "--holidays 2027 --leave"   # no schedule: status 1
  "--ics 2026 --holidays"
  "--check-holidays good.txt" # the user's file: its days and ok
  "--check-holidays bad.txt"  # its faults, status 2 (a GBK file with CRLF)
  "--check-holidays missing.txt"
  "--check-holidays mend.txt" # a day added to a built-in holiday, one taken (无)
  "--check-holidays -"        # standard input: a notice as published
  "--check-holidays large.txt" # 1 MiB and a byte: refused in our own words
  "--check-days days.txt"     # own days: the file's days and ok
  "--check-days bad-days.txt" # its faults, status 2 (GBK with CRLF)
  "--check-days -"            # standard input: a notice holds no own day
  "--check-days missing.txt"
  "--days 2026"               # no own days at all: status 1
)

# Era years typed in Chinese, run under the UTF-8 locale below: Wine reads the
# Unix arguments in its locale's character set, and glibc has no zh_CN.GBK.
era_cases=(
  "--lunar 光绪10 8 3"
  "--lunar 光绪十年 8 3"
  "--lunar 宣统4 1 1"        # errors: the era's span, an era year as a Gregorian one
  "光绪10 8"
)

# The same with 纪念日.txt beside each program (a copy of it in a folder of its
# own; the user's folder is tested in zelcal_file_tests): the own days in each view.
days_cases=(
  "--days 2026"
  "2026"
  "--days 2025"
  "--tsv 2026 9"
  "2026 5"
  "--tsv 2026-09-13"
  "2026-06-14"
  "--ics 2025..2026"
  "--ics 2026 --only-anniversaries --anniversary 7 30 name"
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
# No user's holiday file on either side but those the cases name.
export XDG_CONFIG_HOME="$work/config"
printf '\xEF\xBB\xBF# 2027\n2027-01-01\t\xE4\xBC\x91\t\xE5\x85\x83\xE6\x97\xA6\t2027-01-01\n' >"$work/good.txt"
# GBK: 2027-01-01 休 元旦; a bad date; a bad kind; the same day as 班.
printf '2027-01-01\t\xD0\xDD\t\xD4\xAA\xB5\xA9\r\n2027-1-2\t\xD0\xDD\t\xD4\xAA\xB5\xA9\r\n2027-01-03\tx\t\xD4\xAA\xB5\xA9\r\n2027-01-01\t\xB0\xE0\t\xD4\xAA\xB5\xA9\r\n' >"$work/bad.txt"
# 2026-10-08 休 国庆节 2026-10-01; 2026-10-10 无 国庆节 2026-10-01.
printf '2026-10-08\t\xE4\xBC\x91\t\xE5\x9B\xBD\xE5\xBA\x86\xE8\x8A\x82\t2026-10-01\n2026-10-10\t\xE6\x97\xA0\t\xE5\x9B\xBD\xE5\xBA\x86\xE8\x8A\x82\t2026-10-01\n' >"$work/mend.txt"
head -c 1048577 /dev/zero | tr '\0' '#' >"$work/large.txt"
own_days='# 家里的日子
农历 8-3 妈妈的生日 1956
农历 闰4-30 爷爷忌日
公历 5-4 结婚纪念日 1998
公历 2-29 小林生日 2004
农历 7-30 外婆的寿辰 1940
公历 9-13 小明生日 2016'
printf '%s\n' "$own_days" >"$work/days.txt"
printf '%s\r\n' '农历 8-3 妈妈的生日 1956' '农历 13-1 坏月份' '公历 2-30 坏日子' '农历 8-3' |
  iconv -f UTF-8 -t GBK >"$work/bad-days.txt"
# UTF-16 with a byte-order mark, as Notepad's "Unicode" saves it.
for side in linux windows; do
  mkdir -p "$work/$side-days"
  { printf '\xFF\xFE'; printf '%s\r\n' "$own_days" | iconv -f UTF-8 -t UTF-16LE; } \
    >"$work/$side-days/纪念日.txt"
done
cp "$linux" "$work/linux-days/zelcal"
cp "$exe" "$work/windows-days/zelcal.exe"
# Wine keeps Unix file names in its locale's character set, and glibc has no
# zh_CN.GBK (there it sees no Chinese name at all): zelcal.exe finds the file
# under zh_CN.UTF-8, whose name still gives Wine code page 936. The tree
# builds that locale for zelcal_file_tests; by hand it is made here.
days_locpath="${ZEL_UTF8_LOCPATH:-$work/locale}"
if [ ! -e "$days_locpath/zh_CN.UTF-8/LC_CTYPE" ]; then
  days_locpath="$work/locale"
  mkdir -p "$days_locpath"
  localedef -i zh_CN -f UTF-8 "$days_locpath/zh_CN.UTF-8" >/dev/null 2>&1
  [ -e "$days_locpath/zh_CN.UTF-8/LC_CTYPE" ] || echo "cannot make the locale zh_CN.UTF-8"
fi
# Standard input of every run (only "-" reads it).
cp "$(dirname "${BASH_SOURCE[0]}")/../../holidays/tests/notices/2026.txt" "$work/stdin.txt"

# run NAME COMMAND...: NAME.out, NAME.err, NAME.status, and NAME.file where the
# arguments name FILE; run in the work folder, so FILE is the relative NAME.file.
run() {
  local name="$1" arg args=()
  shift
  for arg in "$@"; do args+=("${arg//FILE/$name.file}"); done
  rm -f "$work/$name.file"
  (cd "$work" && "${args[@]}" >"$work/$name.out" 2>"$work/$name.err" <"$work/stdin.txt")
  echo $? >"$work/$name.status"
  # The message names the file: each side's own name, the same text.
  sed -i "s/$name\.file/FILE/g" "$work/$name.err"
  [ -e "$work/$name.file" ] || echo "(no file)" >"$work/$name.file"
}

# The programs compare_case runs, and Wine's locale.
linux_program="$linux"
windows_program="$exe"
windows_env=(LC_ALL="${ZEL_WINE_LC_ALL:-zh_CN.GBK}")

compare_case() { # $1 = label, rest = arguments
  local label="$1"
  shift
  run linux "$linux_program" "$@"
  run windows env "${windows_env[@]}" "$loader" "$windows_program" "$@"
  local part bad=""
  for part in out err status file; do
    cmp -s "$work/linux.$part" "$work/windows.$part" || bad+=" $part"
  done
  if [ -n "$bad" ]; then
    echo "DIFFERS zelcal $label:$bad"
    for part in $bad; do
      diff <(od -c "$work/linux.$part") <(od -c "$work/windows.$part") | head -20
    done
    # Once seen by chance (status 1, nothing written): the same run again with
    # Wine's error lines, to tell the program's fault from Wine's. The verdict
    # stands either way.
    run again env WINEDEBUG=err+all,fixme-all "${windows_env[@]}" "$loader" "$windows_program" "$@"
    echo "  again: status $(cat "$work/again.status"), $(wc -c <"$work/again.out") bytes out;" \
      "standard error and Wine's errors:"
    head -20 "$work/again.err" | sed 's/^/    /'
    return 1
  fi
  echo "same    zelcal $label (status $(cat "$work/linux.status"))"
}

for c in "${cases[@]}"; do
  # shellcheck disable=SC2086 # each case is a list of words
  compare_case "$c" $c || failed=$((failed + 1))
done

# Today's month, from each system's clock (again, should midnight pass between).
compare_case "(today)" || compare_case "(today)" || failed=$((failed + 1))

windows_env=(LC_ALL=zh_CN.UTF-8 LOCPATH="$days_locpath")
for c in "${era_cases[@]}"; do
  # shellcheck disable=SC2086 # each case is a list of words
  compare_case "$c" $c || failed=$((failed + 1))
done

linux_program="$work/linux-days/zelcal"
windows_program="$work/windows-days/zelcal.exe"
windows_env=(LC_ALL=zh_CN.UTF-8 LOCPATH="$days_locpath")
for c in "${days_cases[@]}"; do
  # shellcheck disable=SC2086 # each case is a list of words
  compare_case "$c (纪念日.txt beside it)" $c || failed=$((failed + 1))
done

total=$((${#cases[@]} + 1 + ${#era_cases[@]} + ${#days_cases[@]}))
if [ "$failed" -ne 0 ]; then
  echo "$failed of $total invocations differ"
  exit 1
fi
echo "all $total invocations give the same bytes and status"
