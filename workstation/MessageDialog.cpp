#include "workstation/MessageDialog.h"

#include "remote/ConnectionCheck.h"
#include "workstation/UiHandover.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace zelvan {

namespace {

struct KindSpec {
    const char* title;
    QStyle::StandardPixmap icon;
};

// By kind value.
constexpr KindSpec Kinds[] = {
    {"Uyarı", QStyle::SP_MessageBoxWarning},
    {"Hata", QStyle::SP_MessageBoxCritical},
    {"Bilgi", QStyle::SP_MessageBoxInformation},
    {"Soru", QStyle::SP_MessageBoxQuestion},
};

struct ButtonSpec {
    MessageButton button;
    const char* caption;
    int result; // mrNone: the button does not close the dialog
};

// In the order the buttons stand in the dialog and, the first button aside, in the Tab order.
constexpr ButtonSpec Buttons[] = {
    {mbYes, "Evet", mrYes},
    {mbNo, "Hayır", mrNo},
    {mbOK, "Tamam", mrOk},
    {mbCancel, "Vazgeç", mrCancel},
    {mbAbort, "İptal", mrAbort},
    {mbRetry, "Tekrar", mrRetry},
    {mbIgnore, "Atla", mrIgnore},
    {mbNoToAll, "Tümüne Hayır", mrNoToAll},
    {mbYesToAll, "Tümüne Evet", mrYesToAll},
    {mbHelp, "Yardım", mrNone}, // there is no help to open
};

// The first of these in the set is pressed by Enter and holds the focus at opening; likewise Escape.
constexpr MessageButton DefaultButtons[] = {mbOK, mbYes, mbRetry};
constexpr MessageButton EscapeButtons[] = {mbCancel, mbNo, mbOK};

constexpr int MessagePointSize = 15;
constexpr int ButtonWidthInCharacters = 8;
// Longer lines wrap at this share of the screen's width.
constexpr double MaxTextShare = 0.5;

bool contains(MessageButtons set, MessageButton button)
{
    return (set & (1u << static_cast<unsigned>(button))) != 0;
}

std::optional<MessageButton> firstIn(MessageButtons set, std::span<const MessageButton> choices)
{
    for (MessageButton b : choices)
        if (contains(set, b))
            return b;
    return std::nullopt;
}

class MessageDialog final : public QDialog {
public:
    MessageDialog(const QString& text, int kind, MessageButtons set, MessageButton first)
    {
        const KindSpec* spec = kind >= 0 && kind < static_cast<int>(std::size(Kinds)) ? &Kinds[kind] : nullptr;
        setWindowTitle(spec != nullptr ? QString::fromUtf8(spec->title) : QGuiApplication::applicationDisplayName());
        QFont messageFont = QApplication::font("QMessageBox");
        messageFont.setPointSize(MessagePointSize);
        setFont(messageFont);

        auto* icon = new QLabel;
        if (spec != nullptr) {
            const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            icon->setPixmap(style()->standardIcon(spec->icon, nullptr, this).pixmap(size, size));
        }
        icon->setAlignment(Qt::AlignTop);
        auto* label = new QLabel(text);
        label->setObjectName(QStringLiteral("message"));
        label->setTextFormat(Qt::PlainText);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int maxWidth = screen != nullptr ? static_cast<int>(screen->availableGeometry().width() * MaxTextShare)
                                               : 600;
        if (label->fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text).width() > maxWidth) {
            label->setWordWrap(true);
            label->setMinimumWidth(maxWidth);
        }
        auto* message = new QHBoxLayout;
        message->addWidget(icon);
        message->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
        message->addWidget(label, 1);

