#!/usr/bin/python3
"""A second client of the test server, playing the user's phone: it adds, edits and deletes
contacts and events between Pinvara's syncs, with python3-caldav and python3-vobject.

Usage: phone.py ADDRESS_BOOK_URL CALENDAR_URL USER PASSWORD
Reads one JSON request per line on standard input and answers one JSON line each:
  {"op": "list"} -> {"contacts": {uid: {"fn", "tel", "email"}}, "events": {uid: {"summary", "date"}}}
  {"op": "add_contact", "uid", "fn", "tel", "email"}   {"op": "edit_contact", "uid", "field", "value"}
  {"op": "add_event", "uid", "summary", "date"}        {"op": "edit_event", "uid", "date"}
  {"op": "delete", "kind": "contact"|"event", "uid"}
Every answer has "ok"; a failed request says why in "error" and the script goes on.
"""
import datetime
import json
import sys
import uuid
import xml.etree.ElementTree as ET

import caldav
import vobject

DAV = "{DAV:}"
CARD = "{urn:ietf:params:xml:ns:carddav}"


class Phone:
    def __init__(self, book_url, calendar_url, user, password):
        self.client = caldav.DAVClient(url=calendar_url, username=user, password=password)
        self.book = book_url if book_url.endswith("/") else book_url + "/"
        self.calendar = caldav.Calendar(client=self.client, url=calendar_url)

    # Contacts: the library speaks CalDAV only, so the address book is read with its raw requests.
    def cards(self):
        body = ('<?xml version="1.0"?><C:addressbook-query xmlns:D="DAV:" '
                'xmlns:C="urn:ietf:params:xml:ns:carddav"><D:prop><D:getetag/><C:address-data/>'
                '</D:prop></C:addressbook-query>')
        answer = self.client.report(self.book, body, depth=1)
        tree = ET.fromstring(answer.raw if isinstance(answer.raw, (bytes, str)) else answer.raw)
        found = {}
        for response in tree.iter(DAV + "response"):
            href = response.find(DAV + "href").text
            data = response.find(".//" + CARD + "address-data")
            if data is None or not data.text:
                continue
            card = vobject.readOne(data.text)
            found[card.uid.value] = (href, card)
        return found

    def card_url(self, href):
        return self.client.url.join(href)

    def list(self):
        contacts = {}
        for uid, (_, card) in self.cards().items():
            tel = ""
            for t in getattr(card, "tel_list", []):
                if "CELL" in [p.upper() for p in t.params.get("TYPE", [])]:
                    tel = t.value
            email = card.email.value if hasattr(card, "email") else ""
            contacts[uid] = {"fn": card.fn.value, "tel": tel, "email": email}
        events = {}
        for event in self.calendar.events():
            component = event.vobject_instance.vevent
            start = component.dtstart.value
            if isinstance(start, datetime.datetime):
                start = start.date()
            events[component.uid.value] = {"summary": component.summary.value, "date": start.isoformat()}
        return {"contacts": contacts, "events": events}

    def add_contact(self, uid, fn, tel, email):
        card = vobject.vCard()
        card.add("uid").value = uid
        card.add("fn").value = fn
        card.add("n").value = vobject.vcard.Name(family=fn)
        if tel:
            t = card.add("tel")
            t.value = tel
            t.type_param = "CELL"
        if email:
            card.add("email").value = email
        self.client.put(self.book + uid + ".vcf", card.serialize(), {"Content-Type": "text/vcard", "If-None-Match": "*"})

    def edit_contact(self, uid, field, value):
        href, card = self.cards()[uid]
        if field == "tel":
            for t in list(getattr(card, "tel_list", [])):
                if "CELL" in [p.upper() for p in t.params.get("TYPE", [])]:
                    card.remove(t)
            t = card.add("tel")
            t.value = value
            t.type_param = "CELL"
        elif field == "email":
            for e in list(getattr(card, "email_list", [])):
                card.remove(e)
            card.add("email").value = value
        self.client.put(self.card_url(href), card.serialize(), {"Content-Type": "text/vcard"})

    def add_event(self, uid, summary, date):
        day = datetime.date.fromisoformat(date)
        self.calendar.save_event(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test phone//EN\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:{day:%Y%m%d}\r\n"
            f"SUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")

    def edit_event(self, uid, date):
        event = self.calendar.event_by_uid(uid)
        component = event.vobject_instance.vevent
        component.dtstart.value = datetime.date.fromisoformat(date)
        event.save()

    def delete(self, kind, uid):
        if kind == "contact":
            href, _ = self.cards()[uid]
            self.client.delete(self.card_url(href))
        else:
            self.calendar.event_by_uid(uid).delete()


def main():
    phone = Phone(*sys.argv[1:5])
    for line in sys.stdin:
        request = json.loads(line)
        op = request.pop("op")
        try:
            answer = getattr(phone, op)(**request) or {}
            answer["ok"] = True
        except Exception as error:  # the test reads the reason; the phone stays up
            answer = {"ok": False, "error": f"{type(error).__name__}: {error}"}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
