#pragma once
#include "remote/LocalTable.h"
#include "ui/salesrep/Tseccari.h"
#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace zelvan::testing {

// Runs `act` on every customer desk that shows, inside its modal loop, once per
// desk.
class DeskAnswer {
public:
    explicit DeskAnswer(std::function<void(Tseccari&)> act)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, act = std::move(act)] {
            auto* desk = qobject_cast<Tseccari*>(QApplication::activeModalWidget());
            if (desk == nullptr || desk == answered_)
                return;
            answered_ = desk;
            ++shown;
            act(*desk);
        });
        timer_.start();
    }
    int shown = 0;

private:
    QTimer timer_;
    const Tseccari* answered_ = nullptr;
};

// What a representative does to work for `account`: lists all his customers,
// focuses its row and presses "Seç". A desk without that account would never
// close: the test fails and the program stops there instead of waiting for
// ever.
inline std::function<void(Tseccari&)> chooseAccount(std::int32_t account)
{
    return [account](Tseccari& desk) {
        desk.sBitBtn2->click();
        const int col = desk.CARILER.columnIndex("CARINO");
        for (std::size_t row = 0; col >= 0 && row < desk.CARILER.rowCount(); ++row)
            if (desk.CARILER.integer(row, static_cast<std::size_t>(col)) == account) {
                desk.cxGrid1->setFocusedTableRow(row);
                desk.Sec1->click();
                return;
            }
        ADD_FAILURE() << "the desk does not list account " << account;
        std::abort();
    };
}

} // namespace zelvan::testing
