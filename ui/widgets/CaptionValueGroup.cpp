/*
 * Builds a two-column grid with the captions on the left and empty value labels on the right, one
 * row per caption in the given order. The value labels are kept in values_, so a line index equals
 * the caption's position in the list.
 */
#include "ui/widgets/CaptionValueGroup.h"

#include <QGridLayout>
#include <QLabel>

namespace zelvan {

CaptionValueGroup::CaptionValueGroup(const QString& title, std::initializer_list<const char*> captions,
                                     Qt::Alignment valueAlignment, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    int line = 0;
    for (const char* caption : captions) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        auto* value = new QLabel(this);
        // Plain text keeps ampersands and markup in server values from being interpreted.
        value->setTextFormat(Qt::PlainText);
        value->setAlignment(valueAlignment | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, line, 0);
        grid->addWidget(value, line, 1);
        values_.push_back(value);
        ++line;
    }
    // Only the value column widens with the group.
    grid->setColumnStretch(1, 1);
    // The extra stretching row below the last pair keeps the pairs packed at the top.
    grid->setRowStretch(line, 1);
}

void CaptionValueGroup::clearValues()
{
    for (QLabel* value : values_)
        value->clear();
}

void CaptionValueGroup::setLeastValueWidth(int pixels)
{
    for (QLabel* value : values_)
        value->setMinimumWidth(pixels);
}

} // namespace zelvan
