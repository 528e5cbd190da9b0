/*
 * Sizes a window over its screen with side and top margins, falling back to the primary screen and
 * doing nothing without any screen.
 */
#include "ui/screen/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zelvan {

void spreadOverScreen(QWidget& window, int side, int top)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window.setGeometry(area.left() + side, area.top() + top, area.width() - 2 * side, area.height() - 150);
}

} // namespace zelvan
