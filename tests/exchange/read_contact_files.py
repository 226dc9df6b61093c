#!/usr/bin/python3
"""Reads vCard and CSV files with standard readers (vobject, csv) and prints what they found as JSON,
so that the tests compare it with what was written: an independent check of the writers."""
import csv
import json
import sys

import vobject


def read_vcards(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    cards = []
    # allowQP: vobject joins the soft line breaks of 2.1 quoted-printable values only when asked.
    for card in vobject.readComponents(text, allowQP=True):
        found = {"fn": card.fn.value, "n": card.n.value.family}
        if hasattr(card, "bday"):
            found["bday"] = card.bday.value
        if hasattr(card, "adr"):
            found["street"] = card.adr.value.street
        found["tel"] = [t.value for t in getattr(card, "tel_list", [])]
        if hasattr(card, "email"):
            found["email"] = card.email.value
        if hasattr(card, "note"):
            found["note"] = card.note.value
        if hasattr(card, "photo"):
            found["photo_bytes"] = len(card.photo.value)
        cards.append(found)
    return cards


def read_csv(path, delimiter):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return list(csv.reader(f, delimiter=delimiter))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "vcard":
        result = read_vcards(path)
    else:
        result = read_csv(path, sys.argv[3])
    json.dump(result, sys.stdout, ensure_ascii=False)


main()
