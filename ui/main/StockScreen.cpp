#include "ui/main/StockScreen.h"

#include "ui/main/TForm1.h"

namespace zelvan {

StockScreen::StockScreen(TForm1& form) : QObject(&form), form_(form) {}

StockScreen::~StockScreen() = default;

void StockScreen::adaptToUserType(int) {}

} // namespace zelvan
