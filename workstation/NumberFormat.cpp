/*
 * Formats and rounds doubles by working on decimal digit strings rather than binary arithmetic.
 * toFixed takes a value to 15 significant digits and rounds it half away from zero to a fixed
 * number of places. parsePattern turns a display format into digit counts and a grouping flag, and
 * formatDisplay joins the two with the default locale's signs. IkiHaneYuvarla reuses toFixed and
 * reads its text back as a double, while the table helpers set formats on double columns and scan
 * for a selected row, moving the table's cursor.
 */
#include "workstation/NumberFormat.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace zelvan {

namespace {

// Significant digits a double is read with: the most that survive a round trip through decimal text.
constexpr int SignificantDigits = 15;

// The sign is kept apart from the digits so that a value rounding to zero never shows a minus.
struct Fixed {
    bool negative = false;
    std::string integer;  // at least one digit
    std::string fraction; // exactly the decimals asked for
};

// Adds one unit in the last place of a string of decimal digits.
void increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Every digit was 9 and is now 0, so the carry adds a digit in front: "999" becomes "1000".
    digits.insert(digits.begin(), '1');
}

// |x| to `decimals` places, rounded half away from zero on its 15 significant decimal digits: the
// digits a person reads for x, not the binary value just below or above them.
Fixed toFixed(double x, int decimals)
{
    std::array<char, 64> buffer{};
    const double magnitude = std::fabs(x);
    // "d.dddddddddddddde+XX"
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    std::string digits(1, text[0]);
    digits.append(text.substr(2, SignificantDigits - 1));
    // std::from_chars rejects a leading '+', so it is dropped; a '-' stays and gives a negative
    // exponent.
    std::string_view exponentText = text.substr(text.find('e') + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // The digits of round(|x| * 10^decimals).
    const int keep = exponent + 1 + decimals;
    // keep is how many of the digits lie in round(|x| * 10^decimals); for 1.005 with 2 decimals,
    // exponent 0 gives keep 3, "100" plus a carry from the '5' gives "101".
    std::string scaled;
    if (keep <= 0) {
        // keep 0 means the first digit sits just past the last place, so 0.006 to 2 places becomes
        // "1", that is 0.01; anything smaller is 0.
        scaled = keep == 0 && digits[0] >= '5' ? "1" : "0";
    } else if (keep >= SignificantDigits) {
        // All 15 digits fit, so there is nothing to round: to_chars has already rounded them, and
        // zeros fill the remaining places.
        scaled = digits + std::string(static_cast<std::size_t>(keep - SignificantDigits), '0');
    } else {
        scaled = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5')
            increment(scaled);
    }

    const std::size_t places = static_cast<std::size_t>(decimals);
    if (scaled.size() <= places)
        scaled.insert(0, places + 1 - scaled.size(), '0');
    Fixed out;
    out.integer = scaled.substr(0, scaled.size() - places);
    out.fraction = scaled.substr(scaled.size() - places);
    // Leading zeros go, but the last integer digit always stays, so zero keeps its "0".
    const std::size_t firstDigit = std::min(out.integer.find_first_not_of('0'), out.integer.size() - 1);
    out.integer.erase(0, firstDigit);
    out.negative = x < 0 && scaled.find_first_not_of('0') != std::string::npos;
    return out;
}

struct Pattern {
    bool grouped = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// "#,###,##0.00" gives grouping, one forced integer digit and exactly two decimals; a second '.'
// or a ',' after the point throws.
Pattern parsePattern(std::string_view format)
{
    Pattern p;
    bool afterPoint = false;
    for (char c : format) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            p.grouped = true;
        } else if (c == '0' || c == '#') {
            if (!afterPoint)
                p.minInteger += c == '0' ? 1 : 0;
            else {
                ++p.maxDecimals;
                // A '0' after a '#' still forces every decimal before it.
                if (c == '0')
                    p.minDecimals = p.maxDecimals;
            }
        } else {
            throw std::invalid_argument("unsupported display format \"" + std::string(format) + "\"");
        }
    }
    return p;
}

} // namespace

void SayiBicimle(LocalTable& table)
{
    for (std::size_t col = 0; col < table.columnCount(); ++col)
        if (table.columns()[col].type == FieldType::Double)
            table.setDisplayFormat(col, std::string(MoneyDisplayFormat));
}

QString formatDisplay(double value, std::string_view format)
{
    const QLocale locale;
    // Infinities and NaN take this path too, whatever the format.
    if (format.empty() || !std::isfinite(value)) {
        QLocale plain = locale;
        plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        return plain.toString(value, 'g', SignificantDigits);
    }
    const Pattern p = parsePattern(format);
    Fixed f = toFixed(value, p.maxDecimals);
    // Optional decimals drop their trailing zeros: "0.0#" shows 1.50 as "1.5" but keeps "1.0".
    while (f.fraction.size() > static_cast<std::size_t>(p.minDecimals) && f.fraction.back() == '0')
        f.fraction.pop_back();
    if (f.integer.size() < static_cast<std::size_t>(p.minInteger))
        f.integer.insert(0, static_cast<std::size_t>(p.minInteger) - f.integer.size(), '0');
    else if (p.minInteger == 0 && f.integer == "0")
        f.integer.clear(); // "#.00" shows 0.5 as ".50"

    QString out = f.negative ? locale.negativeSign() : QString();
    const QString groupSeparator = locale.groupSeparator();
    for (std::size_t i = 0; i < f.integer.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" gets them before the '2' and the '5'.
        if (p.grouped && i > 0 && (f.integer.size() - i) % 3 == 0)
            out += groupSeparator;
        out += QLatin1Char(f.integer[i]);
    }
    if (!f.fraction.empty())
        out += locale.decimalPoint() + QString::fromLatin1(f.fraction.data(), static_cast<qsizetype>(f.fraction.size()));
    return out;
}

bool TabloDoluMu(const LocalTable& table)
{
    return table.columnCount() > 0 && !table.isEmpty();
}

bool SeciliVarMi(LocalTable& table)
{
    if (!TabloDoluMu(table))
        return false;
    const int sec = table.columnIndex("SEC");
    if (sec < 0)
        throw std::logic_error("the table has no column SEC");
    const auto col = static_cast<std::size_t>(sec);
    // Whatever type SEC has, the value 1: a number, true or the text "1".
    const auto isOne = [](const CellValue& v) {
        if (const auto* i = std::get_if<std::int64_t>(&v))
            return *i == 1;
        if (const auto* d = std::get_if<double>(&v))
            return *d == 1.0;
        if (const auto* b = std::get_if<bool>(&v))
            return *b;
        if (const auto* s = std::get_if<std::string>(&v))
            return *s == "1";
        return false;
    };
    // Returning from inside the loop leaves the cursor on the matching row.
    for (table.first(); !table.eof(); table.next())
        if (isOne(table.value(table.recNo(), col)))
            return true;
    return false;
}

double IkiHaneYuvarla(double x)
{
    if (!std::isfinite(x))
        return x;
    const Fixed f = toFixed(x, 2);
    // The minus is added only for a nonzero result, so -0.001 comes back as 0, not -0.
    const std::string text = (f.negative ? "-" : "") + f.integer + "." + f.fraction;
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

} // namespace zelvan
