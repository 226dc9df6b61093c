/*
 * Turns text into decimal digits and back: each code-page byte becomes a three-digit group tied to
 * its position and to the byte before it, and a four-digit check number over all the digits ends
 * the string.
 */
#include "text_encoder.h"

#include "code_page.h"

#include "core/settings.h"

namespace pinvara {

namespace {

// Reducing whenever the sum passes 9999 keeps it below 10000 and gives the same result as the full
// sum taken modulo 10000.
QString checkNumber(QStringView digits)
{
    // In 64 bits: position times digit code passes 2^31 from about 38 million digits on.
    qint64 sum = 0;
    for (qsizetype j = 1; j <= digits.size(); ++j) {
        sum += qint64(j) * digits[j - 1].unicode();
        if (sum > 9999)
            sum %= 10000;
    }
    return QString::number(sum).rightJustified(4, '0');
}

} // namespace

std::optional<QString> codeaza_text(const QString& text)
{
    return codeaza_text(text, settings().code_page);
}

std::optional<QString> codeaza_text(const QString& text, int codePage)
{
    const std::optional<QByteArray> mapped = to_code_page(text, codePage);
    if (!mapped)
        return std::nullopt;
    const QByteArray& codes = *mapped;
    // An empty text gets no check number, and decodeaza_text accepts an empty string as the empty
    // text.
    if (codes.isEmpty())
        return QString();
    QString digits;
    digits.reserve(codes.size() * 3 + 4);
    int previous = 0;
    for (int k = 1; k <= codes.size(); ++k) {
        const int code = static_cast<unsigned char>(codes[k - 1]);
        // At most 99 + 255 + 510 = 864, so three digits always suffice. Example: "A" (code 65) at
        // k = 1 gives 1 + 0 + 130 = 131, and its check number is 1·49 + 2·51 + 3·49 = 298, so the
        // result is "1310298".
        const int x = (k % 100) + previous + 2 * code;
        digits += QString::number(x).rightJustified(3, '0');
        previous = code;
    }
    return digits + checkNumber(digits);
}

QString decodeaza_text(const QString& digits)
{
    return decodeaza_text(digits, settings().code_page);
}

QString decodeaza_text(const QString& digits, int codePage)
{
    if (digits.isEmpty())
        return {}; // the empty text's check number counts as "0000", which fits
    if (digits.size() < 4)
        return kDecodeFailed;
    const QStringView body = QStringView(digits).left(digits.size() - 4);
    const QString stored = digits.right(4);
    if (checkNumber(body) != stored)
        return kDecodeFailed;
    // A well-formed body is whole groups of three digits.
    if (body.size() % 3 != 0)
        return kDecodeFailed;
    for (const QChar c : digits) {
        if (c < '0' || c > '9')
            return kDecodeFailed;
    }
    QByteArray codes;
    int previous = 0;
    for (int k = 1; k * 3 <= body.size(); ++k) {
        const int x = body.mid((k - 1) * 3, 3).toInt();
        // Undoes the position and the previous code; what remains must be an even value of at most
        // 510.
        const int twice = x - (k % 100) - previous;
        if (twice < 0 || twice % 2 != 0 || twice / 2 > 255)
            return kDecodeFailed;
        previous = twice / 2;
        codes += static_cast<char>(previous);
    }
    return from_code_page(codes, codePage).value_or(kDecodeFailed);
}

} // namespace pinvara
