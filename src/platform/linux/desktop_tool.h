#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pinvara::desktop_tool {

// Runs a desktop's own tool with an argument list (never through a shell) and returns what it
// printed; nothing when it cannot be started, fails or takes longer than a few seconds.
std::optional<QString> run(const QString& program, const QStringList& arguments);

// A GVariant text literal of a string, as gsettings reads its VALUE argument.
QString gvariant_string(const QString& text);
// The string of a GVariant text literal printed by "gsettings get" ('...' or "..."); nothing when
// the text is no string literal.
std::optional<QString> parse_gvariant_string(const QString& printed);

} // namespace pinvara::desktop_tool
