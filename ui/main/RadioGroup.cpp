/*
 * Keeps each radio button together with its number in a list, in the same order as the buttons
 * stand in the layout above the trailing stretch, so an item's index means the same in both.
 * Exclusivity comes from the QButtonGroup. User clicks reach itemClicked through
 * QButtonGroup::buttonClicked, which setChecked does not trigger.
 */
#include "ui/main/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvan {

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), layout_(new QVBoxLayout(this)), group_(new QButtonGroup(this))
{
    layout_->setContentsMargins(8, 4, 8, 4);
    // The stretch stays last so that the buttons gather at the top; addItem inserts before it.
    layout_->addStretch();
    connect(group_, &QButtonGroup::buttonClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::clear()
{
    for (const Item& item : items_) {
        group_->removeButton(item.button);
        // Deleting the button also takes it out of the layout, so only the stretch is left.
        delete item.button;
    }
    items_.clear();
}

void RadioGroup::addItem(const QString& text, std::int32_t number)
{
    auto* button = new QRadioButton(text, this);
    group_->addButton(button);
    // count() - 1 is the stretch's place: with two items the layout holds button, button, stretch,
    // so the new button goes in at 2.
    layout_->insertWidget(layout_->count() - 1, button);
    items_.push_back({button, number});
}

int RadioGroup::count() const
{
    return static_cast<int>(items_.size());
}

QString RadioGroup::itemText(int index) const
{
    return button(index)->text();
}

std::int32_t RadioGroup::itemNumber(int index) const
{
    // at() throws std::out_of_range for an index outside the items, -1 included.
    return items_.at(static_cast<std::size_t>(index)).number;
}

QRadioButton* RadioGroup::button(int index) const
{
    return items_.at(static_cast<std::size_t>(index)).button;
}

int RadioGroup::itemIndex() const
{
    // The group is exclusive, so at most one button is checked and the first one found is the
    // selection.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].button->isChecked())
            return static_cast<int>(i);
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    // Any other index, -1 or one past the end, clears the selection.
    if (index >= 0 && index < count()) {
        button(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; unchecking needs it released for a moment.
    group_->setExclusive(false);
    for (const Item& item : items_)
        item.button->setChecked(false);
    group_->setExclusive(true);
}

} // namespace zelvan
