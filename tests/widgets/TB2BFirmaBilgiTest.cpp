/*
 * Checks the sizing, repainting and drawing of TB2BFirmaBilgi. Expected width is the longest text
 * plus five times Soldan plus the label width, and expected height is nine and a half line
 * heights. The helpers take their metrics from the widget's own font, so the expectations follow
 * every setFont. Setting a value the widget already holds must not repaint. When docked, the
 * height comes from the parent layout, and the frame and separators are drawn in CizgiREngi over
 * the parent's background.
 */
#include "tests/widgets/Shots.h"
#include "ui/content/TB2BFirmaBilgi.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace zelvan {
namespace {

QFont bannerFont(int pixels)
{
    // A fixed family and a pixel size, rather than a point size, keep the metrics the same from
    // one screen to another.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

int textWidth(const TB2BFirmaBilgi& banner, const QString& text)
{
    // Reading banner.font() means the helper uses whatever font was set last.
    return QFontMetrics(banner.font()).horizontalAdvance(text);
}

int labelWidth(const TB2BFirmaBilgi& banner)
{
    return textWidth(banner, QStringLiteral("Kullanıcı: "));
}

int lineHeight(const TB2BFirmaBilgi& banner)
{
    return QFontMetrics(banner.font()).height();
}

// Lets every queued update paint.
void settle(QWidget& window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Posted update requests are delivered first, then processEvents runs the paints they cause.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(TB2BFirmaBilgi, DefaultsAndEmptySize)
{
    TB2BFirmaBilgi banner;
    banner.setFont(bannerFont(13));
    EXPECT_EQ(banner.CizgiREngi(), QColor(192, 192, 192));
    EXPECT_EQ(banner.Soldan(), 10);
    EXPECT_TRUE(banner.FirmaAdi().isEmpty());
    const int h = lineHeight(banner);
    // With no texts only the label counts: a 70px label would give 50 + 70 = 120.
    EXPECT_EQ(banner.width(), 5 * 10 + labelWidth(banner));
    // With h = 15 the integer arithmetic gives 9*15 + 7 = 142.
    EXPECT_EQ(banner.height(), 9 * h + h / 2);
}

struct WidthCase {
    const char* firm;
    const char* mail;
    // Tells which of the two texts is expected to be wider and so to set the width.
    bool firmDecides;
};

// Gives gtest a short readable name for each case in its failure output.
void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << (c.firmDecides ? "firm longer" : "mail longer");
}

class BannerWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BannerWidth, TheLongerOfFirmAndMailSetsTheWidth)
{
    TB2BFirmaBilgi banner;
    banner.setFont(bannerFont(13));
    banner.setFirmaAdi(QString::fromUtf8(GetParam().firm));
    banner.setTemsilciMail(QString::fromUtf8(GetParam().mail));
    const QString deciding = QString::fromUtf8(GetParam().firmDecides ? GetParam().firm : GetParam().mail);
    EXPECT_EQ(banner.width(), textWidth(banner, deciding) + 5 * banner.Soldan() + labelWidth(banner));
}

INSTANTIATE_TEST_SUITE_P(Texts, BannerWidth,
                         ::testing::Values(WidthCase{"ÖZKAN OTOMOTİV YEDEK PARÇA SANAYİ VE TİCARET LTD. ŞTİ.", "ali@zelvan.com.tr", true},
                                           WidthCase{"KAYA OTO", "satis.temsilcisi.ankara@zelvan.com.tr", false}));

TEST(TB2BFirmaBilgi, MarginAndFontChangeTheSize)
{
    TB2BFirmaBilgi banner;
    banner.setFont(bannerFont(13));
    banner.setFirmaAdi(QStringLiteral("KAYA OTO"));
    const int before = banner.width();
    banner.setSoldan(20);
    // Going from 10 to 20 adds 5*10, because the width holds five Soldan gaps.
    EXPECT_EQ(banner.width(), before + 5 * 10);

    // A font change alone recomputes both the width and the height.
    banner.setFont(bannerFont(20));
    const int h = lineHeight(banner);
    EXPECT_EQ(banner.width(), textWidth(banner, QStringLiteral("KAYA OTO")) + 5 * 20 + labelWidth(banner));
    EXPECT_EQ(banner.height(), 9 * h + h / 2);
}

TEST(TB2BFirmaBilgi, SettingTheValueItHoldsCausesNoRepaint)
{
    TB2BFirmaBilgi banner;
    banner.setFont(bannerFont(13));
    banner.show();
    settle(banner);

    banner.setFirmaAdi(QStringLiteral("KAYA OTO"));
    banner.setCizgiREngi(Qt::blue);
    settle(banner);
    const int painted = banner.paintCount();
    EXPECT_GT(painted, 0);

    // These repeat the values already held, Soldan 10 included, so the paint count must not rise.
    banner.setFirmaAdi(QStringLiteral("KAYA OTO"));
    banner.setCizgiREngi(Qt::blue);
    banner.setSoldan(10);
    settle(banner);
    EXPECT_EQ(banner.paintCount(), painted);

    banner.setTemsilciAdi(QStringLiteral("Ali Yılmaz")); // a new value paints again
    settle(banner);
    EXPECT_GT(banner.paintCount(), painted);
}

TEST(TB2BFirmaBilgi, DockedKeepsTheHeightItsParentGives)
{
    QWidget header;
    auto* row = new QHBoxLayout(&header);
    // A 260px header minus 5px top and bottom margins leaves 250 for the banner.
    row->setContentsMargins(15, 5, 0, 5);
    auto* banner = new TB2BFirmaBilgi(&header);
    banner->setDocked(true);
    banner->setFont(bannerFont(13));
    row->addWidget(banner);
    row->addStretch();
    header.resize(900, 260);
    header.show();
    settle(header);
    EXPECT_EQ(banner->height(), 250);

    banner->setFirmaAdi(QStringLiteral("ÖZKAN OTOMOTİV YEDEK PARÇA SANAYİ VE TİCARET LTD. ŞTİ."));
    settle(header);
    // The height stays at 250 even after the long name arrives, while the width still follows the
    // text.
    EXPECT_EQ(banner->height(), 250);
    EXPECT_EQ(banner->width(), textWidth(*banner, banner->FirmaAdi()) + 5 * 10 + labelWidth(*banner));
}

TEST(TB2BFirmaBilgi, DrawsFrameAndSeparatorsOverItsParent)
{
    QWidget header;
    header.setAutoFillBackground(true);
    QPalette background = header.palette();
    background.setColor(QPalette::Window, QColor(225, 235, 245));
    header.setPalette(background);
    auto* banner = new TB2BFirmaBilgi(&header);
    banner->move(10, 10);
    banner->setFont(bannerFont(13));
    banner->setStyleSheet(QStringLiteral("color: rgb(0, 64, 128);"));
    banner->setCizgiREngi(QColor(255, 0, 255));
    banner->setKullaniciAdi(QStringLiteral("ayse"));
    banner->setFirmaAdi(QStringLiteral("ÖZKAN OTOMOTİV YEDEK PARÇA LTD. ŞTİ."));
    banner->setTemsilciAdi(QStringLiteral("Ali Yılmaz"));
    banner->setTemsilciTelefon(QStringLiteral("0312 555 12 34"));
    banner->setTemsilciMail(QStringLiteral("ali.yilmaz@zelvan.com.tr"));
    // 20px extra leaves a 10px border of parent around a banner placed at (10,10).
    header.resize(banner->width() + 20, banner->height() + 20);
    header.show();
    settle(header);
    const QPixmap picture = header.grab();
    testing::saveShot(picture, "banner");
    // Cropping to the banner's geometry makes the coordinates below banner-local.
    const QImage image = picture.copy(banner->geometry()).toImage();

    const int h = lineHeight(*banner);
    // Three pixels to the right of the label column, where separators run and no text sits.
    const int x = banner->Soldan() + labelWidth(*banner) + 3;
    // The separators lie 2.5 and 6.5 line heights down.
    EXPECT_EQ(image.pixelColor(x, 2 * h + h / 2), QColor(255, 0, 255));
    EXPECT_EQ(image.pixelColor(x, 6 * h + h / 2), QColor(255, 0, 255));
    // Column 0 is the frame edge.
    EXPECT_EQ(image.pixelColor(0, banner->height() / 2), QColor(255, 0, 255));
    // Between frame and texts the parent's background shows.
    EXPECT_EQ(image.pixelColor(3, banner->height() / 2), QColor(225, 235, 245));
}

} // namespace
} // namespace zelvan
