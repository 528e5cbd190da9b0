#pragma once

namespace zelvan {

class DataGrid;

// Fits the columns of a grid to its width: on screens wider than WideScreenLimit every visible column
// gets its weight's share of the grid's width less 30 pixels; on narrower ones each column is sized
// to its content.
void SutunlariOranla(DataGrid& grid, int screenWidth);
// The same for the screen the grid is shown on.
void SutunlariOranla(DataGrid& grid);
// Weighted fitting on every screen: each visible column gets its weight's share of the grid's width less
// 30 pixels (a weight of 0, nothing).
void fitToWeights(DataGrid& grid);

} // namespace zelvan
