#pragma once
#include <QDialog>

#include <optional>

namespace zelvan {

class Connection;
class TSonucBilgisi;

// "Cari Seçimi": the sales representative's desk, where he picks the customer account he works for.
class Tseccari : public QDialog {
    Q_OBJECT
public:
    // `bag` is the main connection; choosing a customer writes CARINO, carikod and CariAdi of `bilgim`.
    Tseccari(QWidget* owner, Connection& bag, TSonucBilgisi& bilgim);
    ~Tseccari() override;

    // Opens the desk over `owner`: the counts, then the modal showing. Whether a customer was chosen;
    // nothing when the counts could not be fetched (reported; the desk was not shown).
    static std::optional<bool> Sec(QWidget* owner, Connection& bag, TSonucBilgisi& bilgim);
};

} // namespace zelvan
