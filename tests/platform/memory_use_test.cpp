// The memory figures follow what the program holds: a block asked for and written shows in the
// heap in use and in the resident set, and leaves the heap figure once it is freed.
#include "platform/app/memory_use.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace th {
namespace {

TEST(MemoryUse, FollowsABlockHeldAndFreed) {
    constexpr int64_t block_kb = 16 * 1024;
    const MemoryUse before = MemoryUse::now();
    ASSERT_GT(before.resident_kb, 0);
    ASSERT_GT(before.heap_kb, 0);
    auto block = std::make_unique<char[]>(block_kb * 1024);
    std::memset(block.get(), 1, block_kb * 1024); // resident once written
    const MemoryUse held = MemoryUse::now();
    EXPECT_GE(held.heap_kb - before.heap_kb, block_kb);
    EXPECT_LT(held.heap_kb - before.heap_kb, block_kb + 1024);
    EXPECT_GE(held.resident_kb - before.resident_kb, block_kb * 3 / 4);
    volatile char last = block[block_kb * 1024 - 1];
    EXPECT_EQ(last, 1);
    block.reset();
    const MemoryUse freed = MemoryUse::now();
    EXPECT_LT(freed.heap_kb - before.heap_kb, 1024);
}

} // namespace
} // namespace th
