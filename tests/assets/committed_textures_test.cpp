// The eight textures as the build copies them beside the show.
#include <gtest/gtest.h>

#include <turbojpeg.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tools/assetgen/image/textures.h"

namespace {

struct Decoded {
    int width = 0, height = 0, subsampling = -1;
    std::vector<std::uint8_t> rgb;
    int At(int x, int y, int c) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
};

// Decodes as strictly as the show's loader: warnings are failures.
bool Decode(const std::vector<std::uint8_t>& jpeg, Decoded& out) {
    tjhandle h = tjInitDecompress();
    int colourspace = 0;
    bool ok =
        tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &out.width, &out.height, &out.subsampling, &colourspace) == 0;
    if (ok) {
        out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
        ok = tjDecompress2(h, jpeg.data(), jpeg.size(), out.rgb.data(), out.width, 0, out.height, TJPF_RGB,
                           TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) == 0;
    }
    tjDestroy(h);
    return ok;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frame type of the first start-of-frame marker: 0xC0 baseline, 0xC2 progressive.
int FrameMarker(const std::vector<std::uint8_t>& jpeg) {
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const int marker = jpeg[i + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker;
        i += 2 + (static_cast<std::size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    return -1;
}

struct TextureCase {
    const char* name;
    int size;
};

void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }

const TextureCase kTextures[] = {
    {"chinito.jpg", 512}, {"c1.jpg", 512}, {"w8.jpg", 512}, {"f1.jpg", 256},
    {"f2.jpg", 256},      {"f3.jpg", 256}, {"f4.jpg", 256}, {"sirius-5.jpg", 256},
};

// Drawn blended additively (or over 0.75 of the background), as whole squares.
const TextureCase kSprites[] = {
    {"f1.jpg", 256}, {"f2.jpg", 256}, {"f3.jpg", 256}, {"f4.jpg", 256}, {"sirius-5.jpg", 256}};

std::string CaseName(const ::testing::TestParamInfo<TextureCase>& info) {
    std::string n = info.param.name;
    n = n.substr(0, n.find('.'));
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

class CommittedTexture : public ::testing::TestWithParam<TextureCase> {
protected:
    void SetUp() override {
        bytes = ReadFile(std::string(SHOW_BIN_DIR) + "/" + GetParam().name);
        ASSERT_FALSE(bytes.empty()) << GetParam().name << " is not beside the show";
        ASSERT_TRUE(Decode(bytes, image)) << GetParam().name << ": " << tjGetErrorStr2(nullptr);
    }
    std::vector<std::uint8_t> bytes;
    Decoded image;
};

TEST_P(CommittedTexture, IsABaselineJpegOfItsSize) {
    EXPECT_EQ(image.width, GetParam().size);
    EXPECT_EQ(image.height, GetParam().size);
    EXPECT_EQ(FrameMarker(bytes), 0xC0);
    EXPECT_EQ(image.subsampling, TJSAMP_444);
}

class CommittedSprite : public CommittedTexture {};

TEST_P(CommittedSprite, IsLitInsideAPureBlackFrame) {
    // One JPEG block all round: the square's edge must add nothing to the picture.
    const int ring = 8;
    int worst = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool inFrame = x < ring || y < ring || x >= image.width - ring || y >= image.height - ring;
            for (int c = 0; c < 3 && inFrame; ++c) worst = std::max(worst, image.At(x, y, c));
        }
    EXPECT_EQ(worst, 0);
    const int c = image.width / 2;
    EXPECT_GE(std::max({image.At(c, c, 0), image.At(c, c, 1), image.At(c, c, 2)}), 230) << "no bright core";
}

TEST_P(CommittedTexture, MatchesWhatTheGeneratorMakesNow) {
    assetgen::TextureFile file;
    std::string error;
    ASSERT_TRUE(assetgen::MakeTextureFile(GetParam().name, file, error)) << error;
    Decoded fresh;
    ASSERT_TRUE(Decode(file.jpeg, fresh));
    ASSERT_EQ(fresh.rgb.size(), image.rgb.size());
    // Pixels, not bytes: another libm may round a last bit differently.
    int worst = 0;
    for (std::size_t i = 0; i < image.rgb.size(); ++i) worst = std::max(worst, std::abs(fresh.rgb[i] - image.rgb[i]));
    EXPECT_LE(worst, 2) << GetParam().name << " in assets/ is stale: regenerate it (README, Assets)";
}

// Effects.fx tells a light from a surface by the texture's corner, and the
// emitter of a glow by its mean colour (its depth band follows the order the
// show draws the emitters in); the finale's star is the one light without a
// colour of its own.
TEST_P(CommittedTexture, TellsTheEffectWhatItIs) {
    const bool sprite = GetParam().size == 256;
    // The wrapping bilinear sample at (0, 0): the four corner texels.
    int corner = 0;
    for (int c = 0; c < 3; ++c) {
        const int sum = image.At(0, 0, c) + image.At(image.width - 1, 0, c) + image.At(0, image.height - 1, c) +
                        image.At(image.width - 1, image.height - 1, c);
        corner = std::max(corner, sum);
    }
    if (!sprite) {
        EXPECT_GE(corner, 4 * 8) << "a surface with a black corner would be drawn as a light";
        return;
    }
    EXPECT_EQ(corner, 0);
    std::array<double, 3> mean{};
    for (std::size_t i = 0; i < image.rgb.size(); ++i) mean[i % 3] += image.rgb[i];
    const double top = std::max({mean[0], mean[1], mean[2]});
    const double spread = top - std::min({mean[0], mean[1], mean[2]});
    const std::string name = GetParam().name;
    if (name == "sirius-5.jpg") {
        EXPECT_LT(spread, 0.4 * top) << "the star must read as white";
        return;
    }
    EXPECT_GT(spread, 0.6 * top) << "a glow must read as coloured";
    // The leading channel, and for red the runner-up, with a clear margin.
    const int lead = static_cast<int>(std::max_element(mean.begin(), mean.end()) - mean.begin());
    const struct {
        const char* name;
        int lead;
        int second;  // -1: no matter
    } kBands[] = {{"f1.jpg", 0, 1}, {"f2.jpg", 2, -1}, {"f3.jpg", 0, 2}, {"f4.jpg", 1, -1}};
    for (const auto& band : kBands) {
        if (name != band.name) continue;
        EXPECT_EQ(lead, band.lead) << name;
        for (int c = 0; c < 3; ++c) {
            if (c != band.lead) {
                EXPECT_GT(mean[band.lead], 1.2 * mean[c]) << name << " channel " << c;
            }
        }
        if (band.second >= 0) {
            const int other = 3 - band.lead - band.second;
            EXPECT_GT(mean[band.second], 1.2 * mean[other]) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, CommittedTexture, ::testing::ValuesIn(kTextures), CaseName);
INSTANTIATE_TEST_SUITE_P(All, CommittedSprite, ::testing::ValuesIn(kSprites), CaseName);

Decoded Load(const char* name) {
    Decoded d;
    EXPECT_TRUE(Decode(ReadFile(std::string(SHOW_BIN_DIR) + "/" + name), d)) << name;
    return d;
}

TEST(FloorTile, WrapsWithoutASeam) {
    const Decoded tile = Load("c1.jpg");
    ASSERT_EQ(tile.width, 512);
    // Across the wrap (last column to first) the picture may change no more than
    // it does between neighbouring columns inside it.
    auto columnStep = [&](int a, int b) {
        double sum = 0.0;
        for (int y = 0; y < tile.height; ++y)
            for (int c = 0; c < 3; ++c) sum += std::abs(tile.At(a, y, c) - tile.At(b, y, c));
        return sum / (tile.height * 3);
    };
    auto rowStep = [&](int a, int b) {
        double sum = 0.0;
        for (int x = 0; x < tile.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(tile.At(x, a, c) - tile.At(x, b, c));
        return sum / (tile.width * 3);
    };
    double columns = 0.0, rows = 0.0;
    for (int k = 1; k < 512; ++k) {
        columns += columnStep(k - 1, k) / 511.0;
        rows += rowStep(k - 1, k) / 511.0;
    }
    EXPECT_LE(columnStep(511, 0), 1.5 * columns);
    EXPECT_LE(rowStep(511, 0), 1.5 * rows);
}

TEST(GlowSprites, HaveFourDistinctColours) {
    std::vector<std::array<double, 3>> hues;
    for (const char* name : {"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg"}) {
        const Decoded d = Load(name);
        std::array<double, 3> sum{};
        for (std::size_t i = 0; i < d.rgb.size(); ++i) sum[i % 3] += d.rgb[i];
        const double total = sum[0] + sum[1] + sum[2];
        ASSERT_GT(total, 0.0) << name;
        hues.push_back({sum[0] / total, sum[1] / total, sum[2] / total});
    }
    for (std::size_t a = 0; a < hues.size(); ++a)
        for (std::size_t b = a + 1; b < hues.size(); ++b) {
            const double d = std::hypot(hues[a][0] - hues[b][0], hues[a][1] - hues[b][1], hues[a][2] - hues[b][2]);
            EXPECT_GT(d, 0.15) << "f" << a + 1 << " and f" << b + 1 << " look alike";
        }
}

}  // namespace
