/*
 * Checks raw iCalendar bytes line by line before they are parsed and returns the first problem as
 * a message key with its line number or limit. It skips a UTF-8 byte order mark and splits on LF,
 * dropping a trailing CR. Each unfolded line is held to a length bound, and each line must be
 * UTF-8 without NUL. The first non-blank line must be BEGIN:VCALENDAR, and BEGIN/END pairs are
 * matched on a stack while the components are counted. An empty IcsText means every check passed.
 */
#include "ics_input_check.h"

#include <QStringDecoder>

#include <vector>

namespace pinvara {

namespace {

QByteArray trimmedLine(const char* begin, const char* end)
{
    if (end > begin && end[-1] == '\r')
        --end;
    // fromRawData does not copy: the line points into the caller's bytes, which outlive each loop
    // step.
    return QByteArray::fromRawData(begin, end - begin);
}

bool isAscii(const QByteArray& line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool validUtf8(const QByteArray& line)
{
    if (line.contains('\0'))
        return false;
    // Pure ASCII is always valid UTF-8, so the decoder runs only for lines holding high bytes.
    if (isAscii(line))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(line);
    return !decoder.hasError();
}

QByteArray componentName(const QByteArray& line, int prefix)
{
    // Makes component names case- and blank-insensitive: "END: vevent " gives "VEVENT".
    return line.mid(prefix).trimmed().toUpper();
}

} // namespace

IcsText check_ics_text(const QByteArray& bytes)
{
    if (bytes.size() > kIcsMaxFileBytes)
        return {"ics_err_prea_mare", QString::number(kIcsMaxFileBytes / (1024 * 1024))};
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        at += 3;
    std::vector<QByteArray> open; // names of the components begun and not yet ended
    int components = 0;
    int lineNumber = 0;
    qsizetype logicalLength = 0;
    bool seenCalendar = false;
    while (at < end) {
        const char* newline = static_cast<const char*>(memchr(at, '\n', size_t(end - at)));
        const char* lineEnd = newline ? newline : end;
        const QByteArray line = trimmedLine(at, lineEnd);
        at = newline ? newline + 1 : end;
        ++lineNumber;
        // A folded line goes on after a blank or a tab: its bound is that of the unfolded line.
        const bool continues = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
        // A continuation adds its full length, leading blank included: a 70-byte line plus "
        // abcdefghi" (10 bytes) counts 80.
        logicalLength = continues ? logicalLength + line.size() : line.size();
        if (logicalLength > kIcsMaxLineBytes)
            return {"ics_err_rand_lung", QString::number(lineNumber)};
        if (!validUtf8(line))
            return {"ics_err_codare", QString::number(lineNumber)};
        // Continuations and blank lines say nothing about the structure and are only held to the
        // length and encoding checks.
        if (continues || line.trimmed().isEmpty())
            continue;
        if (!seenCalendar && line.trimmed().toUpper() != "BEGIN:VCALENDAR")
            return {"ics_err_nu_icalendar", QString()};
        seenCalendar = true;
        // Six upper-cased bytes are enough to test both the "BEGIN:" and the "END:" prefix.
        const QByteArray upper = line.left(6).toUpper();
        if (upper.startsWith("BEGIN:")) {
            const QByteArray name = componentName(line, 6);
            // Only a VCALENDAR may open at top level; once one closes, another BEGIN:VCALENDAR may
            // follow.
            if (open.empty() && name != "VCALENDAR")
                return {"ics_err_stricat", QString::number(lineNumber)};
            // Every BEGIN counts, the VCALENDAR and nested ones such as alarms included.
            if (++components > kIcsMaxComponents)
                return {"ics_err_prea_multe", QString::number(kIcsMaxComponents)};
            open.push_back(name);
        } else if (upper.startsWith("END:")) {
            if (open.empty() || componentName(line, 4) != open.back())
                return {"ics_err_stricat", QString::number(lineNumber)};
            open.pop_back();
        } else if (open.empty()) {
            return {"ics_err_stricat", QString::number(lineNumber)};
        }
    }
    if (!seenCalendar)
        return {"ics_err_nu_icalendar", QString()};
    // A component still open at the end of the bytes means the file was cut short.
    if (!open.empty())
        return {"ics_err_trunchiat", QString()};
    return {};
}

} // namespace pinvara
