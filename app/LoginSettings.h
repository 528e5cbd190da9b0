#pragma once
#include <QString>

namespace zelvan {

// The login's remembered settings: section "kullanici" of "ayar.ini" in the per-user data folder.
// The password itself lives in the password store (the system keychain); the file's "sifre" key is
// kept for older clients and written empty.
struct LoginSettings {
    QString isim;
    QString sifre;
    bool hatirla = true;
    bool fileExists = false;
};

// The settings file's path: AyarKlasoruAl() + "/ayar.ini".
QString AyarDosyasi();

// "hatırla" (default true); only when it is set, "isim" and the password (from the store, else a
// password an older client left in the file).
LoginSettings AyarOku();

// Writes "isim", an empty "sifre" and "hatırla" whatever the check box, keeping the file's other
// content. The password goes to the store only when "hatırla" is set.
void AyarYaz(const QString& isim, const QString& sifre, bool hatirla);

} // namespace zelvan
