#pragma once
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zelvan::testing {

// Runs `act` on the dialog of type `Dialog` that `open` brings up over `owner`, inside its modal loop,
// as soon as it shows; false when none came up.
template <class Dialog>
bool inDialog(QObject& owner, const std::function<void()>& open, const std::function<void(Dialog&)>& act)
{
    bool shown = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* dialog = owner.findChild<Dialog*>();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        timer.stop();
        shown = true;
        act(*dialog);
    });
    timer.start();
    open();
    return shown;
}

} // namespace zelvan::testing
