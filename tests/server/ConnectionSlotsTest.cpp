/*
 * Checks ConnectionSlots as a counter of held slots with two caps: the first constructor argument
 * caps slots overall and the second caps slots per address. take reports which cap refused, and
 * give returns one slot of an address.
 */
#include "server/net/ConnectionSlots.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using server::ConnectionSlots;
using Verdict = ConnectionSlots::Verdict;

TEST(ConnectionSlots, LimitsPerAddressAndInAll)
{
    ConnectionSlots slots(5, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slots.take("10.0.0.1"), Verdict::Admitted);
    EXPECT_EQ(slots.take("10.0.0.1"), Verdict::PeerFull);
    EXPECT_EQ(slots.take("10.0.0.2"), Verdict::Admitted);
    EXPECT_EQ(slots.take("10.0.0.3"), Verdict::Admitted);
    // All 5 are held, so a new address is refused with ServerFull, not PeerFull.
    EXPECT_EQ(slots.take("10.0.0.4"), Verdict::ServerFull);
    EXPECT_EQ(slots.open(), 5u);

    slots.give("10.0.0.1");
    // openFor counts the slots an address holds: 3 taken minus 1 given back leaves 2.
    EXPECT_EQ(slots.openFor("10.0.0.1"), 2u);
    EXPECT_EQ(slots.take("10.0.0.1"), Verdict::Admitted) << "a slot given back is free again";
    for (const char* peer : {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.3"})
        slots.give(peer);
    EXPECT_EQ(slots.open(), 0u);
    EXPECT_EQ(slots.openFor("10.0.0.1"), 0u);
    slots.give("10.0.0.9"); // never taken: nothing to give back
    // The count stays at 0 rather than going below it.
    EXPECT_EQ(slots.open(), 0u);
}

} // namespace
} // namespace zelvan
