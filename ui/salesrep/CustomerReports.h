#pragma once
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace zelvan {

class Connection;
class TSonucBilgisi;

// The customer row the desk had focused when a report entry was chosen.
struct FocusedCustomer {
    std::int32_t carino = 0;
    QString saticisi; // the customer's representative
};

// The desk's report entries: the date dialog, then the server's PDF saved in the Documents folder and
// opened with the desktop's viewer. `bag` is the main connection, `bilgim` the identity record.
void CariOzetiGoster(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim,
                     const std::optional<FocusedCustomer>& row);                        // report 6, one customer
void CariAlisSatisTablosu(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim,
                          const std::optional<FocusedCustomer>& row);                   // report 7
void CariTopluAlacakVadeleri(QWidget* owner, Connection& bag, const TSonucBilgisi& bilgim); // report 6, all

} // namespace zelvan
