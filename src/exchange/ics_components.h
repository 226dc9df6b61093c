#pragma once

#include "ics_import.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace pinvara {

// One VEVENT, VTODO or VJOURNAL as it stands in the file: its own content lines, unfolded and
// decoded but otherwise untouched, and its subcomponents as whole BEGIN..END texts. libical reads
// the meaning; these keep what Pinvara does not model exactly as it was written (libical drops
// parameters of unknown properties and rewrites their escapes).
struct IcsRawComponent {
    QString name; // "VEVENT", "VTODO" or "VJOURNAL"
    QStringList properties;
    QStringList subcomponentNames;
    QStringList subcomponents; // each ends with CRLF
};

// The components of every calendar in the text, in file order. The text has passed check_ics_text.
std::vector<IcsRawComponent> raw_ics_components(const QByteArray& bytes);

// The name of a content line ("DTSTART" of "DTSTART;TZID=x:2026…"), upper case.
QString ics_property_name(const QString& line);

} // namespace pinvara
