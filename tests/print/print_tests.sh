#!/usr/bin/env bash
# The printed year and month through a real print service: a private cupsd
# (scripts/lib.sh) with one PDF printer (pdf_printer.ppd), the test program
# printing to it by name under Wine, and, while it runs, each job the
# service completes rendered back to pictures that the program checks.
#   print_tests.sh WINE_RUN PRINT_TESTS.exe [GTEST_ARGS...]
# Fails, saying why, where the print service cannot start.
set -uo pipefail
wine_run="$1"
exe="$2"
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib.sh"

queue=ZelPDF
render_dpi=150
work="$(cd "$(dirname "$exe")" && pwd)/print-service"
pages="$work/pages"
renderer=""
stop() {
  if [ -n "$renderer" ]; then
    kill "$renderer" 2>/dev/null
    wait "$renderer" 2>/dev/null
  fi
  stop_print_service
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

if ! start_print_service "$work/cups" "$queue" "$here/pdf_printer.ppd"; then
  echo "FAIL: the print service (cupsd) did not start, so nothing could be printed"
  exit 1
fi
# Pages of an earlier run would pass for this one's.
rm -rf "$pages"
mkdir -p "$pages"

# Renders the jobs the service completes, in order: each job's PDF, kept as
# job-N.pdf, to job-N-P.ppm (page P) at render_dpi, then job-N.txt with
# "PAGES DPI", which the program waits for. A job the service stopped (a
# filter failed) leaves job-N.failed with the service's error lines instead.
render_jobs() {
  local next=1 count
  while :; do
    if lpstat -W completed -o "$queue" 2>/dev/null | grep -q "^$queue-$next "; then
      cp "$print_service_output" "$pages/job-$next.pdf"
      gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r"$render_dpi" \
        -o "$pages/job-$next-%d.ppm" "$pages/job-$next.pdf" >"$pages/job-$next.gs.log" 2>&1
      count="$(find "$pages" -name "job-$next-*.ppm" | wc -l)"
      echo "$count $render_dpi" >"$pages/job-$next.part"
      mv "$pages/job-$next.part" "$pages/job-$next.txt"
      next=$((next + 1))
    elif grep -Eq "^E .*\[Job $next\] .*([Ss]top|[Aa]bort)" "$print_service_log" ||
      lpstat -p "$queue" 2>/dev/null | grep -q disabled; then
      { lpstat -l -p "$queue"; grep '^E ' "$print_service_log"; } >"$pages/job-$next.part" 2>&1
      mv "$pages/job-$next.part" "$pages/job-$next.failed"
      return
    else
      sleep 0.1
    fi
  done
}
render_jobs &
renderer=$!

# The program reaches the pages through Wine's drive Z:, the Unix root.
ZEL_TEST_PRINTER="$queue" ZEL_PRINTED_PAGES="Z:${pages//\//\\}" \
  "$wine_run" --gtest "$exe" "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "print_tests: the print service's queue and error lines:"
  lpstat -l -p "$queue" 2>&1 | sed 's/^/  /'
  grep -E '^[EW] ' "$print_service_log" | grep -v 'No .* defined in policy' | sed 's/^/  /'
  for log in "$pages"/*.gs.log; do
    [ -s "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"
  done
  echo "print_tests: the pages are in $pages"
fi
exit "$status"
