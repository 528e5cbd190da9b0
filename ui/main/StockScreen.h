#pragma once
#include <QObject>

namespace zelvan {

class TForm1;

// The stock list: the search bar's search, the grid of `stok` in the tab "Stok Listesi", its layout.
class StockScreen : public QObject {
    Q_OBJECT
public:
    explicit StockScreen(TForm1& form);
    ~StockScreen() override;
    void adaptToUserType(int type);

private:
    TForm1& form_;
};

} // namespace zelvan
