// The desktop icon: made from the show's textures, committed in assets/icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/assetgen/image/app_icon.h"
#include "tools/assetgen/image/textures.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers must test for
// empty.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Pixel {
    int r, g, b, a;
};

// Rows are stored top to bottom with four bytes a pixel: in a 16-pixel icon, (3, 2) starts at byte
// (2 * 16 + 3) * 4 = 140. Coordinates are not checked against the size.
Pixel At(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(CommittedIconsTest, MatchTheGenerator) {
    const std::vector<assetgen::IconFile> icons = assetgen::MakeIconFiles();
    // The loop below would pass on an empty list, so the count is settled first.
    ASSERT_EQ(icons.size(), assetgen::IconSizes().size());
    for (const assetgen::IconFile& icon : icons) {
        SCOPED_TRACE(icon.path);
        const std::vector<std::uint8_t> committed = ReadFile(std::string(SHOW_TEST_DATA) + "/../assets/" + icon.path);
        ASSERT_FALSE(committed.empty()) << "not committed: run show-assetgen assets --icons-only";
        EXPECT_TRUE(committed == icon.png) << "differs from the generator: regenerate and commit it";
    }
}

TEST(CommittedIconsTest, ShowsTheLandscapeWithTheStarOnAFaceWithRoundedCorners) {
    const assetgen::Image landscape = assetgen::MakeLandscape();
    const assetgen::Image star = assetgen::MakeStarSprite();
    // Composing with a black sprite gives the same icon without the star's light, the baseline for
    // the comparisons below.
    const assetgen::Image noStar(star.Width(), star.Height());  // all black
    for (int size : assetgen::IconSizes()) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> icon = assetgen::ComposeIcon(landscape, star, size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size * 4);
        // Corners see the desktop through them; the face is opaque to its edge.
        for (int corner : {0, size - 1}) {
            // With corner at 0 and size - 1, these two rows cover all four corners.
            EXPECT_EQ(At(icon, size, corner, 0).a, 0);
            EXPECT_EQ(At(icon, size, corner, size - 1).a, 0);
        }
        EXPECT_EQ(At(icon, size, size / 2, size / 2).a, 255);
        EXPECT_EQ(At(icon, size, size / 2, size / 10).a, 255);
        // The star shines where it stands and nowhere near the bottom.
        const std::vector<std::uint8_t> dark = assetgen::ComposeIcon(landscape, noStar, size);
        // Multiplying before dividing keeps the integer fraction: at size 64 this is column 44,
        // row 19, while 70 / 100 alone would be 0.
        const Pixel lit = At(icon, size, size * 70 / 100, size * 30 / 100);
        const Pixel unlit = At(dark, size, size * 70 / 100, size * 30 / 100);
        // The margin is on the sum of three channels, whose maximum is 765, so a slight tint is
        // not enough.
        EXPECT_GT(lit.r + lit.g + lit.b, unlit.r + unlit.g + unlit.b + 150);
        const Pixel bottom = At(icon, size, size / 4, size * 85 / 100);
        const Pixel bottomDark = At(dark, size, size / 4, size * 85 / 100);
        // Exact equality: the star may not change these channels here by even one step.
        EXPECT_EQ(bottom.r, bottomDark.r);
        EXPECT_EQ(bottom.g, bottomDark.g);
    }
}

}  // namespace
