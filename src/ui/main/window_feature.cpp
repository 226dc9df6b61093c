/*
 * Holds the process-wide list of window features in a function-local static: add_window_feature
 * appends in call order, and window_features hands back that same list.
 */
#include "ui/main/window_feature.h"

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
    features().append(std::move(feature));
}

const QList<WindowFeature>& window_features()
{
    return features();
}

} // namespace pinvara
