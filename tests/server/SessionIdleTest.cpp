// A session ends after the configured idle time (oturum_bosta_saat), measured on the server's clock:
// the test moves a manual clock and calls on one logged-in connection of the real server.
#include "server/admin/Admin.h"
#include "tests/server/ManualClock.h"
#include "tests/server/ServerFixture.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zelvan::testing {
namespace {

using namespace std::chrono_literals;

struct Idle {
    std::chrono::seconds before; // time without a call before this one
    bool works;
};

struct IdleCase {
    const char* name;
    std::optional<std::string> idleHours; // the setting; none: the default of 12 hours
    std::vector<Idle> calls;
    friend void PrintTo(const IdleCase& c, std::ostream* out) { *out << c.name; }
};

class SessionIdle : public ServerFixture, public ::testing::WithParamInterface<IdleCase> {
protected:
    void prepare(server::sqlite::Database& db) override
    {
        if (GetParam().idleHours)
            server::admin::setSetting(db, "oturum_bosta_saat", *GetParam().idleHours);
    }
    const server::Clock& serverClock() override { return clock_; }

    ManualClock clock_;
};

TEST_P(SessionIdle, EndsAfterTheIdleTimeAndEveryCallStartsItAgain)
{
    auto dealer = as("BAYI");
    for (const Idle& call : GetParam().calls) {
        SCOPED_TRACE(std::to_string(call.before.count()) + " s idle");
        clock_.advance(call.before);
        if (call.works)
            EXPECT_EQ(dealer->EchoString("x"), "x");
        else
            expectError([&] { dealer->EchoString("x"); }, "EAuthentication",
                        "Oturum süresi doldu, lütfen yeniden giriş yapın.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SessionIdle,
    ::testing::Values(
        IdleCase{"DefaultTwelveHours", std::nullopt, {{11h + 59min, true}, {11h + 59min, true}, {12h + 1s, false}}},
        IdleCase{"ConfiguredTwoHours", "2", {{1h + 59min, true}, {1h + 59min, true}, {2h + 1s, false}}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace zelvan::testing
