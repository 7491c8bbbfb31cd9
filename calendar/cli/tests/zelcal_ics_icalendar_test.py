#!/usr/bin/python3
"""zelcal --ics read by Python's icalendar and compared with zelcal's own day
texts (zelcal --tsv YYYY-MM-DD): the same events, dates, texts and UIDs.

Usage: zelcal_ics_icalendar_test.py PATH/TO/zelcal
"""
import concurrent.futures
import datetime
import os
import subprocess
import sys
import unittest

import icalendar

ZELCAL = sys.argv[1] if len(sys.argv) > 1 else "zelcal"
# 1 800 000 000 s: 2027-01-15 08:00:00 UTC.
ENV = dict(os.environ, SOURCE_DATE_EPOCH="1800000000")
STAMP = datetime.datetime(2027, 1, 15, 8, 0, 0, tzinfo=datetime.timezone.utc)
NAME = "母亲的生日, 农历;\\八月\n十五"
LUNAR_DAY = "农历"
ANNIVERSARY = "农历纪念日"


def run(*args):
    result = subprocess.run([ZELCAL, *args], capture_output=True, env=ENV, timeout=600)
    if result.returncode != 0 or result.stderr:
        raise AssertionError(f"zelcal {args}: {result.returncode} {result.stderr!r}")
    return result.stdout


def parse(data):
    """The calendar's events as dicts; fails on any error the parser noted."""
    calendar = icalendar.Calendar.from_ical(data)
    errors = [(c.name, e) for c in calendar.walk() for e in c.errors]
    if errors:
        raise AssertionError(f"icalendar found errors: {errors[:5]}")
    events = []
    for event in calendar.walk("VEVENT"):
        events.append({
            "start": event.get("dtstart").dt,
            "end": event.get("dtend").dt,
            "stamp": event.get("dtstamp").dt,
            "uid": str(event.get("uid")),
            "summary": str(event.get("summary")),
            "categories": [str(c) for c in event.get("categories").cats],
            "description": str(event.get("description", "")),
            "transp": str(event.get("transp")),
        })
    return calendar, events


def day_texts(day):
    """zelcal's texts of a day: the names of its notes and the panel's lunar line."""
    lines = run("--tsv", day.isoformat()).decode("utf-8").split("\n")
    fields = dict(line.split("\t", 1) for line in lines if line)
    return fields["details"].split(), fields["panel6"]


def days(first, last):
    day = datetime.date(first, 1, 1)
    while day.year <= last:
        yield day
        day += datetime.timedelta(days=1)


class IcsReadByIcalendar(unittest.TestCase):
    def test_events_are_the_day_texts(self):
        calendar, events = parse(run("--ics", "2027", "--lunar-days",
                                     "--anniversary", "8", "15", NAME))
        self.assertEqual(str(calendar.get("version")), "2.0")
        self.assertEqual(str(calendar.get("calscale")), "GREGORIAN")
        self.assertTrue(str(calendar.get("prodid")))
        self.assertTrue(str(calendar.get("x-wr-calname")))

        by_day = {}
        for event in events:
            self.assertIsInstance(event["start"], datetime.date)
            self.assertNotIsInstance(event["start"], datetime.datetime)
            self.assertEqual(event["end"], event["start"] + datetime.timedelta(days=1))
            self.assertEqual(event["stamp"], STAMP)
            self.assertEqual(event["transp"], "TRANSPARENT")
            self.assertEqual(len(event["categories"]), 1)
            by_day.setdefault(event["start"], []).append(event)

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            texts = dict(zip(days(2027, 2027), pool.map(day_texts, days(2027, 2027))))
        expected_count = 0
        for day, (notes, lunar_line) in texts.items():
            with self.subTest(day=day.isoformat()):
                found = by_day.get(day, [])
                kinds = [e["categories"][0] for e in found]
                self.assertEqual([e["summary"] for e in found
                                  if e["categories"][0] not in (LUNAR_DAY, ANNIVERSARY)], notes)
                # Every day of 2027 has a lunar date, described by the panel's line.
                self.assertEqual(kinds.count(LUNAR_DAY), 1)
                lunar = [e for e in found if e["categories"][0] == LUNAR_DAY][0]
                self.assertEqual(lunar["description"], lunar_line)
                self.assertIn(lunar["summary"][-2:], lunar_line)
                expected_count += len(notes) + 1 + kinds.count(ANNIVERSARY)

        # The anniversary: on lunar 8/15 of 2027, its name as given.
        anniversaries = [e for e in events if e["categories"] == [ANNIVERSARY]]
        self.assertEqual([(e["start"], e["summary"]) for e in anniversaries],
                         [(datetime.date(2027, 9, 15), NAME)])
        self.assertIn("八月十五", anniversaries[0]["description"])
        self.assertEqual(len(events), expected_count)

    def test_uids_are_unique_and_stable(self):
        extra = ["--lunar-days", "--anniversary", "12", "20", "a", "--anniversary", "1", "1", "b"]
        years = {}
        for span in ("2026..2027", "2027..2028"):
            _, events = parse(run("--ics", span, *extra))
            uids = [e["uid"] for e in events]
            self.assertEqual(len(uids), len(set(uids)), span)
            years[span] = {e["uid"]: (e["start"], e["summary"], e["description"])
                           for e in events if e["start"].year == 2027}
        self.assertGreater(len(years["2026..2027"]), 365)
        self.assertEqual(years["2026..2027"], years["2027..2028"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
