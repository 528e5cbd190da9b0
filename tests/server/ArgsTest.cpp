// Operations read their inputs by the names of the shared operation table; a name that is not an input
// of the operation, in that kind, is a fault of the program and must not read some other argument.
#include "remote/Operations.h"
#include "server/dispatch/Args.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zelvan::server {
namespace {

// MobilStokaraAdimli: kod, bilgi, neresi, nekadar, ilk, Adet, then the out parameters kalan and toplam.
Args stepSearch(const std::vector<WireValue>& params)
{
    return Args(*findOperation("MobilStokaraAdimli"), params);
}

const std::vector<WireValue> StepParams{std::string("FREN"), JsonObject{}, std::int32_t{1}, std::int32_t{2},
                                        std::int32_t{3}, std::int32_t{4}};

TEST(Args, ReadsEachInputByItsNameInTheOperationTable)
{
    const Args step = stepSearch(StepParams);
    EXPECT_EQ(step.text("kod"), "FREN");
    EXPECT_EQ(step.identity("bilgi"), nullptr);
    EXPECT_EQ(step.integer("neresi"), 1);
    EXPECT_EQ(step.integer("Adet"), 4);

    // BelgeIndir2: sirano, the out parameters size and adi, then bilgi.
    const std::vector<WireValue> params{std::int32_t{7}, JsonObject{}};
    const Args document(*findOperation("BelgeIndir2"), params);
    EXPECT_EQ(document.integer("sirano"), 7);
    EXPECT_EQ(document.identity("bilgi"), nullptr) << "out parameters between the inputs are not counted";
}

struct Misread {
    const char* what;
    std::function<void(const Args&)> read;
};

TEST(Args, ANameThatIsNoInputOfThatKindThrowsLogicError)
{
    const Args step = stepSearch(StepParams);
    const Misread misreads[] = {
        {"unknown name", [](const Args& a) { a.integer("carino"); }},
        {"other letter case", [](const Args& a) { a.integer("adet"); }},
        {"out parameter", [](const Args& a) { a.integer("kalan"); }},
        {"integer read as text", [](const Args& a) { a.text("neresi"); }},
        {"text read as integer", [](const Args& a) { a.integer("kod"); }},
        {"identity read as callback", [](const Args& a) { a.callback("bilgi"); }},
    };
    for (const Misread& m : misreads)
        EXPECT_THROW(m.read(step), std::logic_error) << m.what;
}

} // namespace
} // namespace zelvan::server
