/*
 * Finds and reads iCalendar components straight from the file's bytes, without building libical's
 * tree of the whole file. forEachLine unfolds physical lines and reports where each logical line
 * ends. ics_component_spans uses those offsets to find the byte range of each VEVENT, VTODO or
 * VJOURNAL directly inside a calendar. ics_component_head and ics_component_lines then read one
 * range each, for a few key properties or for all lines. All three follow nesting by counting
 * BEGIN: and END: lines.
 */
#include "ics_components.h"

#include <cstring>
#include <functional>

namespace pinvara {

namespace {

// Only these kinds get spans; other components, such as time zones, are passed over.
bool isItem(const QByteArray& name)
{
    return name == "VEVENT" || name == "VTODO" || name == "VJOURNAL";
}

// Calls `take` with each unfolded line of bytes[from, to) and the offset just past its last
// physical line. Unfolded on bytes: a fold may fall inside a character of several bytes.
void forEachLine(const QByteArray& bytes, qsizetype from, qsizetype to,
                 const std::function<void(const QByteArray& line, qsizetype after)>& take)
{
    const char* const base = bytes.constData();
    const char* at = base + from;
    const char* const end = base + to;
    QByteArray logical;
    bool have = false;
    qsizetype after = from;
    while (at < end) {
        const char* newline = static_cast<const char*>(memchr(at, '\n', size_t(end - at)));
        const char* lineEnd = newline ? newline : end;
        const char* next = newline ? newline + 1 : end;
        // Both CRLF and a bare LF end a line.
        if (lineEnd > at && lineEnd[-1] == '\r')
            --lineEnd;
        // A line starting with a space or tab continues the previous one, minus that one
        // character. A continuation before any line is overwritten by the next line and lost.
        if (lineEnd > at && (*at == ' ' || *at == '\t')) {
            logical.append(at + 1, lineEnd - at - 1);
        } else {
            if (have)
                take(logical, after);
            logical = QByteArray(at, lineEnd - at);
            have = true;
        }
        // Updated for every physical line, but a logical line is handed on before the update, so
        // its offset is just past its own last continuation.
        after = next - base;
        at = next;
    }
    if (have)
        take(logical, after);
}

QByteArray upperName(const QByteArray& line, int prefix)
{
    return line.mid(prefix).trimmed().toUpper();
}

// The value of a content line: what follows the first colon outside a quoted parameter.
QByteArray valueOf(const QByteArray& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return line.mid(i + 1);
    }
    return {};
}

// \n or \N becomes a newline; any other escaped character is kept as itself (\, \; \\). A lone
// trailing backslash is kept.
QString unescapedText(const QByteArray& value)
{
    const QString text = QString::fromUtf8(value);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == 'n' || next == 'N' ? QChar('\n') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool named(const QByteArray& line, const char* name)
{
    const qsizetype length = qsizetype(std::strlen(name));
    // The name must be followed by ':' or ';', so UID never matches UIDX:… The match ignores case.
    return line.size() > length && (line[length] == ':' || line[length] == ';') &&
           qstrnicmp(line.constData(), name, length) == 0;
}

} // namespace

IcsComponentHead ics_component_head(const QByteArray& bytes, const IcsComponentSpan& span)
{
    IcsComponentHead head;
    // Depth 1 is the component's own lines. Subcomponent properties, such as an alarm's, never
    // fill the head. When a property repeats, the last one wins.
    int depth = 0;
    forEachLine(bytes, span.begin, span.end, [&](const QByteArray& line, qsizetype) {
        // Six upper-cased octets are enough to recognise both "BEGIN:" and "END:".
        const QByteArray start = line.left(6).toUpper();
        if (start.startsWith("BEGIN:")) {
            ++depth;
            return;
        }
        if (start.startsWith("END:")) {
            --depth;
            return;
        }
        if (depth != 1)
            return;
        if (named(line, "UID"))
            head.uid = QString::fromUtf8(valueOf(line)).trimmed();
        else if (named(line, "SUMMARY"))
            head.summary = unescapedText(valueOf(line)).trimmed();
        else if (named(line, "X-PINVARA-KIND"))
            head.kind = QString::fromUtf8(valueOf(line)).trimmed().toUpper();
        else if (named(line, "DTSTART"))
            head.dtstart = valueOf(line).trimmed();
        else if (named(line, "RECURRENCE-ID")) {
            head.recurrenceId = valueOf(line).trimmed();
            // Only the name and parameters, before the value, are searched. Example:
            // RECURRENCE-ID;RANGE=THISANDFUTURE:20260101 sets the flag.
            head.thisAndFuture =
                line.left(line.size() - head.recurrenceId.size()).toUpper().contains("THISANDFUTURE");
        }
    });
    return head;
}

// Takes the text up to the first ';' or ':'. Example: "dtstart;TZID=x:…" gives DTSTART.
QString ics_property_name(const QString& line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    return line.left(end).trimmed().toUpper();
}

std::vector<IcsComponentSpan> ics_component_spans(const QByteArray& bytes)
{
    std::vector<IcsComponentSpan> spans;
    int depth = 0;
    // A UTF-8 byte-order mark is skipped. lineStart always holds the offset where the current
    // logical line begins.
    qsizetype lineStart = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    forEachLine(bytes, lineStart, bytes.size(), [&](const QByteArray& line, qsizetype after) {
        const QByteArray head = line.left(6).toUpper();
        if (head.startsWith("BEGIN:")) {
            ++depth;
            // Depth 2 means directly inside a calendar. An end of 0 marks a span that is still
            // open.
            if (depth == 2) {
                const QByteArray name = upperName(line, 6);
                if (isItem(name))
                    spans.push_back({QString::fromLatin1(name), lineStart, 0});
            }
        } else if (head.startsWith("END:")) {
            // Only the END of the same name, at the same depth and while the span is open, closes
            // it. The span then ends just past that line. A span that is never closed keeps end 0.
            if (depth == 2 && !spans.empty() && spans.back().end == 0 &&
                upperName(line, 4) == spans.back().name.toLatin1())
                spans.back().end = after;
            --depth;
        }
        // The next span's begin is therefore the first byte of its BEGIN line.
        lineStart = after;
    });
    return spans;
}

IcsComponentLines ics_component_lines(const QByteArray& bytes, const IcsComponentSpan& span)
{
    IcsComponentLines lines;
    int depth = 0; // 1 inside the component, 2 and more inside one of its subcomponents
    QString subcomponent;
    forEachLine(bytes, span.begin, span.end, [&](const QByteArray& raw, qsizetype) {
        const QString line = QString::fromUtf8(raw);
        // Blank lines are dropped and appear in no list.
        if (line.trimmed().isEmpty())
            return;
        const QString head = line.left(6).toUpper();
        const bool begins = head.startsWith(QLatin1String("BEGIN:"));
        const bool ends = head.startsWith(QLatin1String("END:"));
        // The component's own BEGIN line is skipped. A BEGIN at depth 2 starts a new subcomponent
        // and records its upper-case name.
        if (begins) {
            ++depth;
            if (depth == 1)
                return;
            if (depth == 2) {
                subcomponent.clear();
                lines.subcomponentNames.append(line.mid(6).trimmed().toUpper());
            }
        }
        // Every line inside a subcomponent, nested BEGIN and END lines included, goes into its
        // text with CRLF. The text is stored whole when its depth-2 END arrives. The component's
        // own END is kept out of properties.
        if (depth >= 2) {
            subcomponent += line + QLatin1String("\r\n");
            if (ends && depth == 2) {
                lines.subcomponents.append(subcomponent);
                subcomponent.clear();
            }
        } else if (depth == 1 && !ends) {
            lines.properties.append(line);
        }
        // Depth drops only after the END line has been handled, so that line is counted inside its
        // own block.
        if (ends)
            --depth;
    });
    return lines;
}

} // namespace pinvara
