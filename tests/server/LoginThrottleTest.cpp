/*
 * Drives LoginThrottle with a clock the fixture owns, so tests move `now` by hand and check when
 * allowed() says yes for a name and for an address. A name's waits grow once it passes
 * FreeFailures failures, and a success resets its count. An address is blocked while
 * AddressFailures failures from any names fall inside AddressWindow, and that window slides with
 * time.
 */
#include "server/auth/LoginThrottle.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvan {
namespace {

using server::LoginThrottle;
using std::chrono::seconds;

class LoginThrottleTest : public ::testing::Test {
protected:
    // Starts at the clock's zero. It is declared before throttle, so the lambda that throttle
    // holds reads a value that is already set. It is read at each call, so adding to it moves the
    // throttle's time.
    LoginThrottle::TimePoint now{};
    LoginThrottle throttle{[this] { return now; }};

    void failTimes(const std::string& user, const std::string& address, int times)
    {
        for (int i = 0; i < times; ++i) {
            // A failed ASSERT ends only this helper, at the first refusal, and the message names
            // which failure it was.
            ASSERT_TRUE(throttle.allowed(user, address)) << user << " failure " << i + 1;
            throttle.failed(user, address);
        }
    }
    // Fails as often as the name's own waiting times let one person within `span`.
    int failAsFastAsAllowed(const std::string& user, const std::string& address, seconds span)
    {
        int failures = 0;
        // Tries once per simulated second, and each refused tick just moves on, so the count is
        // bounded by the name's own waits.
        for (const auto end = now + span; now < end; now += seconds(1))
            if (throttle.allowed(user, address)) {
                throttle.failed(user, address);
                ++failures;
            }
        return failures;
    }
};

TEST_F(LoginThrottleTest, ANameWaitsLongerAfterEachFailureBeyondFour)
{
    failTimes("BAYI", "10.0.0.1", LoginThrottle::FreeFailures + 1);
    EXPECT_FALSE(throttle.allowed("BAYI", "10.0.0.2")) << "the name is blocked from every address";
    // After FreeFailures + 1 failures one second is enough. One more failure makes the wait longer
    // than two seconds but no longer than three.
    now += seconds(1);
    EXPECT_TRUE(throttle.allowed("BAYI", "10.0.0.2"));
    throttle.failed("BAYI", "10.0.0.2");
    now += seconds(1);
    EXPECT_FALSE(throttle.allowed("BAYI", "10.0.0.2")) << "2 s after the sixth failure";
    now += seconds(1);
    EXPECT_TRUE(throttle.allowed("BAYI", "10.0.0.2"));

    throttle.succeeded("BAYI");
    failTimes("BAYI", "10.0.0.1", LoginThrottle::FreeFailures);
    EXPECT_TRUE(throttle.allowed("BAYI", "10.0.0.1")) << "a success starts the count anew";
}

TEST_F(LoginThrottleTest, OneUsersMistakesDoNotLockTheOthersOfHisAddressOut)
{
    // One name going as fast as its waits allow stays below the address limit within 60 s, so
    // another name on that address is still let in.
    const int failures = failAsFastAsAllowed("BAYI", "88.1.2.3", seconds(60));
    EXPECT_LT(failures, LoginThrottle::AddressFailures);
    EXPECT_TRUE(throttle.allowed("PERSONEL", "88.1.2.3"));
}

TEST_F(LoginThrottleTest, AGuesserBlocksHisAddressForAtMostAMinute)
{
    for (int i = 0; i < LoginThrottle::AddressFailures; ++i)
        failTimes("NAME" + std::to_string(i), "88.1.2.3", 1);
    EXPECT_FALSE(throttle.allowed("PERSONEL", "88.1.2.3"));
    EXPECT_TRUE(throttle.allowed("PERSONEL", "88.1.2.4")) << "other addresses are not affected";
    now += LoginThrottle::AddressWindow - seconds(1);
    EXPECT_FALSE(throttle.allowed("PERSONEL", "88.1.2.3"));
    now += seconds(1);
    EXPECT_TRUE(throttle.allowed("PERSONEL", "88.1.2.3")) << "a minute after the failures the address is free";

    // A steady guesser keeps only his own window full: one more failure blocks again, for a minute at most.
    throttle.failed("NAME-X", "88.1.2.3");
    now += seconds(30);
    for (int i = 0; i < LoginThrottle::AddressFailures - 1; ++i)
        throttle.failed("NAME-Y" + std::to_string(i), "88.1.2.3");
    EXPECT_FALSE(throttle.allowed("PERSONEL", "88.1.2.3"));
    now += seconds(30);
    EXPECT_TRUE(throttle.allowed("PERSONEL", "88.1.2.3")) << "the oldest failure has left the window";
}

} // namespace
} // namespace zelvan
