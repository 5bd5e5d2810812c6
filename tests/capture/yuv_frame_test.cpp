/*
 * Checks the conversion of RGBA pictures into a 4:2:0 frame with BT.709 limited-range samples. The
 * tests build a picture, Put it at some place in a Yuv420Frame and read single samples back
 * through At. Flat colours are compared with tabled values, a red and blue picture with the mean
 * of its chroma, and noise with Exact, which does the same conversion in doubles.
 */
#include "yuv_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using capture::Yuv420Frame;

struct Sample {
    uint8_t y, u, v;
};

// The frame's planes at one pixel.
Sample At(const Yuv420Frame& frame, int x, int y) {
    // The planes follow one another without padding: luma, then U, then V, the last two at half
    // size both ways. In an 8 x 6 frame U starts at byte 48 and V at 60; pixel (5, 3) has its luma
    // at 3 * 8 + 5 = 29 and its chroma at 1 * 4 + 2 = 6 in either plane.
    const uint8_t* luma = frame.Data();
    const uint8_t* u = luma + static_cast<size_t>(frame.Width()) * frame.Height();
    const uint8_t* v = u + static_cast<size_t>(frame.Width() / 2) * (frame.Height() / 2);
    const size_t chroma = static_cast<size_t>(y / 2) * (frame.Width() / 2) + x / 2;
    return {luma[static_cast<size_t>(y) * frame.Width() + x], u[chroma], v[chroma]};
}

std::vector<uint8_t> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 77;  // the back buffer's alpha is no part of the picture
    }
    return rgba;
}

struct ColourCase {
    uint8_t r, g, b;
    Sample expected;  // BT.709, limited range
};

// Red, for example: luma 16 + 0.2126 * 219 = 62.6, so 63; U 128 - 0.2126 / 1.8556 * 224 = 102.3,
// so 102; V 128 + 0.7874 / 1.5748 * 224 = 240, the top of the chroma range.
TEST(YuvFrameTest, ColoursTakeTheBt709LimitedRangeValues) {
    // BT.601 would give red a luma of 81 and green 145: the file is tagged 709.
    const ColourCase cases[] = {
        {0, 0, 0, {16, 128, 128}},  {255, 255, 255, {235, 128, 128}}, {255, 0, 0, {63, 102, 240}},
        {0, 255, 0, {173, 42, 26}}, {0, 0, 255, {32, 240, 118}},      {128, 128, 128, {126, 128, 128}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.r} << "," << int{c.g} << "," << int{c.b});
        Yuv420Frame frame(4, 4);
        const std::vector<uint8_t> rgba = Solid(4, 4, c.r, c.g, c.b);
        frame.Put(rgba.data(), 4, 4, 0, 0);
        const Sample s = At(frame, 1, 1);
        EXPECT_EQ(s.y, c.expected.y);
        EXPECT_EQ(s.u, c.expected.u);
        EXPECT_EQ(s.v, c.expected.v);
    }
}

TEST(YuvFrameTest, PictureLandsAtItsPlaceAndTheBarsStayBlack) {
    // A white 4 x 2 picture at (2, 2) of an 8 x 6 frame, put twice.
    Yuv420Frame frame(8, 6);
    // 48 luma bytes and two planes of 12 make 72. At relies on this layout, so a wrong size ends
    // the test before it reads.
    ASSERT_EQ(frame.Size(), 8u * 6 * 3 / 2);
    const std::vector<uint8_t> white = Solid(4, 2, 255, 255, 255);
    frame.Put(white.data(), 4, 2, 2, 2);
    frame.Put(white.data(), 4, 2, 2, 2);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 4;
            EXPECT_EQ(At(frame, x, y).y, inside ? 235 : 16);
            // White and black are both without colour, so 128 holds inside the picture and in the
            // bars.
            EXPECT_EQ(At(frame, x, y).u, 128);
        }
    }
}

