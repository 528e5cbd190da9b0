#pragma once
#include <QApplication>

namespace zelvan {

// The client's application object. It is the one safety net of the user-interface thread: an
// exception that escapes an event handler, a slot or a queued step is logged and shown as an error
// message, and the program goes on instead of ending. It also gives Qt's own dialogs their Turkish texts.
class ClientApplication : public QApplication {
public:
    ClientApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message shown for such an exception.
inline constexpr const char* UnexpectedErrorText = "Beklenmeyen bir hata oluştu, işlem tamamlanamadı.";

} // namespace zelvan
