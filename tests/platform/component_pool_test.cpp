// The storage of components: size classes that hand out separate, aligned blocks and take them
// back; under the address sanitizer (of either compiler) the general heap, so that a component
// used after it was destroyed is caught.
#include "platform/core/component_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace th::testing {
namespace {

TEST(ComponentPoolTest, BlocksAreAlignedSeparateAndTakenBack) {
    for (std::size_t size : {1u, 16u, 17u, 200u, 1024u, 1025u, 70000u}) {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        for (int i = 0; i < 5000 / static_cast<int>(1 + size / 64); ++i) {
            void* p = ComponentPool::allocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
            std::memset(p, 0xab, size); // every byte of a block is ours to use
            blocks.push_back(p);
        }
        std::set<std::uintptr_t> starts;
        for (void* p : blocks)
            starts.insert(reinterpret_cast<std::uintptr_t>(p));
        ASSERT_EQ(starts.size(), blocks.size());
        // No two blocks overlap: each starts at least `size` bytes after the one before.
        for (auto it = starts.begin(); std::next(it) != starts.end(); ++it)
            EXPECT_GE(*std::next(it) - *it, size);
        for (void* p : blocks)
            ComponentPool::release(p, size);
    }
    ComponentPool::release(nullptr, 64);
}

TEST(ComponentPoolTest, AComponentUsedAfterItWasFreedIsCaughtUnderTheAddressSanitizer) {
    if (!ComponentPool::address_sanitizer) GTEST_SKIP() << "a build without the address sanitizer";
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(ComponentPool::allocate(48));
            p[0] = 1;
            ComponentPool::release(const_cast<char*>(p), 48);
            p[0] = 2;
        },
        "use-after-free");
}

} // namespace
} // namespace th::testing
