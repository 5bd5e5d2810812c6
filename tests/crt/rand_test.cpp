/*
 * Pins crt::srand and crt::rand to the sequence of the Windows C runtime. Both work on one shared
 * generator state, so each test seeds it first and doesn't depend on what ran before.
 */
#include "crt/rand.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(CrtRand, RestartedSequenceIsTheWindowsRuntimes) {
    crt::srand(1);
    const std::array<int, 5> expected = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(crt::rand(), value);
}

TEST(CrtRand, ReseedingReplaysTheSameNumbers) {
    crt::srand(12345);
    std::array<int, 8> first;
    for (int& value : first) value = crt::rand();
    crt::srand(12345);
    for (int value : first) EXPECT_EQ(crt::rand(), value);
}

TEST(CrtRand, StaysInFifteenBitsAndReachesBothEnds) {
    crt::srand(1);
    bool sawZero = false;
    bool sawMax = false;
    // 1048576 draws, about 32 for each of the 32768 fifteen-bit values, let both ends turn up.
    for (int i = 0; i < 1 << 20; ++i) {
        const int value = crt::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, crt::kRandMax);
        sawZero = sawZero || value == 0;
        sawMax = sawMax || value == crt::kRandMax;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawMax);
}

}  // namespace
