#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pinvara {

// Pictures of the program's icon files by their historical names ("ico_negru_final.ico",
// "32_ceas.ico", "balon.ico", "x.pvb"). The main window supplies it from its icon folder; the
// notify layer sits below the windows and must not reach for their headers.
class IconSource {
public:
    virtual ~IconSource() = default;
    virtual QIcon icon(const QString& fileName) const = 0;
    // A null pixmap when there is no picture of that name; size 0 asks for the picture's own size.
    virtual QPixmap pixmap(const QString& fileName, int size) const = 0;
};

} // namespace pinvara
