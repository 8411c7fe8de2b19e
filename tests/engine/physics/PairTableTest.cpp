// The contact table keeps every pair seen in a step however many arrive at once (a blast makes
// thousands of new contacts in one step), and forgets only the pairs that aged out.
#include <gtest/gtest.h>

#include "engine/physics/PairTable.h"

TEST(PairTable, GrowsWithinAStepAndPrunesOnlyOldPairs) {
    PairTable table;
    for (uint32_t i = 1; i <= 5000; ++i) table.Find(PairTable::Key(i, i + 1)).stamp = i <= 2500 ? 1 : 2;
    for (uint32_t i = 1; i <= 5000; ++i) ASSERT_NE(table.Find(PairTable::Key(i + 1, i)).stamp, 0u) << i;
    table.Prune(2);
    for (uint32_t i = 1; i <= 5000; ++i) EXPECT_EQ(table.Find(PairTable::Key(i, i + 1)).stamp, i <= 2500 ? 0u : 2u) << i;
}
