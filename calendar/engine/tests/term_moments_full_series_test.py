#!/usr/bin/python3
"""Every term of 1645..2300 as the engine gives it, against a computation of
its own: the full VSOP87D series (no term cut), the IAU 1980 nutation, solved
by the secant method, dated with Python's datetime. Each engine moment must be
on the day of this one and within 60 s of it; where this moment lies within
60 s of midnight, either day passes.

    term_moments_full_series_test.py TERM_MOMENTS_DUMP
"""
import datetime
import math
import os
import statistics
import subprocess
import sys

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")
J2000 = datetime.datetime(2000, 1, 1, 12)  # JDE 2451545.0
TOLERANCE = 60  # seconds


def rows(name, header):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            if header:
                header = False
                continue
            yield line.rstrip("\n").split("\t")


VSOP = {"L": {}, "R": {}}
for s, p, a, b, c in rows("vsop87d_earth.tsv", False):
    if s in VSOP:
        VSOP[s].setdefault(int(p), []).append((float(a), float(b), float(c)))
NUTATION = [[float(x) for x in r] for r in rows("nutation_iau1980.tsv", True)]
DELTA_T = {int(y): float(v) for y, v in rows("delta_t.tsv", True)}


def series(name, t):
    return sum(sum(a * math.cos(b + c * t) for a, b, c in terms) * t ** p
               for p, terms in VSOP[name].items())


def apparent_longitude(jde):
    """Degrees, not reduced to one turn."""
    t = (jde - 2451545.0) / 365250
    T = t * 10
    args = [math.radians(x) for x in (
        297.85036 + 445267.111480 * T - 0.0019142 * T * T + T ** 3 / 189474,
        357.52772 + 35999.050340 * T - 0.0001603 * T * T - T ** 3 / 300000,
        134.96298 + 477198.867398 * T + 0.0086972 * T * T + T ** 3 / 56250,
        93.27191 + 483202.017538 * T - 0.0036825 * T * T + T ** 3 / 327270,
        125.04452 - 1934.136261 * T + 0.0020708 * T * T + T ** 3 / 450000)]
    dpsi = sum((n[5] + n[6] * T) * math.sin(sum(k * a for k, a in zip(n[:5], args)))
               for n in NUTATION) * 1e-4
    return (math.degrees(series("L", t)) + 180
            + (-0.09033 + dpsi - 20.4898 / series("R", t)) / 3600)


def off(jde, target):
    return (apparent_longitude(jde) - target + 180) % 360 - 180


def delta_t(year):
    y = math.floor(year)
    if y in DELTA_T and y + 1 in DELTA_T:
        return DELTA_T[y] + (year - y) * (DELTA_T[y + 1] - DELTA_T[y])
    u = (year - 1820) / 100
    return -20 + 32 * u * u


def moment(term, near):
    """China Standard Time of the term's angle, searched from a moment near it."""
    target = (285 + 15 * term) % 360
    x0 = (near - J2000).total_seconds() / 86400 + 2451545.0 - 1
    x1 = x0 + 2
    f0, f1 = off(x0, target), off(x1, target)
    for _ in range(30):
        x0, f0, x1 = x1, f1, x1 - f1 * (x1 - x0) / (f1 - f0)
        f1 = off(x1, target)
        if abs(x1 - x0) < 1e-9:
            break
    year = 2000 + (x1 - 2451544.5) / 365.2425
    jd = x1 - delta_t(year) / 86400 + 8 / 24
    return J2000 + datetime.timedelta(days=jd - 2451545.0)


def main():
    dump = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout
    failures = []
    diffs = []
    near_midnight = []
    terms = 0
    for line in dump.splitlines():
        year, term, text = line.split("\t")
        engine = datetime.datetime.strptime(text, "%Y-%m-%d %H:%M:%S")
        ours = moment(int(term), engine)
        terms += 1
        diff = abs((engine - ours).total_seconds())
        diffs.append(diff)
        seconds = (ours - ours.replace(hour=0, minute=0, second=0, microsecond=0)).total_seconds()
        either_day = min(seconds, 86400 - seconds) < TOLERANCE
        if either_day:
            near_midnight.append(f"{year} term {term} at {ours}")
        if diff > TOLERANCE or (engine.date() != ours.date() and not either_day):
            failures.append(f"{year} term {term}: engine {engine}, full series {ours}")
    if terms != 656 * 24:
        failures.append(f"{terms} terms in the dump, not {656 * 24}")
    print(f"{terms} terms; engine - full series: max {max(diffs):.2f} s, "
          f"median {statistics.median(diffs):.2f} s")
    print("within a minute of midnight (either day passes): " + "; ".join(near_midnight))
    for failure in failures[:20]:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
