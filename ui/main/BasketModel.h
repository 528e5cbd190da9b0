#pragma once
#include "remote/LocalTable.h"
#include "ui/screen/ClientSession.h"
#include "ui/screen/SepetToplamlari.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace zelvan {

// The server-side basket as the client holds it: the table `sepet`, its reload from the server, the
// marks of its lines and their totals. Screens that show or change the basket share this one model.
class BasketModel : public QObject {
    Q_OBJECT
public:
    explicit BasketModel(ClientSession& session, QObject* parent = nullptr);

    ClientSession& session() const noexcept { return session_; }

    // Reloads `sepet` from the server (connection message on, errors shown); false when it failed and
    // `sepet` is unchanged.
    bool SepetGetir();
    // Sets the mark of table row `row` here, then stores it on the server; a mark the server did not
    // store stays changed here until the next load.
    void mark(std::size_t row, std::int32_t secim);
    // Stores the mark of one line on the server; false when it could not, and the user is told why (the
    // order sends the marks the server holds, not those shown).
    bool SecimGonder(std::int32_t sirano, std::int32_t secim);
    // The totals of the marked lines.
    SepetToplamlari totals() const;
    // The numbers (SIRANO) of the marked lines.
    std::vector<std::int32_t> markedLines() const;
    // Whether `sepet` holds any of the lines numbered `lines`.
    bool holdsAnyOf(const std::vector<std::int32_t>& lines) const;

    LocalTable sepet;

signals:
    // Around the replacement of the rows, so that views read nothing in between.
    void replacing();
    void replaced();
    // `sepet` holds what the server answered.
    void loaded();

private:
    ClientSession& session_;
};

} // namespace zelvan
