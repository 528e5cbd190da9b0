#include "ui/screen/GridFitting.h"

#include "ui/widgets/ColumnFitting.h"
#include "ui/widgets/DataGrid.h"

#include <QScreen>

namespace zelvan {

namespace {
// What the grid's border and vertical scroll bar take from the width the columns share.
constexpr int GridReserve = 30;
} // namespace

void fitToWeights(DataGrid& grid)
{
    grid.fitByWeight(grid.width() - GridReserve);
}

void SutunlariOranla(DataGrid& grid, int screenWidth)
{
    if (wideScreen(screenWidth))
        fitToWeights(grid);
    else
        grid.bestFit();
}

void SutunlariOranla(DataGrid& grid)
{
    const QScreen* screen = grid.screen();
    SutunlariOranla(grid, screen ? screen->geometry().width() : 0);
}

} // namespace zelvan
