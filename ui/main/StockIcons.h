#pragma once
#include <QPixmap>
#include <QSize>

namespace zelvan {

// The pictures of the stock list and the item entry dialog that the shared icon set lacks, drawn at
// run time like the others.

// A small photograph: the part has a picture ("Var").
QPixmap pictureIcon(int size = 20);

// Shown in the item entry dialog until the part's own picture has been loaded.
QPixmap itemPicturePlaceholder(QSize size);

} // namespace zelvan
