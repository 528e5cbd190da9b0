#pragma once
#include <QTimer>
#include <QWidget>

namespace zelvan {

// A small spinning indicator shown while a load runs; hidden when idle.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    // Shows the indicator and animates it.
    void start();
    // Stops the animation and hides the indicator.
    void stop();
    bool running() const { return timer_.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
};

} // namespace zelvan
