#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pinvara {

// Single-byte Windows code pages (1252 western, 1250 central European, 1251 Cyrillic, ...): the
// codes 0..255 that older files and stored passwords count characters in. 1250, 1251 and 1252 are
// built in; other numbers go through the system's converters when Qt has them.

// The codes of the text; none when a character has no code in that code page, or the code page is
// not known. Nothing is dropped or replaced by a look-alike.
std::optional<QByteArray> to_code_page(const QString& text, int codePage);

// The text of the codes; none when the code page is not known. Every code has a character (the
// codes a code page leaves unassigned read as the control character of the same number).
std::optional<QString> from_code_page(const QByteArray& codes, int codePage);

bool is_known_code_page(int codePage);

} // namespace pinvara
