/*
 * Builds the confirmation text from a table that pairs each label with the SiparisOzeti member it
 * shows, so the order of Lines is the order of the text.
 */
#include "ui/main/SiparisOzeti.h"

#include <QStringList>

namespace zelvan {

namespace {

struct SummaryLine {
    const char* label;
    // A pointer to member: the same table serves every SiparisOzeti.
    QString SiparisOzeti::*value;
};

constexpr SummaryLine Lines[] = {
    {"Kullanıcı: ", &SiparisOzeti::kullanici},
    {"Cari     : ", &SiparisOzeti::cari},
    {"Teslim   : ", &SiparisOzeti::teslim},
    {"Kargo    : ", &SiparisOzeti::kargoTuru},
    {"Tutar    : ", &SiparisOzeti::tutar},
    {"Kargo    : ", &SiparisOzeti::kargoFirmasi},
    {"Açıklama : ", &SiparisOzeti::aciklama},
};

} // namespace

QString siparisOzetiMetni(const SiparisOzeti& ozet)
{
    QStringList lines;
    for (const SummaryLine& line : Lines)
        lines << QString::fromUtf8(line.label) + ozet.*line.value;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zelvan