        auto* row = new QHBoxLayout;
        row->addStretch();
        std::vector<QPushButton*> tabOrder;
        QPushButton* focus = nullptr;
        const std::optional<MessageButton> defaultButton = firstIn(set, DefaultButtons);
        const std::optional<MessageButton> escapeButton = firstIn(set, EscapeButtons);
        for (const ButtonSpec& b : Buttons) {
            if (!contains(set, b.button))
                continue;
            auto* button = new QPushButton(QString::fromUtf8(b.caption));
            button->setAutoDefault(true);
            if (b.result != mrNone)
                connect(button, &QPushButton::clicked, this, [this, result = b.result] { done(result); });
            if (b.button == defaultButton) {
                button->setDefault(true);
                focus = button;
            }
            if (b.button == escapeButton)
                escape_ = button;
            // The named first button leads the Tab order; the others follow in their places.
            tabOrder.insert(b.button == first ? tabOrder.begin() : tabOrder.end(), button);
            row->addWidget(button);
        }
        row->addStretch();

        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addLayout(message);
        layout->addSpacing(layout->spacing());
        layout->addLayout(row);
        // Only now are the buttons children of the dialog, with its font.
        for (std::size_t i = 1; i < tabOrder.size(); ++i)
            setTabOrder(tabOrder[i - 1], tabOrder[i]);
        for (QPushButton* button : tabOrder)
            button->setMinimumWidth(button->fontMetrics().averageCharWidth() * ButtonWidthInCharacters);
        if (focus != nullptr)
            focus->setFocus();
    }

protected:
    // Centred with its frame, which is known once the window exists.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            if (escape_ != nullptr)
                escape_->click();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // The window's close box.
    void reject() override { done(mrCancel); }

private:
    QPushButton* escape_ = nullptr;
};

std::mutex responderMutex;
MessageResponder responder;

std::optional<int> responderAnswer(const ShownMessage& message)
{
    MessageResponder current;
    {
        std::lock_guard lock(responderMutex);
        current = responder;
    }
    if (!current)
        return std::nullopt;
    return current(message);
}

// Windows live on the user-interface thread; a worker waits there for the answer. It waits on a future,
// not in a blocking queued call, so that the hand-over is ordered by synchronisation ThreadSanitizer sees
// (Qt's own wait is invisible to it). A call that never runs or throws there answers mrNone.
template <class Show>
int onUiThread(Show show)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        throw std::logic_error("a message needs the application object");
    if (QThread::currentThread() == app->thread())
        return show();
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    handOver();
    QMetaObject::invokeMethod(
        app,
        [show = std::move(show), answer = std::move(answer)]() mutable {
            takeOver();
            answer->set_value(show());
        },
        Qt::QueuedConnection);
    try {
        return result.get();
    } catch (const std::future_error&) {
        return mrNone; // the promise was dropped unkept
    }
}

} // namespace

int MesajGoster(const QString& text, int kind, MessageButtons buttons, MessageButton first)
{
    if (const std::optional<int> answer = responderAnswer({text, kind, buttons, first, false}))
        return *answer;
    return onUiThread([&] {
        MessageDialog dialog(text, kind, buttons, first);
        QApplication::beep(); // stands in for the system sound of the kind
        return dialog.exec();
    });
}

void StandartUyari(const QString& text)
{
    if (responderAnswer({text, mtWarning, mbOKOnly, mbOK, true}))
        return;
    onUiThread([&] {
        return static_cast<int>(
            QMessageBox::warning(nullptr, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok));
    });
}

void StandartBilgi(const QString& text)
{
    if (responderAnswer({text, mtInformation, mbOKOnly, mbOK, true}))
        return;
    onUiThread([&] {
        return static_cast<int>(QMessageBox::information(nullptr, QStringLiteral("Bilgi"), text, QMessageBox::Ok));
    });
}

void setMessageResponder(MessageResponder replacement)
{
    std::lock_guard lock(responderMutex);
    responder = std::move(replacement);
}

void installConnectionMessageHook()
{
    setConnectionMessageHook([](std::string_view text) {
        MesajGoster(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), mtError, mbOKOnly, mbOK);
    });
}

} // namespace zelvan
