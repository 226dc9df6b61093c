#pragma once

#include <QString>

namespace pinvara {

// For the few places that still build SQL text instead of binding values: the text with every
// single quote doubled, for use inside '...' literals. A null text passes unchanged.
QString sql_text(const QString& text);

// As sql_text, and every "|" is written as a concatenated char(124), for the free texts a user
// typed. The bar then reaches the database as a character whatever the statement does with bars.
QString sql_text_bar(const QString& text);

} // namespace pinvara
