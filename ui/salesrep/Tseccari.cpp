#include "ui/salesrep/Tseccari.h"

namespace zelvan {

Tseccari::Tseccari(QWidget* owner, Connection&, TSonucBilgisi&) : QDialog(owner) {}

Tseccari::~Tseccari() = default;

std::optional<bool> Tseccari::Sec(QWidget*, Connection&, TSonucBilgisi&)
{
    return false;
}

} // namespace zelvan
