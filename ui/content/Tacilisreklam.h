#pragma once
#include "ui/widgets/BackgroundTask.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

namespace zelvan {

class BusyIndicator;
class Connection;

// The opening adverts: one picture at a time with its title, paged by the buttons and the arrow keys;
// a click on a picture that carries an action closes the window with `PictureChosen` and leaves the
// action in `arama`. Every other way out (any other key, "Kapat") answers `Closed`.
class Tacilisreklam : public QDialog {
    Q_OBJECT
public:
    enum Result { PictureChosen = 1, Closed = 2 };

    explicit Tacilisreklam(QWidget* owner);
    ~Tacilisreklam() override;

    // Works on a clone of `connection`; opens on the first advert.
    void Ac(const Connection& connection);
    // Loads and shows the advert at `position` (from 1); ignored while a load runs.
    void REsimGoster(int position);
    bool loading() const noexcept { return load_.running(); }

    void Button1Click(); // previous
    void Button2Click(); // next
    void cxImage1Click();

    QLabel* Label1 = nullptr;
    QLabel* cxImage1 = nullptr;
    QSlider* zoom = nullptr;
    QToolButton* Button1 = nullptr;
    QToolButton* Button2 = nullptr;
    BusyIndicator* gifstokara = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1xxx = nullptr;

    int adet = 0;
    int sirasi = 0;
    QString arama;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPosition();
    void showZoomed();

    std::shared_ptr<Connection> con_;
    QImage picture_;
    QScrollArea* scroller_ = nullptr;
    BackgroundLoad load_;
};

} // namespace zelvan
