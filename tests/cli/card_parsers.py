#!/usr/bin/env python3
"""Reads each file named on the command line (a vCard or an iCalendar VEVENT,
as a scanner decoded it) with vobject or icalendar, the parsers of desktop and
server calendars, and prints its fields one "key=value" a line (a backslash,
CR and LF escaped), each file after "FILE path" and before "END"."""
import datetime
import sys

import icalendar
import vobject


def escaped(value):
    return str(value).replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def put(key, value):
    if value is not None:
        print(f"{key}={escaped(value)}")


def moment(value):
    if isinstance(value, datetime.datetime):
        if value.tzinfo is None:
            return value.isoformat() + " floating"
        return value.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    return value.isoformat()


def read_card(text):
    card = vobject.readOne(text)
    put("version", card.version.value)
    name = card.n.value
    put("family", name.family)
    put("given", name.given)
    put("fn", card.fn.value)
    for key in ("x-phonetic-last-name", "x-phonetic-first-name", "org", "title", "note", "bday"):
        for line in card.contents.get(key, []):
            value = line.value
            put(key, ";".join(value) if isinstance(value, list) else value)
    for line in card.contents.get("tel", []):
        types = ",".join(t.lower() for t in line.params.get("TYPE", []))
        put("tel", f"{types}:{line.value}" if types else line.value)
    for key in ("email", "url"):
        for line in card.contents.get(key, []):
            put(key, line.value)
    for line in card.contents.get("adr", []):
        a = line.value
        for part in ("street", "city", "region", "code", "country"):
            put("adr-" + part, getattr(a, part))


def read_event(text):
    event = icalendar.Event.from_ical(text)
    put("summary", event.get("summary"))
    for key in ("dtstart", "dtend"):
        if key in event:
            put(key, moment(event.decoded(key)))
    put("location", event.get("location"))
    put("description", event.get("description"))


def main():
    for path in sys.argv[1:]:
        print(f"FILE {path}")
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        try:
            if text.startswith("BEGIN:VCARD"):
                read_card(text)
            else:
                read_event(text)
        except Exception as e:  # every failure is a result of the test
            put("error", repr(e))
        print("END")


main()
