#include "ics_components.h"

namespace pinvara {

namespace {

bool isItem(const QString& name)
{
    return name == QLatin1String("VEVENT") || name == QLatin1String("VTODO") ||
           name == QLatin1String("VJOURNAL");
}

} // namespace

QString ics_property_name(const QString& line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    return line.left(end).trimmed().toUpper();
}

std::vector<IcsRawComponent> raw_ics_components(const QByteArray& bytes)
{
    std::vector<IcsRawComponent> items;
    QByteArray logical;
    int depth = 0;
    IcsRawComponent* current = nullptr;
    QString subcomponent;
    int subDepth = 0;

    const auto takeLine = [&](const QByteArray& raw) {
        const QString line = QString::fromUtf8(raw);
        if (line.trimmed().isEmpty())
            return;
        const QString upper = line.left(6).toUpper();
        const bool begins = upper.startsWith(QLatin1String("BEGIN:"));
        const bool ends = upper.startsWith(QLatin1String("END:"));
        const QString name = (begins ? line.mid(6) : ends ? line.mid(4) : QString()).trimmed().toUpper();
        if (begins) {
            ++depth;
            if (depth == 2 && isItem(name)) {
                items.push_back(IcsRawComponent{name, {}, {}, {}});
                current = &items.back();
                return;
            }
        }
        if (current && depth >= 3) {
            if (begins && depth == 3) {
                subcomponent.clear();
                subDepth = 3;
                current->subcomponentNames.append(name);
            }
            subcomponent += line + QLatin1String("\r\n");
            if (ends && depth == subDepth) {
                current->subcomponents.append(subcomponent);
                subcomponent.clear();
            }
        } else if (current && depth == 2 && !ends) {
            current->properties.append(line);
        }
        if (ends) {
            if (depth == 2)
                current = nullptr;
            --depth;
        }
    };

    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        at += 3;
    while (at < end) {
        const char* newline = static_cast<const char*>(memchr(at, '\n', size_t(end - at)));
        const char* lineEnd = newline ? newline : end;
        if (lineEnd > at && lineEnd[-1] == '\r')
            --lineEnd;
        const QByteArray line = QByteArray::fromRawData(at, lineEnd - at);
        at = newline ? newline + 1 : end;
        // Unfolded on bytes: a fold may fall inside a character of several bytes.
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            logical.append(line.constData() + 1, line.size() - 1);
            continue;
        }
        if (!logical.isEmpty())
            takeLine(logical);
        logical = QByteArray(line.constData(), line.size());
    }
    if (!logical.isEmpty())
        takeLine(logical);
    return items;
}

} // namespace pinvara
