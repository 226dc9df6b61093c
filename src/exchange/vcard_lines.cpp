#include "vcard_lines.h"

#include <QStringConverter>

namespace pinvara {

namespace {

bool isValidUtf8(const QByteArray& bytes)
{
    // A round trip keeps exactly the bytes that are UTF-8, a cut sequence at the end included.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    // Without a usable charset: UTF-8 when the bytes are, else one byte per character.
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
            continue;
        }
        if (i + 2 < in.size()) {
            const int high = hexValue(in[i + 1]), low = hexValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        // A soft line break left in the value, or a stray "=": kept out or kept as is.
        if (i + 1 < in.size() && (in[i + 1] == '\r' || in[i + 1] == '\n')) {
            i += (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') ? 2 : 1;
            continue;
        }
        out += '=';
    }
    return out;
}

// Splits at `separator` outside double quotes (parameter values may be quoted).
QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator)
{
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

} // namespace

bool parse_vcard_line(const QByteArray& line, VcardProperty* p)
{
    // The first ':' outside quotes ends the name and its parameters.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return false;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = head.first().trimmed().toUpper();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    if (name.isEmpty())
        return false;
    p->name = name;
    p->value = line.mid(colon + 1);
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray param = head[i].trimmed();
        p->params << param;
        const qsizetype equals = param.indexOf('=');
        const QByteArray key = equals < 0 ? QByteArray() : param.left(equals).trimmed().toUpper();
        QByteArray value = equals < 0 ? param : param.mid(equals + 1).trimmed();
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (key == "ENCODING" || (key.isEmpty() && (value.toUpper() == "QUOTED-PRINTABLE" ||
                                                    value.toUpper() == "BASE64" || value.toUpper() == "B")))
            p->encoding = value.toUpper();
        else if (key == "CHARSET")
            p->charset = value;
        else if (key == "TYPE" || key.isEmpty())
            for (const QByteArray& type : value.split(','))
                p->types << type.trimmed().toUpper();
    }
    return true;
}

// vCard 3.0 and 4.0 escape "\n", "\,", "\;" and "\\"; 2.1 only ";" (and we double backslashes).
QString vcard_unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += (next == 'n' || next == 'N') ? QChar('\n') : next;
        } else {
            out += c;
        }
    }
    return out;
}

// Components of a structured value split at ";" not preceded by a backslash, then unescaped.
QStringList vcard_components(const QString& text)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (text[i] == ';') {
            parts << vcard_unescape(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    parts << vcard_unescape(current);
    return parts;
}

QString vcard_text_value(const VcardProperty& p)
{
    const QByteArray raw = p.encoding == "QUOTED-PRINTABLE" ? decodeQuotedPrintable(p.value) : p.value;
    return decodeText(raw, p.charset);
}

// Joins the logical lines: folded lines (a leading space or tab) and the soft line breaks of
// quoted-printable values. The colon that ends a line's name is looked for only in what each
// folded piece adds, so a long line folded many times without one costs its length, not its square.
QList<QByteArray> vcard_logical_lines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    bool inQuotedPrintable = false;
    qsizetype colon = -1;   // in the current logical line; -1 while none was found
    qsizetype searched = 0; // how much of it was searched for the colon
    bool quotedHeader = false;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (inQuotedPrintable && !lines.isEmpty()) {
            lines.last().chop(1); // the "=" of the soft break
            lines.last() += line;
        } else if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.last() += line.sliced(1);
        } else {
            lines << line.toByteArray();
            colon = -1;
            searched = 0;
            quotedHeader = false;
        }
        const QByteArray& current = lines.last();
        if (colon < 0) {
            colon = current.indexOf(':', qMin(searched, current.size()));
            searched = current.size();
            if (colon > 0)
                quotedHeader = current.left(colon).toUpper().contains("QUOTED-PRINTABLE");
        }
        inQuotedPrintable = current.endsWith('=') && colon > 0 && quotedHeader;
    }
    return lines;
}

} // namespace pinvara
