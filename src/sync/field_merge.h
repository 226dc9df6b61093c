#pragma once

#include <QByteArray>
#include <QList>

namespace pinvara {

// A field the two sides changed differently since the last sync: the server's lines were kept and
// these are the local ones, so that the user can still see (and take back) what was typed here.
struct FieldConflict {
    QByteArray field;             // "TEL;TYPE=CELL", "SUMMARY", "VEVENT/RECURRENCE-ID=…/DTSTART"
    QList<QByteArray> localLines; // unfolded content lines; empty when the local side removed it
};

struct FieldMerge {
    QByteArray text; // the merged vCard or iCalendar object, folded, CRLF line ends
    QList<FieldConflict> conflicts;
};

// Three-way merge of one vCard or one calendar object resource (a VCALENDAR holding the components
// of one UID) at the level of its fields: what only one side changed since `base` (the version both
// sides had at the last sync) is taken from that side, so edits of different fields on a phone and
// here both survive; a field both sides changed differently takes the server's (`remote`) value and
// is listed with the local lines. A field is a property name with its TYPE values (a work phone and
// a mobile phone are two fields); a component's alarms count as one field, and each component of a
// calendar object (the series and each changed occurrence) is merged on its own. Time stamps that
// only record when a side wrote (REV, DTSTAMP, LAST-MODIFIED, PRODID) are taken from the server and
// never conflict; SEQUENCE takes the larger of the two.
//
// An empty `base` (the item was never synced: both sides had it before the first sync) takes a field
// only one side has and makes every field both have differently a conflict.
FieldMerge merge_fields(const QByteArray& base, const QByteArray& local, const QByteArray& remote);

} // namespace pinvara
