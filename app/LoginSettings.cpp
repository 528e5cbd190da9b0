#include "app/LoginSettings.h"

#include "app/IniFile.h"
#include "app/PasswordStore.h"
#include "workstation/Folders.h"

namespace zelvan {

namespace {

const QString Section = QStringLiteral("kullanici");
const QString NameKey = QStringLiteral("isim");
const QString PasswordKey = QStringLiteral("sifre");
const QString RememberKey = QStringLiteral("hatırla");

// As the profile functions read a boolean: a whole number, true unless 0; anything else the default.
bool readBool(const std::optional<QString>& text, bool fallback)
{
    if (!text)
        return fallback;
    bool ok = false;
    const int number = text->toInt(&ok);
    return ok ? number != 0 : fallback;
}

} // namespace

QString AyarDosyasi()
{
    const QString folder = QString::fromStdString(AyarKlasoruAl());
    // Without a data folder there is no settings file, rather than one at the root of the disk.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ayar.ini");
}

LoginSettings AyarOku()
{
    LoginSettings settings;
    const QString path = AyarDosyasi();
    if (path.isEmpty())
        return settings;
    IniFile ini;
    settings.fileExists = ini.load(path) != IniFile::LoadResult::Missing;
    settings.hatirla = readBool(ini.value(Section, RememberKey), true);
    if (!settings.hatirla)
        return settings;
    settings.isim = ini.value(Section, NameKey).value_or(QString());
    std::optional<QString> remembered;
    if (!settings.isim.isEmpty())
        remembered = passwordStore().read(settings.isim);
    // A file of an older client holds the password itself; it is read until the next write moves it.
    settings.sifre = remembered ? *remembered : ini.value(Section, PasswordKey).value_or(QString());
    return settings;
}

void AyarYaz(const QString& isim, const QString& sifre, bool hatirla)
{
    const QString path = AyarDosyasi();
    if (path.isEmpty())
        return;
    IniFile ini;
    ini.load(path); // a missing or refused file is written anew
    PasswordStore& store = passwordStore();
    const QString previous = ini.value(Section, NameKey).value_or(QString());
    if (!previous.isEmpty() && previous != isim)
        store.remove(previous);
    // A password is kept only for a user who asked to be remembered: the check box decides what the
    // next start reads back, and an unread secret is only a risk. When the keychain fails the password
    // is simply not remembered; it never falls back into the file.
    if (!isim.isEmpty()) {
        if (hatirla)
            store.write(isim, sifre);
        else
            store.remove(isim);
    }
    ini.setValue(Section, NameKey, isim);
    ini.setValue(Section, PasswordKey, QString());
    ini.setValue(Section, RememberKey, hatirla ? QStringLiteral("1") : QStringLiteral("0"));
    ini.save(path);
}

} // namespace zelvan
