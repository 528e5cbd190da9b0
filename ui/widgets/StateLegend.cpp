/*
 * Builds one horizontal row: a heading, then for each Legend entry the state's 16-pixel icon
 * followed by its caption, and a trailing stretch that packs them to the left.
 */
#include "ui/widgets/StateLegend.h"

#include "ui/widgets/Icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zelvan {

namespace {

// The blanks inside each label are the only space between entries.
struct LegendEntry {
    int state;
    const char* label;
};
// The states in the order the legend shows them.
constexpr LegendEntry Legend[] = {
    {ssVar, " Stok mevcut  "},
    {ssTelefonAciniz, " Telefon Açınız  "},
    {ssYolda, " Yolda  "},
    {ssTedarikSurecinde, " Tedarik Sürecinde "},
    {ssOzelSiparis, " Özel Sipariş  "},
    {ssYok, " Yok  "},
};

} // namespace

StateLegend::StateLegend(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    "), this));
    for (const LegendEntry& entry : Legend) {
        auto* icon = new QLabel(this);
        icon->setPixmap(statusIcon(entry.state));
        row->addWidget(icon);
        row->addWidget(new QLabel(QString::fromUtf8(entry.label), this));
    }
    row->addStretch();
}

} // namespace zelvan
