#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace pinvara {

// Where one VEVENT, VTODO or VJOURNAL stands in the file: from its BEGIN line to the end of its
// END line. Components are read one at a time from here, so an import holds the text once and
// never the whole file's parsed tree.
struct IcsComponentSpan {
    QString name; // "VEVENT", "VTODO" or "VJOURNAL"
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The content of one component as written: its own content lines, unfolded and decoded but
// otherwise untouched, and its subcomponents as whole BEGIN..END texts. libical reads the meaning;
// these keep what Pinvara does not model exactly as it was written (libical drops parameters of
// unknown properties and rewrites their escapes).
struct IcsComponentLines {
    QStringList properties;
    QStringList subcomponentNames;
    QStringList subcomponents; // each ends with CRLF
};

// The few properties an import needs of every component before it reads any in full, taken from
// the text (a whole parse of each component twice would cost more than the rest of an import).
struct IcsComponentHead {
    QString uid;
    QString summary;            // unescaped
    QString kind;               // X-PINVARA-KIND, upper case
    QByteArray dtstart;         // the value as written
    QByteArray recurrenceId;    // the value as written; empty when there is none
    bool thisAndFuture = false; // RECURRENCE-ID;RANGE=THISANDFUTURE: it changes every later occurrence
};
IcsComponentHead ics_component_head(const QByteArray& bytes, const IcsComponentSpan& span);

// The components of every calendar in the text, in file order. The text has passed check_ics_text.
std::vector<IcsComponentSpan> ics_component_spans(const QByteArray& bytes);

// The lines of one component.
IcsComponentLines ics_component_lines(const QByteArray& bytes, const IcsComponentSpan& span);

// The name of a content line ("DTSTART" of "DTSTART;TZID=x:2026…"), upper case.
QString ics_property_name(const QString& line);

} // namespace pinvara
