#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pinvara {

// The picture of an icon file name used by the program ("s1.ico", "48_trash.ico",
// "ico_negru_final.ico", ...), from the program's icon folder. Names keep their historical
// ".ico" ending; the files on disk are SVG or PNG drawings of the same base name.
QIcon program_icon(const QString& fileName);
// The picture at size x size logical pixels; size 0 gives the drawing at its own size (the notice
// background). It holds `pixelRatio` device pixels per logical one (0: the application's ratio,
// 2 on a screen at 200 %). A null pixmap when there is no drawing of that name.
QPixmap program_pixmap(const QString& fileName, int size, qreal pixelRatio = 0);
// True when a drawing exists for the name.
bool has_program_icon(const QString& fileName);

} // namespace pinvara
