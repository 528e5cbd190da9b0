/*
 * Holds the client's copy of the basket and talks to the server for it. Each call uses a fresh
 * clone of the session's connection. A reload signals replacing and replaced around the swap of
 * the rows, then loaded. A mark is written to the local row first and then sent to the server.
 */
#include "ui/main/BasketModel.h"

#include "ui/main/BasketColumns.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <algorithm>

namespace zelvan {

BasketModel::BasketModel(ClientSession& session, QObject* parent) : QObject(parent), session_(session) {}

bool BasketModel::SepetGetir()
{
    const std::unique_ptr<Connection> clone = session_.bagc.Clone();
    const bool ok = callReported(*clone, [&](TServerMethods1Client& proxy) {
        LocalTable& answer = proxy.SepetVer(session_.sbilgi.CARINO());
        checkBasketAnswer(answer);
        // The destructor emits replaced even if the move or SayiBicimle throws, so a view detached
        // by replacing is always attached again.
        struct Replaced {
            BasketModel& model;
            ~Replaced() { emit model.replaced(); }
        };
        // replacing is emitted only after checkBasketAnswer has passed, so a rejected answer never
        // detaches the grid and leaves sepet untouched.
        emit replacing();
        const Replaced done{*this};
        sepet = std::move(answer);
        SayiBicimle(sepet);
    });
    if (ok)
        emit loaded();
    return ok;
}

bool BasketModel::SecimGonder(std::int32_t sirano, std::int32_t secim)
{
    const std::unique_ptr<Connection> clone = session_.bagc.Clone();
    return callReported(*clone, [&](TServerMethods1Client& proxy) { proxy.SepetSecimGuncelle(sirano, secim); });
}

void BasketModel::mark(std::size_t row, std::int32_t secim)
{
    // setRecNo moves the table cursor, because edit and post act on the current row.
    sepet.setRecNo(row);
    sepet.edit();
    sepet.setFieldValue("SEC", std::int64_t{secim});
    sepet.post();
    // The server call comes after the local change. A failure is reported, but the local mark
    // stays until the next SepetGetir.
    SecimGonder(RowValues(sepet, row).whole("SIRANO"), secim);
}

SepetToplamlari BasketModel::totals() const
{
    return sepetToplamlari(sepet);
}

std::vector<std::int32_t> BasketModel::markedLines() const
{
    std::vector<std::int32_t> lines;
    for (std::size_t row = 0; row < sepet.rowCount(); ++row) {
        const RowValues line(sepet, row);
        // Only SEC equal to 1 counts as marked; any other value is unmarked.
        if (line.whole("SEC") == 1)
            lines.push_back(line.whole("SIRANO"));
    }
    return lines;
}

bool BasketModel::holdsAnyOf(const std::vector<std::int32_t>& lines) const
{
    for (std::size_t row = 0; row < sepet.rowCount(); ++row)
        if (std::find(lines.begin(), lines.end(), RowValues(sepet, row).whole("SIRANO")) != lines.end())
            return true;
    return false;
}

} // namespace zelvan
