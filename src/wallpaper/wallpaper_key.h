#pragma once

#include "records/upcoming_row.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSize>
#include <QString>

namespace pinvara {

// The wallpaper's control key: a digest of everything the calendar would draw, so that an
// unchanged key means an unchanged picture.

// Screen width and height, the language code, then for every row the days from today to its date,
// its id, its name and its extra, run together.
QString cheie_control_text(const QSize& screen, const QString& languageCode, const QList<CurentRow>& rows,
                           const QDate& today);

// The sum over every position i (from 1) of i times the code of the character there. 64-bit
// arithmetic that wraps around, so the same text always gives the same key however long it is.
qint64 suma_ponderata(const QByteArray& codes);

// The key of the text: its codes in the code page (characters it cannot carry count by their
// UTF-16 units, so that no change goes unseen).
qint64 cheie_control_curenta(const QString& keyText, int codePage);

} // namespace pinvara
