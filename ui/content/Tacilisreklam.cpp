/*
 * Builds the opening advert dialog: a title, a zoomable picture in a scroll area, paging arrows, a
 * busy indicator, a position label and a close button. Ac clones the connection and shows advert
 * 1. REsimGoster fetches the count and one advert on a background worker into a shared Advert, and
 * the finishing callback copies it into the widgets. The arrows, by button or key, move sirasi
 * only while no load runs. A click on the picture closes with PictureChosen when the advert has
 * action text; the close button and other keys close with Closed.
 */
#include "ui/content/Tacilisreklam.h"

#include "remote/CallVariants.h"
#include "remote/TServerMethods1Client.h"
#include "ui/content/HexPicture.h"
#include "ui/widgets/BusyIndicator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvan {

namespace {

constexpr QSize PictureArea(800, 500);
constexpr int ZoomMin = 25, ZoomMax = 300, ZoomStart = 100; // percent

// One advert as the worker read it.
struct Advert {
    bool present = false; // false: the server had no record at that position
    int adet = 0;
    QString baslik;
    QImage picture; // null when the text did not decode
    QString arama;
};

QToolButton* pagingButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    // Like the other controls it takes no focus, so key presses reach the dialog's keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

Tacilisreklam::Tacilisreklam(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("acilisreklam"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    font.setPixelSize(18);
    font.setBold(true);
    Label1->setFont(font);
    layout->addWidget(Label1);

    cxImage1 = new QLabel;
    cxImage1->setObjectName(QStringLiteral("cxImage1"));
    cxImage1->setAlignment(Qt::AlignCenter);
    cxImage1->setCursor(Qt::PointingHandCursor);
    // This dialog watches the label; a mouse release on it is handled in eventFilter as a click.
    cxImage1->installEventFilter(this);
    scroller_ = new QScrollArea(this);
    scroller_->setWidget(cxImage1);
    // The label grows with the viewport, and a zoomed picture larger than the viewport makes the
    // area scroll.
    scroller_->setWidgetResizable(true);
    scroller_->setAlignment(Qt::AlignCenter);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setMinimumSize(PictureArea);
    layout->addWidget(scroller_, 1);

    zoom = new QSlider(Qt::Horizontal, this);
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->setRange(ZoomMin, ZoomMax);
    zoom->setValue(ZoomStart);
    zoom->setFocusPolicy(Qt::NoFocus);
    connect(zoom, &QSlider::valueChanged, this, &Tacilisreklam::showZoomed);
    layout->addWidget(zoom);

    auto* bar = new QHBoxLayout;
    Button1 = pagingButton(this, "Button1", QStyle::SP_ArrowLeft);
    Button2 = pagingButton(this, "Button2", QStyle::SP_ArrowRight);
    gifstokara = new BusyIndicator(this);
    gifstokara->setObjectName(QStringLiteral("gifstokara"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button1xxx = new QPushButton(QStringLiteral("Kapat"), this);
    Button1xxx->setObjectName(QStringLiteral("Button1xxx"));
    Button1xxx->setFocusPolicy(Qt::NoFocus);
    Button1xxx->setAutoDefault(false);
    bar->addWidget(Button1);
    bar->addWidget(Button2);
    bar->addWidget(gifstokara);
    bar->addStretch();
    bar->addWidget(Label2);
    bar->addStretch();
    bar->addWidget(Button1xxx);
    layout->addLayout(bar);

    connect(Button1, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
    connect(Button1xxx, &QPushButton::clicked, this, [this] { done(Closed); });
    setFocusPolicy(Qt::StrongFocus);
    cxImage1->setPixmap(missingPicture(PictureArea));
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::Ac(const Connection& connection)
{
    con_ = connection.Clone();
    // Positions given to REsimGoster are 1-based.
    sirasi = 1;
    REsimGoster(1);
}

void Tacilisreklam::REsimGoster(int position)
{
    // Before Ac, or while a load runs, the request is dropped; only the finishing callback
    // re-enables the buttons.
    if (!con_ || load_.running())
        return;
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    gifstokara->start();
    // Shared by the worker and the finisher, so the result outlives the worker lambda.
    auto advert = std::make_shared<Advert>();
    load_.start(
        this,
        [con = con_, advert, position] {
            // Errors of the calls and of the picture are swallowed: the window keeps what it shows.
            callQuietly(*con, 1, [&](TServerMethods1Client& proxy) {
                advert->adet = proxy.AcilisReklamAdet();
                // The server counts from 0: position 1 asks for index 0.
                const TAcilisEkran* answer = proxy.AcilisREklamVer(position - 1);
                if (answer == nullptr)
                    return;
                advert->baslik = QString::fromStdString(answer->Baslik());
                advert->picture = hexPicture(answer->Resim());
                advert->arama = QString::fromStdString(answer->Arama());
                advert->present = true;
            });
            return false;
        },
        [this, advert](bool) {
            // With no record, the title, picture and count stay as they were; only the buttons and
            // the indicator are reset.
            if (advert->present) {
                adet = advert->adet;
                Label1->setText(advert->baslik);
                picture_ = advert->picture;
                showZoomed();
                arama = advert->arama;
                showPosition();
            }
            Button1->setEnabled(true);
            Button2->setEnabled(true);
            gifstokara->stop();
        });
}

void Tacilisreklam::showPosition()
{
    Label2->setText(QStringLiteral("%1 / %2").arg(sirasi).arg(adet));
}

void Tacilisreklam::showZoomed()
{
    if (picture_.isNull()) {
        cxImage1->setPixmap(missingPicture(PictureArea));
        return;
    }
    // Fitted into 800 by 500 first, then zoomed: a 1600 by 1000 picture at 150 percent shows at
    // 1200 by 750.
    const QImage fitted = picture_.scaled(PictureArea, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    cxImage1->setPixmap(QPixmap::fromImage(fitted.scaled(fitted.size() * zoom->value() / 100, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation)));
}

void Tacilisreklam::Button1Click()
{
    // Not below 1, and not during a load, where REsimGoster would drop the request while sirasi
    // had already moved.
    if (sirasi <= 1 || loading())
        return;
    --sirasi;
    REsimGoster(sirasi);
    // The label shows the new position at once; the picture follows when the load finishes.
    showPosition();
}

void Tacilisreklam::Button2Click()
{
    // adet stays 0 until a load has delivered a record, so forward paging waits for the count.
    if (sirasi >= adet || loading())
        return;
    ++sirasi;
    REsimGoster(sirasi);
    showPosition();
}

void Tacilisreklam::cxImage1Click()
{
    // An advert without action text closes as if dismissed.
    done(arama.trimmed().isEmpty() ? Closed : PictureChosen);
}

void Tacilisreklam::keyPressEvent(QKeyEvent* event)
{
    // A key pressed during a load waits for nothing: the arrows are ignored until the picture is there.
    if (event->key() == Qt::Key_Left)
        Button1Click();
    else if (event->key() == Qt::Key_Right)
        Button2Click();
    else
        done(Closed);
}

bool Tacilisreklam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxImage1 && event->type() == QEvent::MouseButtonRelease) {
        // Returning true keeps the label from also handling the release.
        cxImage1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zelvan
