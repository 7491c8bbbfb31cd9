"""What every generator of a committed table does with its output: write it,
or with --check compare it with the committed file and exit 1 on any
difference, so that a hand edit or a stale table fails the build's test.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_or_check(outputs):
    """outputs: (path, text) pairs of the generator run as the main program."""
    tool = os.path.relpath(os.path.abspath(sys.argv[0]), ROOT)
    if "--check" in sys.argv[1:]:
        stale = []
        for path, text in outputs:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        for path in stale:
            print(f"{os.path.relpath(path, ROOT)} differs from what {tool} makes",
                  file=sys.stderr)
        sys.exit(1 if stale else 0)
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
