#pragma once
#include <QIcon>
#include <QPixmap>

namespace zelvan {

// The pictures of the build, drawn at run time so that the program carries no picture files.

// Tab icons by their number in the tab image list (0 to 13); a null icon for any other number.
inline constexpr int TabIconCount = 14;
QIcon tabIcon(int number);

// Stock states by their `DURUM` value.
enum StockState : int {
    ssYok = 0,
    ssVar = 1,
    ssTelefonAciniz = 2,
    ssYolda = 3,
    ssOzelSiparis = 4,
    ssTedarikSurecinde = 5,
};
inline constexpr int StockStateCount = 6;

// The icon of a stock state (a `DURUM` value), `size` pixels square; a null pixmap for an unknown
// state.
QPixmap statusIcon(int state, int size = 16);

QPixmap companyLogo();
// The icon of the general menu button, 48×48.
QIcon menuIcon();
// The banner picture shown until the server's banner has been loaded.
QPixmap defaultBanner();

} // namespace zelvan
