// The placement rule of the second scene's cube field.
#include <gtest/gtest.h>

#include <vector>

#include "show/population.h"

namespace {

TEST(CubeFieldLayout, TenRowsOfElevenThenTensThenNine) {
    // Built independently: row depth, first x, last x, all 3 apart.
    struct Row {
        float z, firstX, lastX;
    };
    std::vector<Row> rows = {{0, -15, 15}};
    for (int r = 1; r <= 8; ++r) rows.push_back({10.0f * r, -12, 15});
    rows.push_back({90, -12, 12});

    std::vector<FieldSpot> expected;
    for (const Row& row : rows)
        for (float x = row.firstX; x <= row.lastX; x += 3.0f) expected.push_back({x, row.z});
    ASSERT_EQ(expected.size(), 100u);

    const std::array<FieldSpot, 100> layout = CubeFieldLayout();
    for (size_t k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(layout[k].x, expected[k].x);
        EXPECT_EQ(layout[k].z, expected[k].z);
    }
}

}  // namespace
