#include "ui/salesrep/CustomerReports.h"

namespace zelvan {

void CariOzetiGoster(QWidget*, Connection&, const TSonucBilgisi&, const std::optional<FocusedCustomer>&) {}
void CariAlisSatisTablosu(QWidget*, Connection&, const TSonucBilgisi&, const std::optional<FocusedCustomer>&) {}
void CariTopluAlacakVadeleri(QWidget*, Connection&, const TSonucBilgisi&) {}

} // namespace zelvan
