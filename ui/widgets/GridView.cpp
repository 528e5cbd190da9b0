/*
 * A table view that turns plain typed characters into an incremental search through the `search`
 * callback, and routes an unmodified Enter or Return on a current row to `enter`. The search
 * prefix is kept between keys. It is cleared after a pause of more than a second, on Enter, on any
 * key it does not use other than Shift, and when focus leaves.
 */
#include "ui/widgets/GridView.h"

#include <QKeyEvent>

namespace zelvan::grid {

namespace {

// Typed keys further apart than this start a new incremental search.
constexpr qint64 SearchPauseMs = 1000;

} // namespace

void GridView::keyPressEvent(QKeyEvent* event)
{
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Without the callback, a current index, or with any modifier held, Enter goes to the normal
    // key handling.
    if (enterKey && event->modifiers() == Qt::NoModifier && enter && currentIndex().isValid()) {
        searchPrefix_.clear();
        enter();
        event->accept();
        return;
    }
    if (typed(*event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::focusOutEvent(QFocusEvent* event)
{
    searchPrefix_.clear();
    QTableView::focusOutEvent(event);
}

bool GridView::typed(const QKeyEvent& event)
{
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The pause is checked before the key is used, so the first key after a long pause starts a
    // fresh prefix.
    if (lastSearchKey_.isValid() && lastSearchKey_.elapsed() > SearchPauseMs)
        searchPrefix_.clear();
    if (event.key() == Qt::Key_Backspace && plain && !searchPrefix_.isEmpty()) {
        searchPrefix_.chop(1);
        lastSearchKey_.start();
        if (!searchPrefix_.isEmpty() && search)
            search(searchPrefix_);
        return true;
    }
    const QString text = event.text();
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        lastSearchKey_.start();
        // A key that matches no row is dropped, so the prefix always names a row.
        if (search && search(searchPrefix_ + text))
            searchPrefix_ += text;
        return true;
    }
    // Shift alone keeps the prefix so capital letters can be typed.
    if (event.key() != Qt::Key_Shift)
        searchPrefix_.clear();
    return false;
}

} // namespace zelvan::grid
