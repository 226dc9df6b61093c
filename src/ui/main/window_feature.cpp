#include "ui/main/window_feature.h"

#include "ui/main/command_table.h"

namespace pinvara {

namespace {
QList<WindowFeature>& features()
{
    static QList<WindowFeature> list;
    return list;
}
} // namespace

void add_window_feature(WindowFeature feature)
{
    for (int id : feature.commands)
        mark_command_built(id);
    features().append(std::move(feature));
}

const QList<WindowFeature>& window_features()
{
    return features();
}

} // namespace pinvara
