#pragma once

#include <QString>
#include <QStringList>

namespace pinvara {

// What a second start hands to the running instance: "note" when the command line ends with it,
// the absolute path of an existing ".pvd"/".pvh"/".ics" file it names (a name with control characters is
// not sent), else "show".
QString pending_command(const QStringList& arguments);

// What the running instance accepts, as a whole message: "note", "show", or the absolute path of an
// existing ".pvh"/".pvd"/".ics" file without control characters. Everything else is ignored.
bool is_acceptable_hand_over(const QString& message);

// A text from outside made safe for one log line: control and format characters, line separators
// and broken surrogates replaced by '?', length bounded.
QString loggable_text(const QString& text);

// True when the arguments carry the word (as a whole argument, any letter case).
bool has_argument(const QStringList& arguments, const QString& word);

} // namespace pinvara
