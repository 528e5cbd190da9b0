#pragma once

class QWidget;

namespace zelvan {

// Spreads a window over the screen it is on: `side` pixels from the left and right edges, `top` pixels
// from the top, 150 pixels shorter than the screen.
void spreadOverScreen(QWidget& window, int side, int top);

} // namespace zelvan
