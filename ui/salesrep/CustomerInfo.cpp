/*
 * Builds the "Cari Bilgileri" caption/value group and produces its values from one row of a
 * customer table. A single constexpr table, Lines, drives both functions. Its captions become the
 * group's captions through an index-sequence expansion, and customerInfo walks the same table in
 * the same order, so the i-th value belongs to the i-th caption. Each entry holds up to three text
 * lines, and each text line is one cell or two cells with a joint between them.
 */
#include "ui/salesrep/CustomerInfo.h"

#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QGridLayout>
#include <QLabel>

#include <array>
#include <string_view>
#include <utility>

namespace zelvan {

namespace {

// One text line of a value: the cell `first`, or `first`, `joint` and `second`
// when `second` is named.
struct ValueLine {
    std::string_view first;
    std::string_view joint{};
    std::string_view second{};
};

struct InfoLine {
    const char* caption;
    std::array<ValueLine, 3> lines; // unused lines stay empty
    bool amount = false;            // `first` is money, shown "#,###,##0.00"; the value right-aligned
};

constexpr InfoLine Lines[] = {
    {"CariKod:", {{{"CARIKOD"}}}},
    {"Cari Adı:", {{{"CARIADI"}}}},
    {"Yetkili:", {{{"YETKILI"}}}},
    {"Özel Kod:", {{{"OZELKOD"}}}},
    {"Ana Grup:", {{{"ANAGRUP"}}}},
    {"Alt Grup:", {{{"ALTGRUP"}}}},
    {"Adres:", {{{"ADRES1"}, {"ADRES2"}, {"ILCE", "/", "IL"}}}},
    {"Telefon:", {{{"TEL1"}, {"TEL2"}}}},
    {"Fax:", {{{"FAX1"}, {"FAX2"}}}},
    {"Gsm:", {{{"GSM"}}}},
    {"Vergi D.:", {{{"VERGIDAIRESI", "/", "VERGINO"}}}},
    {"E-mail:", {{{"EMAIL"}}}},
    {"Bakiye:", {{{"TLBAKIYE", " ", "DURUM"}}}, true},
    {"Vade (Gün):", {{{"VADE"}}}},
    {"İndirim %:", {{{"INDIRIM"}}}},
};

// There are 15 lines, which gives 15 captions and 15 values.
constexpr std::size_t LineCount = std::size(Lines);

constexpr int textLines(const InfoLine& line)
{
    // Counts the used slots; for example, Adres gives 3, Telefon 2 and Bakiye 1.
    int n = 0;
    for (const ValueLine& l : line.lines)
        n += l.first.empty() ? 0 : 1;
    return n;
}

QString cellText(const LocalTable& table, std::size_t row, std::string_view field, bool money)
{
    const int col = table.columnIndex(field);
    // A field missing from the table (a negative index) or a null cell gives empty text rather
    // than an error.
    if (col < 0 || table.isNull(row, static_cast<std::size_t>(col)))
        return {};
    if (money)
        return formatDisplay(table.number(row, static_cast<std::size_t>(col)), MoneyDisplayFormat);
    return RowValues(table, row).text(field);
}

// Expands every Lines[I].caption into one initializer list at compile time, keeping the table's
// order.
template <std::size_t... I> CaptionValueGroup* groupOfLines(QWidget* parent, std::index_sequence<I...>)
{
    return new CaptionValueGroup(QStringLiteral("Cari Bilgileri"), {Lines[I].caption...}, Qt::AlignLeft, parent);
}

} // namespace

CaptionValueGroup* newCustomerInfoGroup(QWidget* parent)
{
    CaptionValueGroup* group = groupOfLines(parent, std::make_index_sequence<LineCount>());
    group->setObjectName(QStringLiteral("cariBilgileri"));
    auto* grid = static_cast<QGridLayout*>(group->layout());
    // i indexes both the group's lines and Lines, which holds because the group was built from
    // exactly those captions.
    for (int i = 0; i < group->lines(); ++i) {
        const InfoLine& line = Lines[static_cast<std::size_t>(i)];
        if (line.amount)
            group->value(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // This alignment replaces the amount alignment above on a line with several text lines;
        // Bakiye has only one.
        if (textLines(line) > 1) {
            group->value(i)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Relies on the group's layout being a grid with captions in column 0, so that the
            // caption lines up with the first text line.
            static_cast<QLabel*>(grid->itemAtPosition(i, 0)->widget())->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
    return group;
}

std::vector<QString> customerInfo(const LocalTable& customers, std::size_t row)
{
    std::vector<QString> values;
    values.reserve(LineCount);
    for (const InfoLine& line : Lines) {
        QStringList texts;
        for (const ValueLine& l : line.lines) {
            // An empty first cell marks a slot that is not used.
            if (l.first.empty())
                continue;
            QString text = cellText(customers, row, l.first, line.amount);
            // For example, VERGIDAIRESI "A" with VERGINO "12" gives "A/12"; a null VERGINO gives
            // "A/".
            if (!l.second.empty())
                text += QString::fromUtf8(l.joint.data(), static_cast<qsizetype>(l.joint.size()))
                    + cellText(customers, row, l.second, false);
            texts.push_back(text);
        }
        // When every cell is empty, Adres still yields "\n\n", because empty texts are joined too.
        values.push_back(texts.join(QLatin1Char('\n')));
    }
    return values;
}

} // namespace zelvan
