#include "ui/history/Tbakiyesiparisler.h"

namespace zelvan {

Tbakiyesiparisler::Tbakiyesiparisler(QWidget* owner, Connection&, const TSonucBilgisi&, Placement)
    : QDialog(owner)
{
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

void Tbakiyesiparisler::openModal(QWidget*, Connection&, const TSonucBilgisi&) {}

} // namespace zelvan
