#pragma once
#include "remote/LocalTable.h"

#include <QString>
#include <QStyleOptionViewItem>

class QPainter;

namespace zelvan {

// The prices of one stock row that the combined price cell shows.
struct RowPrices {
    double listeFiyat = 0; // LISTEFIYAT1
    double kampFiyat = 0;  // KAMPFIYAT, 0 without a campaign
    double indirim = 0;    // INDIRIM, percent
    double netFiyat = 0;   // NETFIYAT
    double kdvDahil = 0;   // KDVDAHIL
};

// Reads the prices of a stock row; a column the table lacks reads as 0.
RowPrices rowPrices(const LocalTable& table, std::size_t row);

// The text of the price cell: list price, the campaign price and the discount rate only when above 0,
// net price and price with VAT, each line ended by "\r\n", amounts as "#,###,##0.00".
QString FiyatBilgisiMetni(const RowPrices& prices);

// Paints the price cell of a table row: the selection colour or the row's alternating colour, then the
// text right-aligned and vertically centred, 10 pixels in from both sides.
void drawPriceCell(QPainter& painter, const QStyleOptionViewItem& option, const LocalTable& table, std::size_t row);

} // namespace zelvan
