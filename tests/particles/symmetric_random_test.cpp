/*
 * Pins SymmetricRandom to exact results from the known sequence of crt::rand.
 */
#include "particles/symmetric_random.h"

#include <gtest/gtest.h>

#include "crt/rand.h"

namespace {

TEST(SymmetricRandom, FirstDrawMinusSecondOver32767) {
    crt::srand(1);
    // The runtime's sequence from the start: 41, 18467, 6334, 26500.
    EXPECT_EQ(SymmetricRandom(), (41.0f - 18467.0f) / 32767.0f);
    EXPECT_EQ(SymmetricRandom(), (6334.0f - 26500.0f) / 32767.0f);
}

TEST(SymmetricRandom, SharesTheOneSequenceWithRand) {
    crt::srand(1);
    // This single draw shifts the pairing, so the next call takes the second and third values.
    EXPECT_EQ(crt::rand(), 41);
    EXPECT_EQ(SymmetricRandom(), (18467.0f - 6334.0f) / 32767.0f);
    EXPECT_EQ(crt::rand(), 26500);
}

}  // namespace
