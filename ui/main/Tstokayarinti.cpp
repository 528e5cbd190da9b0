/*
 * Asks for the quantity of one stock item to add to the basket, showing its details and a picture
 * and working out its prices. The public fields kdvoran, kdvlifiyat, _stokno and _bag are read on
 * the first show and the first activation, so they need values before then. On the first show
 * TutarIlkHesap sets a total from kdvlifiyat. On the first activation ResimGoster starts a
 * background task whose progress and picture come back as queued calls on the user-interface
 * thread. Key releases in the amount fields recompute through TutarHesapla, and Enter moves focus
 * or confirms. done() and the destructor both cancel the picture task.
 */
#include "ui/main/Tstokayarinti.h"

#include "ui/widgets/AmountEdit.h"
#include "ui/main/ItemPicture.h"
#include "ui/main/StockIcons.h"
#include "ui/widgets/BackgroundTask.h"
#include "remote/Connection.h"
#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvan {

namespace {

// Used both as the minimum size of the picture area and as the size of the placeholder shown until
// a picture arrives.
constexpr QSize PictureSize(380, 260);

// The label wraps so that a long description grows the dialog's height rather than its width; its
// text stays selectable for copying.
QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

bool isEnter(const QKeyEvent& key)
{
    // Accepts both the main Return key and the keypad Enter key.
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

Tstokayarinti::Tstokayarinti(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("stokayarinti"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);

    auto* info = new QFormLayout;
    barkod = valueLabel(this);
    adi = valueLabel(this);
    finishkod = valueLabel(this);
    marka = valueLabel(this);
    model = valueLabel(this);
    info->addRow(QStringLiteral("Barkod:"), barkod);
    info->addRow(QStringLiteral("Açıklama:"), adi);
    info->addRow(QStringLiteral("Finish Kod:"), finishkod);
    info->addRow(QStringLiteral("Marka:"), marka);
    info->addRow(QStringLiteral("Model:"), model);
    layout->addLayout(info);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(PictureSize);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture_ = itemPicturePlaceholder(PictureSize);
    Image1->setPixmap(picture_);
    // A stretch factor of 1 gives the picture all spare height when the dialog is enlarged.
    layout->addWidget(Image1, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(8);
    // Stays hidden until ProgressGoster runs for a picture download.
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    auto* amounts = new QGridLayout;
    adet = new QSpinBox(this);
    adet->setObjectName(QStringLiteral("adet"));
    // These bounds are the same ones that miktar() checks and that the warning in ParcaliTus1Click
    // quotes.
    adet->setRange(MinQuantity, MaxQuantity);
    adet->setValue(1);
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    birimfiyat = new AmountEdit(this);
    indirimoran = new QLabel(QStringLiteral("İndirim:"), this);
    indoran = new AmountEdit(this);
    indtutar = new AmountEdit(this);
    kdvdahiltutar = new AmountEdit(this);
    geneltutar = new AmountEdit(this);
    // All five fields start read-only, and setPricesEditable unlocks only birimfiyat and indoran.
    // The filter lets a key release in any of them recompute the amounts.
    for (AmountEdit* field : {birimfiyat, indoran, indtutar, kdvdahiltutar, geneltutar}) {
        field->setReadOnly(true);
        field->setValue(0);
        field->installEventFilter(this);
    }
    // adet is filtered only for Enter. Its value changes already reach adetChange through
    // valueChanged, so the filter does not recompute on its key releases.
    adet->installEventFilter(this);
    amounts->addWidget(new QLabel(QStringLiteral("Adet:"), this), 0, 0);
    amounts->addWidget(adet, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Fiyat:"), this), 1, 0);
    amounts->addWidget(birimfiyat, 1, 1);
    amounts->addWidget(indirimoran, 2, 0);
    amounts->addWidget(indoran, 2, 1);
    amounts->addWidget(indtutar, 2, 2);
    amounts->addWidget(new QLabel(QStringLiteral("KDV Dahil:"), this), 3, 0);
    amounts->addWidget(kdvdahiltutar, 3, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Tutar:"), this), 4, 0);
    amounts->addWidget(geneltutar, 4, 1);
    amounts->setColumnStretch(1, 1);
    amounts->setColumnStretch(2, 1);
    layout->addLayout(amounts);

    auto* buttons = new QHBoxLayout;
    ParcaliTus1 = new QPushButton(QStringLiteral("Sipariş ekle"), this);
    ParcaliTus2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    // Enter confirms only where the keys say so, never through a default button.
    for (QPushButton* button : {ParcaliTus1, ParcaliTus2}) {
        button->setAutoDefault(false);
        button->setMinimumHeight(36);
    }
    buttons->addStretch();
    buttons->addWidget(ParcaliTus1);
    buttons->addWidget(ParcaliTus2);
    layout->addLayout(buttons);

    connect(adet, &QSpinBox::valueChanged, this, &Tstokayarinti::adetChange);
    connect(ParcaliTus1, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus1Click);
    connect(ParcaliTus2, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus2Click);
    adet->setFocus();
}

Tstokayarinti::~Tstokayarinti()
{
    // Raises the cancel flag so that the running task is told to stop.
    cancelPicture();
}

void Tstokayarinti::setPricesEditable(bool editable)
{
    birimfiyat->setReadOnly(!editable);
    indoran->setReadOnly(!editable);
}

std::optional<int> Tstokayarinti::miktar() const
{
    bool ok = false;
    // Parses the text as typed instead of value(), which keeps the last accepted number. Empty or
    // half-typed text fails the parse, and for example "10001" fails the range check, so both give
    // nullopt.
    const int quantity = QLocale().toInt(adet->cleanText(), &ok);
    if (!ok || quantity < MinQuantity || quantity > MaxQuantity)
        return std::nullopt;
    return quantity;
}

void Tstokayarinti::TutarIlkHesap()
{
    // When the typed quantity is invalid, it counts as 1. For example, 3 × kdvlifiyat 12.5 gives
    // 37.5.
    const int quantity = miktar().value_or(1);
    geneltutar->setValue(IkiHaneYuvarla(quantity * kdvlifiyat));
}

void Tstokayarinti::TutarHesapla()
{
    // This gives the VAT factor; for example, kdvoran 18 gives 1.18.
    const double f = kdvoran / 100 + 1;
    double a = birimfiyat->value();
    const double rate = indoran->value();
    if (rate > 0.0001)
        a -= IkiHaneYuvarla(a * rate / 100);
    // indtutar holds the unit price after the discount, not the discount itself. For example,
    // price 100 at 10% gives 90, then 90 × 1.18 = 106.2, and 3 pieces give 318.6. A rate up to
    // 0.0001 counts as no discount.
    indtutar->setValue(a);
    kdvdahiltutar->setValue(IkiHaneYuvarla(indtutar->value() * f));
    // Multiplies by the spin box's last accepted value, not by the typed text that miktar() reads.
    geneltutar->setValue(IkiHaneYuvarla(kdvdahiltutar->value() * adet->value()));
}

void Tstokayarinti::adetChange()
{
    // TutarHesapla runs second and overwrites geneltutar, so the total shown comes from the unit
    // price, discount and VAT rate.
    TutarIlkHesap();
    TutarHesapla();
}

void Tstokayarinti::ParcaliTus1Click()
{
    // An out-of-range quantity keeps the dialog open and selects the quantity for retyping.
    if (!miktar()) {
        MesajGoster(QStringLiteral("Miktar 1 ile 10000 arasında olmalıdır !"), mtWarning, mbOKOnly, mbOK);
        adet->setFocus();
        adet->selectAll();
        return;
    }
    done(1);
}

void Tstokayarinti::ParcaliTus2Click()
{
    done(2);
}

void Tstokayarinti::done(int result)
{
    // Cancelling before closing means queued steps that arrive later are dropped, and the task
    // sees its flag.
    cancelPicture();
    QDialog::done(result);
}

void Tstokayarinti::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once per opening: showing the dialog again (restored from the task bar) keeps what was worked out.
    if (!totalStarted_) {
        totalStarted_ = true;
        TutarIlkHesap();
    }
    // The dialog may already be active when it is shown, and then no later activation change would
    // start the picture.
    if (isActiveWindow())
        FormActivate();
}

void Tstokayarinti::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange fires on both gaining and losing focus; only gaining focus counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Tstokayarinti::FormActivate()
{
    // One picture per opening: becoming active again (after a message) does not load it twice.
    if (!pictureStarted_)
        ResimGoster();
    // Selecting the whole quantity lets the next digits typed replace it.
    adet->selectAll();
}

void Tstokayarinti::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Rescales from the stored full picture, not from the label's already scaled pixmap, so
    // repeated resizes do not lose detail.
    showPicture(picture_);
}

bool Tstokayarinti::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false still lets the field handle the key itself.
    if (event->type() == QEvent::KeyRelease && watched != adet) {
        TutarHesapla();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event)))
        return QDialog::eventFilter(watched, event);
    if (watched == adet) {
        // Enter in the quantity does the same as the "Sipariş ekle" button.
        ParcaliTus1Click();
        return true;
    }
    // Enter moves between the unit price and the discount rate, in both directions.
    if (watched == birimfiyat) {
        indoran->setFocus();
        indoran->selectAll();
        return true;
    }
    if (watched == indoran) {
        birimfiyat->selectAll();
        birimfiyat->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tstokayarinti::ResimGoster()
{
    // Without a connection the placeholder stays, and pictureStarted_ stays false, so every
    // activation returns here again.
    if (_bag == nullptr)
        return;
    // Any earlier task is cancelled, and the new task gets its own flag, so the old task's late
    // steps are dropped.
    cancelPicture();
    pictureStarted_ = true;
    pictureDone_ = false;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    pictureCancelled_ = cancelled;
    // The task never waits for the dialog: each step is queued to the user-interface thread and
    // dropped there when the dialog has gone or closed in between.
    const QPointer<Tstokayarinti> self(this);
    // Each step is posted to qApp, which lives on the user-interface thread. The check on self and
    // the flag runs there, when the step is delivered, not when it is posted.
    const auto post = [self, cancelled](std::function<void(Tstokayarinti&)> step) {
        QMetaObject::invokeMethod(
            qApp,
            [self, cancelled, step = std::move(step)] {
                if (self && !*cancelled)
                    step(*self);
            },
            Qt::QueuedConnection);
    };
    PictureSteps steps;
    steps.ProgressGoster = [post](std::int64_t maximum) { post([maximum](Tstokayarinti& d) { d.ProgressGoster(maximum); }); };
    steps.ProgressIlerle = [post](std::int64_t position) { post([position](Tstokayarinti& d) { d.ProgressIlerle(position); }); };
    steps.showPicture = [post](const QImage& picture) {
        post([picture](Tstokayarinti& d) { d.showPicture(QPixmap::fromImage(picture)); });
    };
    steps.ProgressGizle = [post] { post([](Tstokayarinti& d) { d.ProgressGizle(); }); };
    // The task gets its own cloned connection and a copy of the item number, so it reads nothing
    // from the dialog.
    std::shared_ptr<Connection> clone = _bag->Clone();
    const std::int32_t stokno = _stokno;
    startBackgroundTask(
        qApp,
        [clone, stokno, cancelled, steps, post] {
            ResimVerx4(*clone, stokno, *cancelled, steps);
            // This flag is set only through post, so it is skipped after cancellation.
            // cancelPicture sets it directly in that case.
            post([](Tstokayarinti& d) { d.pictureDone_ = true; });
            // The result and the finishing callback are unused; everything reaches the dialog
            // through posted steps.
            return false;
        },
        [](bool) {});
}

void Tstokayarinti::cancelPicture()
{
    if (pictureCancelled_)
        *pictureCancelled_ = true;
    // This flag is true after a cancellation even when no task ever ran.
    pictureDone_ = true;
}

void Tstokayarinti::ProgressGoster(std::int64_t maximum)
{
    ProgressBar1->setRange(0, static_cast<int>(maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void Tstokayarinti::ProgressIlerle(std::int64_t position)
{
    ProgressBar1->setValue(static_cast<int>(position));
}

void Tstokayarinti::ProgressGizle()
{
    ProgressBar1->hide();
}

void Tstokayarinti::showPicture(const QPixmap& picture)
{
    picture_ = picture;
    Image1->setPixmap(picture_.scaled(Image1->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace zelvan
