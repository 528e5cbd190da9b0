/*
 * Builds a small tool-window confirmation dialog: a sunken panel holds a plain-text summary label
 * in a bold fixed-pitch font, with a centred, wrapped question and two buttons centred between
 * stretches below it. The buttons end the modal loop with done(1) and done(2). reject() is
 * overridden so that Escape or closing the window also gives 2 instead of QDialog's 0. The
 * constructor leaves Label2 empty.
 */
#include "ui/main/TONAYSIP.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// Sets the size in pixels rather than points, so the text height does not follow the
// point-to-pixel conversion. The style hint lets Qt fall back to a face of the same kind when the
// family is missing. Every font made here is bold.
QFont pixelFont(const QString& family, int pixels, QFont::StyleHint hint = QFont::AnyStyle)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

TONAYSIP::TONAYSIP(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    // Fixed pitch, so that the padded labels line up their colons; any monospace face stands in.
    Label2->setFont(pixelFont(QStringLiteral("Courier New"), 16, QFont::TypeWriter));
    auto* framed = new QVBoxLayout(Panel1);
    framed->setContentsMargins(12, 10, 12, 10);
    framed->addWidget(Label2);

    Label1 = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Keeps the label's own family and changes only its size and weight.
    Label1->setFont(pixelFont(Label1->font().family(), 20));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Button1 = new QPushButton(QStringLiteral("Evet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Hayır"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2})
        b->setMinimumSize(120, 36);
    // The result 1 equals QDialog::Accepted, so checking exec() against Accepted also detects
    // "Evet". The result 2 is neither Accepted nor Rejected.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    // Sized by its content and not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With SetFixedSize, this minimum width on the wrapped question effectively sets the dialog's
    // width.
    Label1->setMinimumWidth(480);
}

void TONAYSIP::reject()
{
    // Escape and the window's close button both go through reject(). Without this override they
    // would end the dialog with 0.
    done(2);
}

} // namespace zelvan
