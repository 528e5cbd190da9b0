#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace zelvan {

// "Sipariş Onay": shows an order's summary and asks to confirm it. Ends with 1 for "Evet" and 2 for
// "Hayır" or a closed window.
class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    explicit TONAYSIP(QWidget* owner);

    void reject() override;

    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr; // the summary
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace zelvan
