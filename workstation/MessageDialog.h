#pragma once
#include <QString>

#include <functional>

namespace zelvan {

// Kinds of message (second argument of MesajGoster).
enum MessageKind : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Buttons by their numbers; a set of them is a bit mask of (1 << number).
enum MessageButton : int {
    mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5, mbIgnore = 6,
    mbNoToAll = 8, mbYesToAll = 9, mbHelp = 10
};
using MessageButtons = unsigned;
constexpr MessageButtons buttonSet(std::initializer_list<MessageButton> buttons)
{
    MessageButtons set = 0;
    for (MessageButton b : buttons)
        set |= 1u << static_cast<unsigned>(b);
    return set;
}
inline constexpr MessageButtons mbOKOnly = 1u << mbOK;
inline constexpr MessageButtons mbYesNo = (1u << mbYes) | (1u << mbNo);

// Results of the buttons.
enum MessageResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrNoToAll = 9, mrYesToAll = 10
};

// One message as it was asked for: what a test responder sees.
struct ShownMessage {
    QString text;
    int kind = mtWarning;
    MessageButtons buttons = mbOKOnly;
    MessageButton first = mbOK;
    bool standardBox = false; // the platform's plain message box, not MesajGoster
};

// The system's message dialog: modal, Turkish title and captions by kind, 15-point text. Returns the
// result of the button pressed; closing the window returns mrCancel (2). May be called from any
// thread: the dialog is shown on the user-interface thread and a worker waits for the answer.
int MesajGoster(const QString& text, int kind, MessageButtons buttons, MessageButton first);

// The platform's standard warning box with one OK button (the login's empty-field warnings).
void StandartUyari(const QString& text);
// The platform's standard information box, titled "Bilgi", with one OK button.
void StandartBilgi(const QString& text);

// Tests install a responder: every message is then handed to it instead of being shown, and its
// answer is returned. nullptr restores the real dialogs.
using MessageResponder = std::function<int(const ShownMessage&)>;
void setMessageResponder(MessageResponder responder);

// Lets the connection check report a failed connection through MesajGoster (an error with OK).
void installConnectionMessageHook();

} // namespace zelvan
