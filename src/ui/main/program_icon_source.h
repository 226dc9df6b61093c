#pragma once

#include "notify/icon_source.h"
#include "ui/main/icons.h"

namespace pinvara {

// The program's icon folder as the notify layer sees it.
class ProgramIconSource final : public IconSource {
public:
    QIcon icon(const QString& fileName) const override { return program_icon(fileName); }
    QPixmap pixmap(const QString& fileName, int size) const override
    {
        return program_pixmap(fileName, size);
    }
};

} // namespace pinvara
