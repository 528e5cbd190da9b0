#pragma once
#include "records/TSonucBilgisi.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zelvan {

class Connection;
struct DocumentTransfer;

// The largest document the server keeps; a larger announcement is not read.
inline constexpr std::int64_t MaxDocumentBytes = std::int64_t{256} * 1024 * 1024;

// The window "Dosya İndir" for one published document. On its first activation it reads the document
// on a worker, chunk by chunk into a temporary file in the desktop folder that becomes the document
// only at exactly the announced size, under the server's name made plain and never over an earlier
// file. A saved document is handed to the desktop's viewer and the window closes; otherwise it tells
// why in `bilgi` and waits for "Kapat". Closing it during the transfer cancels it and keeps nothing.
class Tbelgeindir : public QDialog {
    Q_OBJECT

public:
    static std::unique_ptr<Tbelgeindir> Yeni(QWidget* owner, std::int32_t sirano, const QString& aciklama,
                                             const TSonucBilgisi& kimlik);
    ~Tbelgeindir() override;

    bool indirildi = false; // the download was started: a later activation starts none
    std::int32_t _Siranosu = 0;
    TSonucBilgisi s;
    // A clone of the main connection, set before the window is shown; opened directly for the download.
    std::shared_ptr<Connection> bag;

    QLabel* sLabel1 = nullptr;
    QLabel* bilgi = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;

    // Starts the download unless one was started; its end is told through the window.
    void Indir();
    // The file the document was saved in; empty until it was.
    QString savedPath() const { return saved_; }
    bool transferring() const noexcept { return running_; }

    void reject() override;

protected:
    bool event(QEvent* e) override;

private:
    Tbelgeindir(QWidget* owner, std::int32_t sirano, const QString& aciklama, const TSonucBilgisi& kimlik);
    void showProgress(std::int64_t received, std::int64_t size);
    void finish(const DocumentTransfer& t, bool failed);
    void ended(const QString& status);

    std::shared_ptr<DocumentTransfer> transfer_;
    QString saved_;
    bool running_ = false;
};

} // namespace zelvan
