#include "platform/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace orvo {

namespace {

// Made once: setting the options of a locale copies its data, and imports
// read a number from every other field.
const QLocale& strictC()
{
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    return c;
}

}  // namespace

namespace {

// The general form from the digits of the shortest text that reads back as
// the value, when it has 15 significant digits or fewer: they are then the
// digits that rounding to 15 gives, found without the slow rounding. Laid
// out as printf's %.15g does (plain for exponents from -4 to 14), with the
// exponent written like 1E-5. Nothing for longer digit strings, and for
// infinities, NaN and the subnormal numbers below the smallest normal one,
// whose shortest digits can be fewer than their rounding to 15 gives.
std::optional<QString> ShortGeneralText(double value, const QString& decimalPoint)
{
    if (!std::isfinite(value) || std::fabs(value) < std::numeric_limits<double>::min())
        return std::nullopt;
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    if (written.ec != std::errc())
        return std::nullopt;
    const std::string_view text(shortest, size_t(written.ptr - shortest));
    const bool negative = text.front() == '-';
    const size_t e = text.find('e');
    char digits[17];
    int count = 0;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] == '.')
            continue;
        if (count == 15)
            return std::nullopt;
        digits[count++] = text[i];
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    QString out;
    out.reserve(count + 24);
    if (negative)
        out += QLatin1Char('-');
    const auto append = [&out](const char* from, int n) { out += QLatin1StringView(from, n); };
    if (exponent < -4 || exponent >= 15) {
        append(digits, 1);
        if (count > 1) {
            out += decimalPoint;
            append(digits + 1, count - 1);
        }
        out += QLatin1Char('E');
        out += QString::number(exponent);
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        append(digits, std::min(count, whole));
        for (int i = count; i < whole; ++i)
            out += QLatin1Char('0');
        if (count > whole) {
            out += decimalPoint;
            append(digits + whole, count - whole);
        }
    } else {
        out += QLatin1Char('0');
        out += decimalPoint;
        for (int i = -1; i > exponent; --i)
            out += QLatin1Char('0');
        append(digits, count);
    }
    return out;
}

}  // namespace

QString GeneralNumberText(double value, const QString& decimalPoint)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    if (std::optional<QString> text = ShortGeneralText(value, decimalPoint))
        return *std::move(text);
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0)
        text = text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
    return text.replace(QLatin1Char('.'), decimalPoint);
}

QString FileNumberText(double value)
{
    return GeneralNumberText(value);
}

QString ScreenNumberText(double value, const QLocale& locale)
{
    return GeneralNumberText(value, locale.decimalPoint());
}

namespace {

// The forms files hold on almost every row, read at once: a minus sign or
// none, then digits, for a number also a fraction after "." and an exponent.
// Each gives what the C locale gives for it; anything else is left to the
// locale's reading.
std::optional<int> PlainInteger(QStringView text)
{
    const bool negative = !text.isEmpty() && text.front() == u'-';
    const QStringView digits = text.sliced(negative ? 1 : 0);
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

std::optional<double> PlainNumber(QStringView text)
{
    constexpr qsizetype kLongest = 40;
    if (text.isEmpty() || text.size() > kLongest)
        return std::nullopt;
    char ascii[kLongest];
    qsizetype at = 0;
    auto digits = [&] {
        const qsizetype first = at;
        for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
            ascii[at] = char(text[at].unicode());
        return at > first;
    };
    auto take = [&](char16_t c) {
        if (at >= text.size() || text[at] != c)
            return false;
        ascii[at++] = char(c);
        return true;
    };
    take(u'-');
    if (!digits() || (take(u'.') && !digits()))
        return std::nullopt;
    if (take(u'E') || take(u'e')) {
        if (!take(u'-'))
            take(u'+');
        if (!digits())
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + at, value);
    if (at != text.size() || error != std::errc() || end != ascii + at || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

double ReadNumber(const QString& text, bool* ok, const QLocale& locale)
{
    if (const std::optional<double> plain = PlainNumber(text)) {
        if (ok)
            *ok = true;
        return *plain;
    }
    const QString trimmed = text.trimmed();
    const QLocale& c = strictC();
    bool read = false;
    double value = trimmed.isEmpty() ? 0 : c.toDouble(trimmed, &read);
    const QString point = locale.decimalPoint();
    if (!read && point != QLatin1String(".") && point.size() == 1 && trimmed.count(point) == 1
        && !trimmed.contains(QLatin1Char('.'))) {
        QString pointed = trimmed;
        pointed.replace(point, QStringLiteral("."));
        value = c.toDouble(pointed, &read);
    }
    if (read && !std::isfinite(value))
        read = false;
    if (ok)
        *ok = read;
    return read ? value : 0;
}

bool IsLocaleGroupedNumber(const QString& text, const QLocale& locale)
{
    if (!text.contains(QLatin1Char('.')) || locale.decimalPoint() != QLatin1String(",")
        || locale.groupSeparator() != QLatin1String("."))
        return false;
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[1-9][0-9]{0,2}(\\.[0-9]{3})+(,[0-9]+)?$"));
    return grouped.match(text.trimmed()).hasMatch();
}

double ReadEnteredNumber(const QString& text, bool* ok, const QLocale& locale)
{
    if (IsLocaleGroupedNumber(text, locale)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return ReadNumber(text, ok, locale);
}

int ReadInteger(const QString& text, bool* ok)
{
    if (const std::optional<int> plain = PlainInteger(text)) {
        if (ok)
            *ok = true;
        return *plain;
    }
    const QString trimmed = text.trimmed();
    bool read = false;
    const int value = trimmed.isEmpty() ? 0 : strictC().toInt(trimmed, &read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

}  // namespace orvo
