#!/usr/bin/python3
"""Expands every VEVENT of an iCalendar file with standard readers (icalendar, dateutil) and prints
its dates within a window as JSON, {UID: ["YYYY-MM-DD", ...]}, so that the tests compare them with
the dates Pinvara computes: an independent check of the exported recurrence rules.

Usage: read_ics_occurrences.py FILE FIRST-DAY LAST-DAY   (days as YYYY-MM-DD)"""
import datetime
import json
import sys

import icalendar
from dateutil.rrule import rruleset, rrulestr


def as_datetime(value):
    if isinstance(value, datetime.datetime):
        return value.replace(tzinfo=None)
    return datetime.datetime.combine(value, datetime.time())


def listed(component, name):
    found = component.get(name)
    if found is None:
        return []
    if not isinstance(found, list):
        found = [found]
    return [as_datetime(d.dt) for entry in found for d in entry.dts]


def occurrences(component, first, last):
    start = as_datetime(component.decoded("DTSTART"))
    dates = rruleset()
    rule = component.get("RRULE")
    if rule is not None:
        dates.rrule(rrulestr(rule.to_ical().decode(), dtstart=start))
    # The start is always an occurrence (RFC 5545), whether or not the rule would give it.
    dates.rdate(start)
    for day in listed(component, "RDATE"):
        dates.rdate(day)
    for day in listed(component, "EXDATE"):
        dates.exdate(day)
    return [d.date().isoformat() for d in dates.between(first, last, inc=True)]


def main():
    path, first, last = sys.argv[1], sys.argv[2], sys.argv[3]
    first = datetime.datetime.fromisoformat(first)
    last = datetime.datetime.fromisoformat(last)
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    result = {}
    for component in calendar.walk("VEVENT"):
        if component.get("RECURRENCE-ID") is not None:
            continue
        result[str(component["UID"])] = occurrences(component, first, last)
    json.dump(result, sys.stdout)


main()