TEST(YuvFrameTest, ChromaIsTheMeanOfItsFourPixels) {
    // Red beside blue, and an odd-sized picture whose last column pairs with itself.
    std::vector<uint8_t> rgba = Solid(3, 2, 255, 0, 0);
    // Turns the middle column blue, which makes both rows red, blue, red. The first chroma sample
    // then mixes two colours and the second has the last red column to itself.
    for (int y = 0; y < 2; ++y) {
        rgba[(static_cast<size_t>(y) * 3 + 1) * 4] = 0;
        rgba[(static_cast<size_t>(y) * 3 + 1) * 4 + 2] = 255;
    }
    Yuv420Frame frame(4, 2);
    frame.Put(rgba.data(), 3, 2, 0, 0);
    const Sample mixed = At(frame, 0, 0), red = At(frame, 2, 0);
    EXPECT_EQ(mixed.y, 63);
    EXPECT_EQ(At(frame, 1, 1).y, 32);
    EXPECT_EQ(mixed.u, 171);  // the mean of red's 102 and blue's 240
    EXPECT_EQ(mixed.v, 179);  // of 240 and 118
    // Pure red: the black bar pixel at x = 3 shares this chroma sample but must not be averaged
    // in.
    EXPECT_EQ(red.u, 102);
    EXPECT_EQ(red.v, 240);
    EXPECT_EQ(At(frame, 3, 0).y, 16) << "beyond the picture";
}

// BT.709 limited range in real numbers, for pictures whose samples are not all alike.
Sample Exact(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11) {
    // Luma comes from p00 alone, chroma from the mean of the four pixels. Passing one pixel four
    // times therefore gives that pixel's own luma.
    const auto luma = [](const uint8_t* p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; };
    double r = 0, g = 0, b = 0;
    for (const uint8_t* p : {p00, p10, p01, p11}) {
        r += p[0] / 4.0;
        g += p[1] / 4.0;
        b += p[2] / 4.0;
    }
    const double y = luma(p00), yMean = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // Adding a half and cutting off rounds correctly because the values lie between 16 and 240,
    // never below zero.
    const auto round = [](double v) { return static_cast<uint8_t>(v + 0.5); };
    return {round(16 + y * 219 / 255), round(128 + (b - yMean) / 1.8556 * 224 / 255),
            round(128 + (r - yMean) / 1.5748 * 224 / 255)};
}

TEST(YuvFrameTest, EverySampleOfANoisyPictureIsWithinAStepOfItsExactValue) {
    // Widths that fill whole runs of 16 pixels, leave a tail, or are all tail.
    for (const int width : {64, 38, 14, 2}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const int height = 6;
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        // A fixed seed per width gives the same noise on every run, so a failure can be repeated.
        // The arithmetic wraps at 32 bits, and the top byte is taken because the low bits of such
        // a generator repeat quickly.
        uint32_t seed = 12345u + static_cast<uint32_t>(width);
        for (uint8_t& byte : rgba) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        Yuv420Frame frame(width + 4, height + 4);
        frame.Put(rgba.data(), width, height, 2, 2);
        const auto pixel = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; };
        int worst = 0;
        for (int y = 0; y < height; y += 2) {
            for (int x = 0; x < width; x += 2) {
                // Sizes and offsets are even, so a 2 x 2 block of the picture falls on exactly one
                // chroma sample of the frame.
                const Sample exact = Exact(pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1));
                const Sample got = At(frame, x + 2, y + 2);
                worst =
                    std::max({worst, std::abs(got.y - exact.y), std::abs(got.u - exact.u), std::abs(got.v - exact.v)});
                // The other three pixels' luma of the block.
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                    const uint8_t* p = pixel(x + dx, y + dy);
                    const int expected = Exact(p, p, p, p).y;
                    worst = std::max(worst, std::abs(At(frame, x + dx + 2, y + dy + 2).y - expected));
                }
            }
        }
        // One step of difference is allowed for integer rounding.
        EXPECT_LE(worst, 1);
        EXPECT_EQ(At(frame, 0, 0).y, 16) << "the bar beside the picture";
        EXPECT_EQ(At(frame, width + 3, height + 3).u, 128) << "and below it";
    }
}

}  // namespace
