#pragma once
#include <QString>

namespace zelvan {

// What the confirmation of an order shows, each as the form shows it.
struct SiparisOzeti {
    QString kullanici;    // ADI of the identity record
    QString cari;         // CariAdi of the identity record
    QString teslim;       // the delivery type
    QString kargoTuru;    // the cargo type
    QString tutar;        // the text of "Genel Toplam:"
    QString kargoFirmasi; // the cargo company
    QString aciklama;     // the message, its line breaks included
};

// Seven lines joined by "\r\n" (none after the last), each behind an eleven-character label so that
// the colons line up in a fixed-pitch font.
QString siparisOzetiMetni(const SiparisOzeti& ozet);

} // namespace zelvan
