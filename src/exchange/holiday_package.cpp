#include "holiday_package.h"

#include "engine/dates.h"
#include "engine/holidays.h"
#include "records/rule_ranges.h"
#include "store/code_page.h"
#include "store/text_encoder.h"

#include <QHash>

#include <array>
#include <utility>

namespace pinvara {

namespace {

const QByteArray kMagic = QByteArrayLiteral("PVH1!");
const QChar kFieldSeparator(QChar::Null);
const QChar kLineJoin(1);
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kFieldsPerHoliday = 13;

QString joinPieces(const QStringList& pieces, const QString& separator)
{
    QString result;
    for (const QString& piece : pieces) {
        // A piece goes onto an empty result without a separator, so leading empty lines vanish.
        if (result.isEmpty())
            result = piece;
        else
            result += separator + piece;
    }
    return result;
}

// A date never set is written as 1 January 2000, the placeholder every package carries, so that a
// reader that parses every date field reads ours too.
QString dateField(const QDate& date)
{
    return Date2Text(date.isValid() ? date : QDate(2000, 1, 1));
}

// The comma-below letters that Romanian keyboards type, and the cedilla forms that code page 1250
// (and the packages written in it over the years) carry in their place.
constexpr std::array<std::pair<char16_t, char16_t>, 4> kCommaBelow = {{
    {0x0218, 0x015E}, // Ș Ş
    {0x0219, 0x015F}, // ș ş
    {0x021A, 0x0162}, // Ț Ţ
    {0x021B, 0x0163}, // ț ţ
}};

// The text with each comma-below letter the code page lacks written with its cedilla form, when the
// code page has that one; every other character as it is.
QString withCarriedLetters(QString text, int codePage)
{
    for (const auto& [comma, cedilla] : kCommaBelow) {
        if (!text.contains(QChar(comma)) || to_code_page(QString(QChar(comma)), codePage))
            continue;
        if (to_code_page(QString(QChar(cedilla)), codePage))
            text.replace(QChar(comma), QChar(cedilla));
    }
    return text;
}

bool readNumber(const QString& field, qint64* value)
{
    // A peer's writer leaves a number it never set empty: that is 0, not a broken package.
    if (field.isEmpty()) {
        *value = 0;
        return true;
    }
    for (int j = 0; j < field.size(); ++j) {
        const QChar c = field[j];
        if ((c < '0' || c > '9') && !(c == '-' && j == 0 && field.size() > 1))
            return false;
    }
    bool ok = false;
    *value = field.toLongLong(&ok);
    return ok;
}

bool readInt(const QString& field, int* value)
{
    qint64 wide = 0;
    if (!readNumber(field, &wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max())
        return false;
    *value = static_cast<int>(wide);
    return true;
}

} // namespace

QString aplatizeaza_random(const QString& text)
{
    if (text == "-")
        return text;
    return joinPieces(text.split(kCrLf), QString(kLineJoin));
}

QString lipeste_random(const QString& text)
{
    if (text == "-")
        return text;
    return joinPieces(text.split(kLineJoin), kCrLf);
}

std::optional<QByteArray> write_holiday_package(const QString& title, const QList<Holiday>& holidays,
                                                int codePage, QString* unencodable)
{
    QHash<qint64, int> positions;
    for (int k = 0; k < holidays.size(); ++k)
        positions.insert(holidays[k].id, k);

    const auto carried = [&](const QString& text, const QString& owner) -> std::optional<QString> {
        QString result = withCarriedLetters(text, codePage);
        if (to_code_page(result, codePage))
            return result;
        if (unencodable)
            *unencodable = owner;
        return std::nullopt;
    };
    const std::optional<QString> packageTitle = carried(title, title);
    if (!packageTitle)
        return std::nullopt;
    QString body = *packageTitle + kFieldSeparator + QString::number(holidays.size());
    for (const Holiday& h : holidays) {
        const int dependency = h.extra_t4_id != 0 ? positions.value(h.extra_t4_id, 0) : 0;
        const std::optional<QString> name = carried(h.denumire, h.denumire);
        const std::optional<QString> text =
            carried(aplatizeaza_random(h.random.isNull() ? QString("-") : h.random), h.denumire);
        if (!name || !text)
            return std::nullopt;
        const QStringList fields = {*name,
                                    dateField(h.data),
                                    QString::number(h.tip),
                                    QString::number(h.t1),
                                    QString::number(h.t2),
                                    QString::number(h.t3),
                                    QString::number(h.t4),
                                    QString::number(h.t5),
                                    QString::number(h.extra_t1),
                                    QString::number(dependency),
                                    dateField(h.extra_t4_data),
                                    QString::number(h.extra_t5),
                                    *text};
        for (const QString& field : fields)
            body += kFieldSeparator + field;
    }
    const std::optional<QString> digits = codeaza_text(body, codePage);
    if (!digits)
        return std::nullopt;
    return kMagic + digits->toLatin1();
}

std::optional<HolidayPackage> read_holiday_package(const QByteArray& bytes, int codePage)
{
    if (!bytes.startsWith(kMagic.left(4)) || bytes.size() < kMagic.size())
        return std::nullopt;
    const QByteArray encoded = bytes.mid(kMagic.size());
    // Digits only: anything else is no package (and could not be one byte per character).
    for (const char c : encoded) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const QString body = decodeaza_text(QString::fromLatin1(encoded), codePage);
    if (body == kDecodeFailed || encoded.isEmpty())
        return std::nullopt;

    const QStringList elements = body.split(kFieldSeparator);
    if (elements.size() < 2)
        return std::nullopt;
    int count = 0;
    if (!readInt(elements[1], &count) || count < 0)
        return std::nullopt;
    // Compared in 64 bits: a huge count must not wrap around into a small one.
    if (2 + qint64(kFieldsPerHoliday) * count > elements.size())
        return std::nullopt;

    HolidayPackage package;
    package.title = elements[0];
    package.holidays.reserve(count);
    package.anchors.reserve(count);
    for (int k = 0; k < count; ++k) {
        const int i = 2 + kFieldsPerHoliday * k;
        Holiday h;
        h.denumire = elements[i];
        h.data = Text2Date(elements[i + 1]);
        int dependency = 0;
        if (!readInt(elements[i + 2], &h.tip) || !readInt(elements[i + 3], &h.t1) ||
            !readInt(elements[i + 4], &h.t2) || !readInt(elements[i + 5], &h.t3) ||
            !readInt(elements[i + 6], &h.t4) || !readInt(elements[i + 7], &h.t5) ||
            !readInt(elements[i + 8], &h.extra_t1) || !readInt(elements[i + 9], &dependency) ||
            !readInt(elements[i + 11], &h.extra_t5))
            return std::nullopt;
        if (dependency < 0 || dependency >= count)
            return std::nullopt;
        // Position 0 means both "no dependency" and "the first holiday": a rule that needs an
        // anchor cannot mean the former, so it keeps its anchor in the first holiday.
        const bool anchored = dependency != 0 || (h.t4 == kAnchorHoliday && k != 0);
        package.anchors.append(anchored ? dependency : kNoAnchor);
        h.extra_t4_data = Text2Date(elements[i + 10]);
        h.random = lipeste_random(elements[i + 12]);
        // The engine computes with these fields as they are: a value no editor writes is refused.
        if (!holiday_field_out_of_range(h).isEmpty())
            return std::nullopt;
        package.holidays.append(h);
    }
    return package;
}

} // namespace pinvara
