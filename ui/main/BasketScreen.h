#pragma once
#include <QObject>

namespace zelvan {

class TForm1;

// The basket tab: the grid of `sepet`, the marks, the totals and the order form below it.
class BasketScreen : public QObject {
    Q_OBJECT
public:
    explicit BasketScreen(TForm1& form);
    ~BasketScreen() override;
    void adaptToUserType(int type);
    // Reloads `sepet` from the server, writes the tab caption and the totals.
    void SepetGetir();

private:
    TForm1& form_;
};

} // namespace zelvan
