#pragma once
#include "app/Tgirisform.h"
#include "tests/client/ClientFixture.h"
#include "ui/main/TForm1.h"

#include <memory>
#include <string>

namespace zelvan::testing {

// The main window of a user logged in through the real login window, its start-up loads done.
class MainWindowFixture : public ClientFixture {
protected:
    // The gate of the tests: the real login window, driven as a user does, without its modal loop.
    TForm1::LoginGate loginAs(const std::string& user)
    {
        return [this, user](TForm1& form) {
            setComputerId("pc-" + QString::fromStdString(user).toLower().toStdString());
            Tgirisform login(&form, form.bagc, form.sbilgi);
            login.show();
            login.adi->setText(QString::fromStdString(user));
            login.sifre->setText(QString::fromStdString(user + "123"));
            login.Button1Click();
            ASSERT_TRUE(waitUntil([&] { return login.result() == QDialog::Accepted; }));
        };
    }
    // Opens the window `width` pixels wide; the start-up, with the server there, shows no message.
    std::unique_ptr<TForm1> open(const std::string& user, int width = 1280)
    {
        auto form = std::make_unique<TForm1>(loginAs(user));
        form->resize(width, 900);
        form->show();
        EXPECT_TRUE(waitUntil([&] { return !form->startupLoadsRunning(); }));
        EXPECT_TRUE(messages.messages().empty());
        messages.clear();
        return form;
    }
};

} // namespace zelvan::testing
