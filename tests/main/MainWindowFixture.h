#pragma once
#include "app/LoginGate.h"
#include "app/Tgirisform.h"
#include "tests/client/ClientFixture.h"
#include "tests/client/DeskAnswer.h"
#include "ui/main/TForm1.h"

#include <memory>
#include <string>

namespace zelvan::testing {

// The main window of a user logged in through the real login window, its start-up loads done.
class MainWindowFixture : public ClientFixture {
protected:
    // The session of `user`, let in by the real login window, driven as a user does, without its modal
    // loop. A representative chooses `account` on the desk the login opens (the fixture's a1 unless
    // told).
    std::unique_ptr<ClientSession> loggedIn(const std::string& user) { return loggedIn(user, ids.a1); }
    std::unique_ptr<ClientSession> loggedIn(const std::string& user, std::int32_t account)
    {
        setComputerId("pc-" + QString::fromStdString(user).toLower().toStdString());
        std::unique_ptr<ClientSession> session = newSession();
        const DeskAnswer desk(chooseAccount(account));
        Tgirisform login(nullptr, session->bagc, session->sbilgi);
        login.show();
        login.adi->setText(QString::fromStdString(user));
        login.sifre->setText(QString::fromStdString(user + "123"));
        login.Button1Click();
        EXPECT_TRUE(waitUntil([&] { return login.result() == QDialog::Accepted; }));
        return session;
    }
    // Opens the window `width` pixels wide; the start-up, with the server there, shows no message.
    std::unique_ptr<TForm1> open(const std::string& user, int width = 1280) { return open(user, ids.a1, width); }
    std::unique_ptr<TForm1> open(const std::string& user, std::int32_t account, int width)
    {
        auto form = std::make_unique<TForm1>(loggedIn(user, account));
        form->resize(width, 900);
        form->show();
        EXPECT_TRUE(waitUntil([&] { return !form->startupLoadsRunning(); }));
        EXPECT_TRUE(messages.messages().empty());
        messages.clear();
        return form;
    }
};

} // namespace zelvan::testing
