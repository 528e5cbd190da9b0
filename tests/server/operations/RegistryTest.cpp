#include "remote/Operations.h"
#include "server/ops/AllOperations.h"

#include <gtest/gtest.h>

namespace zelvan::server {
namespace {

TEST(RegistryTest, EveryOperationOfTheServiceIsServedExactlyOnce)
{
    const Registry registry = fullRegistry();
    EXPECT_EQ(registry.size(), operations().size());
    for (const OperationSpec& op : operations())
        EXPECT_NE(registry.find(op.name), nullptr) << op.name;
    // Only what login, the new-user request and the update download need works without a session.
    for (const OperationSpec& op : operations()) {
        const bool anyone = registry.find(op.name) && registry.find(op.name)->access == Access::Anyone;
        const bool expected = op.name == "BuyukGetir" || op.name == "MailGonserCari" || op.name == "DosyaIndir";
        EXPECT_EQ(anyone, expected) << op.name;
    }
}

} // namespace
} // namespace zelvan::server
