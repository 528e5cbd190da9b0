#include "ui/main/BasketScreen.h"

#include "ui/main/TForm1.h"

namespace zelvan {

BasketScreen::BasketScreen(TForm1& form) : QObject(&form), form_(form) {}

BasketScreen::~BasketScreen() = default;

void BasketScreen::adaptToUserType(int) {}

void BasketScreen::SepetGetir() {}

} // namespace zelvan
