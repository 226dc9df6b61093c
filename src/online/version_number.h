#pragma once

#include <QString>

namespace pinvara {

// Compares two dotted version numbers component by component as numbers ("1.9" < "1.10",
// "5.0" == "5.0.0"). A component that is not a number counts as 0.
int compare_versions(const QString& a, const QString& b);

// Whether the text is a dotted version number of one to four numeric components.
bool is_version_number(const QString& text);

// major + "." + minor with two digits + "   (build " + build + ")": "5.00   (build 1)".
QString display_version(const QString& version);

} // namespace pinvara
