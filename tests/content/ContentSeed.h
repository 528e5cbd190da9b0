/*
 * Seeds content for the client tests. jpegBytes() encodes a 40x20 image of one colour as JPEG in
 * memory. insertAdverts() writes announcement rows into the duyuru table through one prepared
 * statement, active and starting the day before.
 */
#pragma once
#include "server/storage/Sqlite.h"

#include <QBuffer>
#include <QImage>

#include <optional>
#include <string>

namespace zelvan::testing {

// A small JPEG picture of one colour.
inline std::string jpegBytes(QColor colour = Qt::darkBlue)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

// One announcement (which is also an opening advert); no `picture` stores none.
struct SeededAdvert {
    std::string baslik;
    std::string arama;
    std::optional<std::string> picture;
};

inline void insertAdverts(server::sqlite::Database& db, const std::vector<SeededAdvert>& adverts)
{
    server::sqlite::Statement s(db, "INSERT INTO duyuru (sira, baslik, arama, resim, baslangic, aktif) "
                                    "VALUES (?1, ?2, ?3, ?4, date('now', '-1 day'), 1)");
    int sira = 0;
    for (const SeededAdvert& a : adverts) {
        // The statement is reset before each row so it can run again with the new bindings.
        s.reset();
        // sira takes 1, 2, 3 and so on in the order of the vector.
        s.bindAll(++sira, a.baslik, a.arama);
        // Without a picture, column 4 is bound to SQL NULL rather than to an empty blob.
        if (a.picture)
            s.bindBlob(4, *a.picture);
        else
            s.bindNull(4);
        s.run();
    }
}

} // namespace zelvan::testing
