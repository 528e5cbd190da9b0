#include "ui/widgets/GridValueFormat.h"

#include "workstation/NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace zelvan::grid {

namespace {

// Some 2.7 million years either way: past any real date, well inside what qint64 and QDate hold.
constexpr double MaxDayNumber = 1e9;

} // namespace

bool isNumeric(FieldType type)
{
    return storageOf(type) != Storage::Bytes;
}

bool isDate(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

QDateTime fromDayNumber(double days)
{
    // Converting NaN or a huge number to whole days would be undefined.
    if (!(std::abs(days) < MaxDayNumber))
        return {};
    const double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * 86'400'000.0);
    qint64 day = static_cast<qint64>(whole);
    if (ms >= 86'400'000) {
        ms -= 86'400'000;
        ++day;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// A bad format is the program's mistake; the value is still shown, in the plain default.
QString formatted(double value, std::string_view format)
{
    try {
        return formatDisplay(value, format);
    } catch (const std::invalid_argument&) {
        return formatDisplay(value, {});
    }
}

QCollator textCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString cellText(const LocalTable& table, std::size_t row, std::size_t col)
{
    const ColumnDef& def = table.columns()[col];
    switch (def.type) {
    case FieldType::String: {
        const std::string_view text = table.text(row, col);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case FieldType::Blob: return {};
    case FieldType::Date: return QLocale().toString(fromDayNumber(table.real(row, col)).date(), QLocale::ShortFormat);
    case FieldType::DateTime: return QLocale().toString(fromDayNumber(table.real(row, col)), QLocale::ShortFormat);
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::Boolean:
        if (def.displayFormat.empty())
            return QString::number(table.integer(row, col));
        return formatted(static_cast<double>(table.integer(row, col)), def.displayFormat);
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Bcd: return formatted(table.real(row, col), def.displayFormat);
    }
    return {};
}

} // namespace zelvan::grid
