#pragma once
#include <QWidget>

namespace zelvan {

// The legend of the stock-state icons: "Durum Açıklaması:" and each state's icon with its meaning, in
// one row, as the grids with a state column show them.
class StateLegend : public QWidget {
    Q_OBJECT
public:
    explicit StateLegend(QWidget* parent = nullptr);
};

} // namespace zelvan
