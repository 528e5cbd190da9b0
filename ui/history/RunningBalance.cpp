#include "ui/history/RunningBalance.h"

#include "workstation/NumberFormat.h"

#include <QLocale>

#include <stdexcept>
#include <string>

namespace zelvan {

std::string_view balanceMark(double balance)
{
    if (balance > 0)
        return "B";
    if (balance < 0)
        return "A";
    return " ";
}

void checkBalanceColumns(const LocalTable& table, std::string_view answer)
{
    const auto require = [&](std::string_view column, Storage storage, const char* kind) {
        const int col = table.columnIndex(column);
        if (col < 0 || storageOf(table.columns()[static_cast<std::size_t>(col)].type) != storage)
            throw std::runtime_error(std::string(answer) + " answer without a " + kind + " column "
                                     + std::string(column));
    };
    require("BAKIYE", Storage::Real, "floating-point");
    require("D", Storage::Bytes, "text");
}

void runBalance(LocalTable& table)
{
    if (table.isEmpty())
        return;
    const auto borc = static_cast<std::size_t>(table.columnIndex("BORC"));
    const auto alacak = static_cast<std::size_t>(table.columnIndex("ALACAK"));
    double balance = 0;
    for (table.first(); !table.eof(); table.next()) {
        const std::size_t row = table.recNo();
        // Kuruş amounts summed in binary leave noise (0.1 + 0.2 − 0.3 is not 0): the balance is rounded to
        // kuruş at every row, so that a settled account is exactly 0 and keeps the blank mark.
        balance = IkiHaneYuvarla(balance + table.number(row, borc) - table.number(row, alacak));
        table.edit();
        table.setFieldValue("BAKIYE", balance);
        table.setFieldValue("D", std::string(balanceMark(balance)));
        table.post();
    }
    table.first();
}

QString netBalanceText(double debit, double credit)
{
    // The sums of many amounts carry binary noise; shown in the general form it would read 709518,839999998.
    return formatDisplay(IkiHaneYuvarla(debit - credit), {});
}

QString netMarkText(const QString& net)
{
    bool parsed = false;
    const double value = QLocale().toDouble(net, &parsed);
    if (!parsed)
        return QStringLiteral("B");
    return QLatin1Char(' ') + QString::fromLatin1(balanceMark(value)).trimmed();
}

} // namespace zelvan
