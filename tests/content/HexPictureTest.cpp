// The pictures the server sends as hexadecimal text.
#include "tests/content/ContentSeed.h"
#include "ui/content/HexPicture.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelvan::testing {
namespace {

// One input for hexBytes and the result it must give: the decoded bytes, or nullopt where the text
// has to be refused.
struct BytesCase {
    const char* name;
    std::string hex;
    std::optional<QByteArray> bytes;
};
// Lets gtest print a case by its name alone when a check fails, instead of dumping the struct's
// bytes.
void PrintTo(const BytesCase& c, std::ostream* out)
{
    *out << c.name;
}

class HexBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(HexBytesTest, DecodesPairsHighDigitFirstOrRefuses)
{
    // The check compares whole optionals. A refusal must therefore be nullopt, and the empty input
    // must give a present but empty QByteArray.
    EXPECT_EQ(hexBytes(GetParam().hex), GetParam().bytes);
}

// Digits pair up with the high one first. A lone last digit becomes a byte of its own, so "ABC"
// gives 0xAB and then 0x0C. Lower-case digits decode like upper-case ones. A blank or non-hex
// character refuses the whole text, and so does a text two characters past MaxPictureHexChars.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexBytesTest,
    ::testing::Values(BytesCase{"Signature", "89504E47", QByteArray("\x89\x50\x4E\x47", 4)},
                      BytesCase{"LowerCase", "89504e47", QByteArray("\x89\x50\x4E\x47", 4)},
                      BytesCase{"OddLengthEndsInOneDigitByte", "ABC", QByteArray("\xAB\x0C", 2)},
                      BytesCase{"Empty", "", QByteArray()},
                      BytesCase{"NotADigit", "89G0", std::nullopt},
                      BytesCase{"Blank", "89 0", std::nullopt},
                      BytesCase{"OverTheLimit", std::string(MaxPictureHexChars + 2, '0'), std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// Hex-encodes raw bytes through QByteArray::toHex, which writes lower-case digits. The picture
// cases therefore start from real image bytes.
std::string hexOf(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

struct PictureCase {
    const char* name;
    std::string hex;
    bool picture;
};
void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class HexPictureTest : public ::testing::TestWithParam<PictureCase> {};

// An image that is not null stands for "a picture was decoded". The flag must match that for each
// case.
TEST_P(HexPictureTest, OnlyADecodablePictureGivesAnImage)
{
    EXPECT_EQ(!hexPicture(GetParam().hex).isNull(), GetParam().picture);
}

// CutShort keeps the first 40 hex digits, which is 20 bytes of the JPEG. BadDigit and Empty fail
// at the hex step, and NotAPicture fails only at the image step.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexPictureTest,
    ::testing::Values(PictureCase{"Jpeg", hexOf(jpegBytes()), true},
                      PictureCase{"JpegUpperCase", QByteArray::fromStdString(hexOf(jpegBytes())).toUpper().toStdString(), true},
                      PictureCase{"NotAPicture", hexOf("just some text"), false},
                      PictureCase{"CutShort", hexOf(jpegBytes()).substr(0, 40), false},
                      PictureCase{"BadDigit", "FFD8FFZZ", false},
                      PictureCase{"Empty", "", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MissingPictureTest, IsDrawnAtTheAskedSize)
{
    // Only the size of the placeholder is checked, not what is drawn on it.
    EXPECT_EQ(missingPicture(QSize(30, 20)).size(), QSize(30, 20));
}

} // namespace
} // namespace zelvan::testing
