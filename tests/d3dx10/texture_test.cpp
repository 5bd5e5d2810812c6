// Images for textures: JPEG decoding with its limits, the mip chain, and the
// texture D3DX10CreateShaderResourceViewFromFileW asks the device for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "d3dx10/d3dx10.h"
#include "d3dx10/jpeg_image.h"
#include "d3dx10/mip_chain.h"
#include "d3dx10/texture_cache.h"
#include "forwarding_device.h"
#include "jpeg_fixture.h"
#include "tests/support/temp_path.h"

namespace {

using d3dx10::JpegStatus;
using d3dx10::RgbaImage;

// In the order QuadrantJpeg expects: top left, top right, bottom left, bottom right. All four
// differ, so a flipped picture or swapped red and blue cannot pass.
const uint8_t kColors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Rows lie without padding, four bytes to a pixel: (34, 5) in a picture 40 wide starts at byte (5
// * 40 + 34) * 4 = 936. The coordinates are not checked, and the pointer is good only while the
// image keeps its pixels.
const uint8_t* Pixel(const RgbaImage& image, int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
}

// Colors may be off by the tolerance because JPEG is lossy even at quality 100. Alpha must be
// exact, since JPEG has none and the decoder fills it in.
void ExpectNear(const uint8_t* pixel, const uint8_t expected[3], int alpha, int tolerance) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], expected[c], tolerance) << "channel " << c;
    EXPECT_EQ(pixel[3], alpha);
}

// The colors meet at x = 20 and y = 12, inside 8 x 8 blocks of the JPEG. The points looked at,
// with x 5 or 34 and y 5 or 18, lie in blocks of a single color, so the coding of an edge cannot
// disturb them.
TEST(Jpeg, DecodesToItsOwnSizeAndColors) {
    const std::vector<uint8_t> jpeg = QuadrantJpeg(40, 24, kColors);
    RgbaImage image;
    std::string error;
    ASSERT_EQ(d3dx10::DecodeJpeg(jpeg.data(), jpeg.size(), &image, &error), JpegStatus::Ok) << error;
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 24);
    ASSERT_EQ(image.pixels.size(), 40u * 24u * 4u);
    // Top row first: the red quadrant is at the top left.
    ExpectNear(Pixel(image, 5, 5), kColors[0], 255, 4);
    ExpectNear(Pixel(image, 34, 5), kColors[1], 255, 4);
    ExpectNear(Pixel(image, 5, 18), kColors[2], 255, 4);
    ExpectNear(Pixel(image, 34, 18), kColors[3], 255, 4);
}

// 16 x 16 print images of four quadrants: red, green, blue and (200, 120, 40).
// ycck_adobe.jpg is ImageMagick's (convert -colorspace CMYK -quality 100
// -sampling-factor 1x1): YCCK, its Adobe marker's transform 2, values
// inverted. cmyk_adobe.jpg and cmyk_plain.jpg were written with libjpeg as
// CMYK without a transform: the first with the Adobe marker and inverted
// values as Adobe's programs store them, the second without a marker and
// with the inks as they are. All three are the same picture on screen.
TEST(Jpeg, CmykAndYcckAreDrawnAsPrintOnWhite) {
    const uint8_t expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 120, 40}};
    for (const char* name : {"ycck_adobe.jpg", "cmyk_adobe.jpg", "cmyk_plain.jpg"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(SHOW_TEST_DATA) + "/d3dx10/cmyk/" + name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing test file reads as no bytes at all, and is reported here instead of as a
        // decoding error.
        ASSERT_FALSE(jpeg.empty());
        RgbaImage image;
        std::string error;
        ASSERT_EQ(d3dx10::DecodeJpeg(jpeg.data(), jpeg.size(), &image, &error), JpegStatus::Ok) << error;
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 16);
        // In 16 x 16 the quadrants meet at 8, so 3 and 12 each fall into a block of one color.
        ExpectNear(Pixel(image, 3, 3), expected[0], 255, 4);
        ExpectNear(Pixel(image, 12, 3), expected[1], 255, 4);
        ExpectNear(Pixel(image, 3, 12), expected[2], 255, 4);
        ExpectNear(Pixel(image, 12, 12), expected[3], 255, 4);
    }
}

// Cut halfway through the entropy-coded data, after every header.
std::vector<uint8_t> TruncatedInScan(const std::vector<uint8_t>& jpeg) {
    // Looks for the first FF DA, the start-of-scan marker, from behind the two bytes that open a
    // JPEG. Zero means not found yet, which also ends the loop at the first match.
    size_t scan = 0;
    for (size_t i = 2; i + 1 < jpeg.size() && !scan; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
    // Halfway from the marker to the end: a scan starting at 600 in a file of 1000 bytes leaves
    // 800.
    const size_t cut = scan + (jpeg.size() - scan) / 2;
    return std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(cut));
}

TEST(Jpeg, BadFilesFailWithoutDecoding) {
    const std::vector<uint8_t> good = QuadrantJpeg(64, 64, kColors);
    std::vector<uint8_t> truncated = TruncatedInScan(good);
    std::vector<uint8_t> huge = good;
    // Only the size in the header changes; the compressed data is still that of 64 x 64. The size
    // limits therefore have to be applied to what the header claims.
    ASSERT_TRUE(SetJpegFrameSize(&huge, 65000, 65000));
    std::vector<uint8_t> wide = good;
    // One more than the widest side allowed, with a height of 1 so that the area cannot be the
    // reason.
    ASSERT_TRUE(SetJpegFrameSize(&wide, 16385, 1));
    std::vector<uint8_t> manyPixels = good;  // each side allowed, the area not
    // 268435456 pixels, which would take 1 GiB as RGBA.
    ASSERT_TRUE(SetJpegFrameSize(&manyPixels, 16384, 16384));
    std::vector<uint8_t> zero = good;
    ASSERT_TRUE(SetJpegFrameSize(&zero, 0, 64));
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    // Only the markers that start and end a JPEG, with no frame header between them.
    const std::vector<uint8_t> onlyMarker = {0xFF, 0xD8, 0xFF, 0xD9};

    // The cases point to the vectors above and do not copy them, so those must stay alive and in
    // place while the loop runs.
    struct Case {
        const char* name;
        const std::vector<uint8_t>* data;
        JpegStatus status;
    } cases[] = {
        {"truncated", &truncated, JpegStatus::Damaged}, {"65000 square", &huge, JpegStatus::TooLarge},
        {"too wide", &wide, JpegStatus::TooLarge},      {"too many pixels", &manyPixels, JpegStatus::TooLarge},
        {"zero width", &zero, JpegStatus::NotJpeg},     {"png", &png, JpegStatus::NotJpeg},
        {"no frame", &onlyMarker, JpegStatus::NotJpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string error;
        EXPECT_EQ(d3dx10::DecodeJpeg(c.data->data(), c.data->size(), &image, &error), c.status);
        // Even the truncated file, whose headers are all good, must not leave half a picture
        // behind, and every failure needs a reason in words.
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_FALSE(error.empty());
    }
    RgbaImage image;
    std::string error;
    // No data at all is an ordinary failure too, told by the size of 0 along with the null
    // pointer.
    EXPECT_EQ(d3dx10::DecodeJpeg(nullptr, 0, &image, &error), JpegStatus::NotJpeg);
}

// Builds an opaque picture from one gray value per pixel, row by row. The caller must pass exactly
// width * height values; this is not checked here.
RgbaImage Image(int width, int height, std::vector<uint8_t> gray) {
    RgbaImage image{width, height, {}};
    for (uint8_t g : gray) image.pixels.insert(image.pixels.end(), {g, g, g, 255});
    return image;
}

TEST(MipChain, EveryLevelDownToOnePixel) {
    // Each side is halved and rounded down but never falls below 1, and the chain ends when both
    // are 1. So 5 x 3 is followed by 2 x 1, and 1 x 5 goes on as 1 x 2 while its width stays 1.
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {40, 24, {{40, 24}, {20, 12}, {10, 6}, {5, 3}, {2, 1}, {1, 1}}},
        {256, 256, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {1, 5, {{1, 5}, {1, 2}, {1, 1}}},
        {1, 1, {{1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto levels =
            d3dx10::BuildMipChain(Image(c.width, c.height, std::vector<uint8_t>(c.width * c.height, 7)));
        // The count is worked out from the size alone, so it has to agree with the chain that is
        // really built.
        EXPECT_EQ(d3dx10::MipLevelCount(c.width, c.height), c.sizes.size());
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            ASSERT_EQ(levels[i].pixels.size(), size_t(levels[i].width) * levels[i].height * 4);
            EXPECT_EQ(levels[i].pixels[0], 7);  // a flat image stays flat
        }
    }
}

// A side that does not halve evenly is weighted, not cut off. From 5 to 2, each new texel covers
// two and a half old ones: the second takes half of the middle 0 and both 250s, so 500 / 2.5 =
// 200. Dropping the last column would give 125 instead. In the 4 x 2 picture the left block is 0,
// 100, 100, 0, which gives 50.
TEST(MipChain, BoxFilterAveragesWhatEachTexelCovers) {
    struct Case {
        const char* name;
        RgbaImage source;
        std::vector<uint8_t> next;  // gray values of level 1
    } cases[] = {
        {"2x2 blocks", Image(4, 2, {0, 100, 200, 200, 100, 0, 0, 0}), {50, 100}},
        {"odd width", Image(3, 1, {0, 90, 180}), {90}},
        {"odd height", Image(1, 3, {30, 30, 240}), {100}},
        {"5 to 2", Image(5, 1, {0, 0, 0, 250, 250}), {0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto levels = d3dx10::BuildMipChain(c.source);
        ASSERT_GE(levels.size(), 2u);
        ASSERT_EQ(levels[1].pixels.size(), c.next.size() * 4);
        for (size_t i = 0; i < c.next.size(); ++i) {
            // One step of tolerance leaves room for rounding in the weighted sums; the exact
            // rounding of even blocks has its own test below.
            EXPECT_NEAR(levels[1].pixels[i * 4], c.next[i], 1) << "texel " << i;
            EXPECT_EQ(levels[1].pixels[i * 4 + 3], 255);
        }
    }
}

TEST(MipChain, EvenBlocksRoundTheirMeanToNearest) {
    // Halves round up, as the weighted filter does for odd sizes.
    struct Case {
        // The sums show the rounding: 1 + 2 + 2 + 1 = 6 is 1.5 and becomes 2, while 101 is 25.25
        // and stays 25. Four times 255 is 1020, more than a byte holds, and must still come out as
        // 255.
        std::vector<uint8_t> block;  // gray, row by row
        uint8_t mean;
    } cases[] = {
        {{1, 2, 2, 1}, 2},           {{0, 0, 0, 1}, 0},           {{0, 1, 1, 1}, 1},
        {{254, 255, 255, 255}, 255}, {{255, 255, 255, 255}, 255}, {{10, 20, 30, 41}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.block));
        const auto levels = d3dx10::BuildMipChain(Image(2, 2, c.block));
        ASSERT_EQ(levels.size(), 2u);
        for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(levels[1].pixels[channel], c.mean);
        EXPECT_EQ(levels[1].pixels[3], 255);
    }
}

// Records the texture the loader asks for, then refuses it.
class TextureRecorder : public ForwardingDevice {
public:
    // Describes the latest call only, while the levels and pitches of all calls are appended one
    // after the other. With six levels to a load, those of the fourth load start at index 18.
    D3D10_TEXTURE2D_DESC desc{};
    std::vector<std::vector<uint8_t>> levels;
    std::vector<UINT> pitches;
    int calls = 0;

    // Copies the pixels, because the caller's memory need not outlive the call. The initial data
    // is indexed by mip level alone, which fits a texture with a single array slice.
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* d, const D3D10_SUBRESOURCE_DATA* initial,
                            ID3D10Texture2D** texture) override {
        ++calls;
        desc = *d;
        UINT w = d->Width, h = d->Height;
        for (UINT i = 0; i < d->MipLevels; ++i) {
            const auto* p = static_cast<const uint8_t*>(initial[i].pSysMem);
            // The height is not part of the initial data, so it is followed down the chain by the
            // same halving that the mip chain uses: 24, 12, 6, 3, 1, 1.
            levels.emplace_back(p, p + size_t(initial[i].SysMemPitch) * h);
            pitches.push_back(initial[i].SysMemPitch);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
        *texture = nullptr;
        // No real texture is needed this way. The tests take this code, when it comes back from
        // the loader, as the sign that the file was read and decoded and only the device said no.
        return E_OUTOFMEMORY;
    }
};

// Gives every test its own recorder, so call counts start at 0. The texture cache used by the
// loader is shared, however, and is not reset here.
class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override { device_ = new TextureRecorder(); }
    // The device is reference counted, so it is released and not deleted.
    void TearDown() override { device_->Release(); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned. The path is widened character by character, which is right for
    // plain ASCII only.
    std::wstring Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = showtest::TempPath(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return std::wstring(path.begin(), path.end());
    }
    HRESULT Load(const std::wstring& path, ID3D10ShaderResourceView** view) {
        return D3DX10CreateShaderResourceViewFromFileW(device_, path.c_str(), nullptr, nullptr, view, nullptr);
    }
    TextureRecorder* device_ = nullptr;
};

TEST_F(TextureFiles, AsksForTheImageSizeInRgba8WithAFullChain) {
    // A pointer that is not null to begin with, so that null afterwards proves the loader cleared
    // it. It is never followed.
    ID3D10ShaderResourceView* view = reinterpret_cast<ID3D10ShaderResourceView*>(1);
    EXPECT_EQ(Load(Write("quadrants.jpg", QuadrantJpeg(40, 24, kColors)), &view), E_OUTOFMEMORY);
    EXPECT_EQ(view, nullptr);
    ASSERT_EQ(device_->calls, 1);
    EXPECT_EQ(device_->desc.Width, 40u);
    EXPECT_EQ(device_->desc.Height, 24u);
    // 40 x 24, 20 x 12, 10 x 6, 5 x 3, 2 x 1 and 1 x 1.
    EXPECT_EQ(device_->desc.MipLevels, 6u);
    EXPECT_EQ(device_->desc.ArraySize, 1u);
    EXPECT_EQ(device_->desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(device_->desc.SampleDesc.Count, 1u);
    EXPECT_EQ(device_->desc.BindFlags, static_cast<UINT>(D3D10_BIND_SHADER_RESOURCE));
    ASSERT_EQ(device_->pitches.size(), 6u);
    // Tightly packed rows of four bytes per pixel: 40 * 4 here, and 1 * 4 for the last level.
    EXPECT_EQ(device_->pitches[0], 160u);
    EXPECT_EQ(device_->pitches[5], 4u);
    ExpectNear(&device_->levels[0][0], kColors[0], 255, 4);
    // The last pixel of the picture, at x = 39 and y = 23, where a wrong pitch or row order would
    // show.
    ExpectNear(&device_->levels[0][(23 * 40 + 39) * 4], kColors[3], 255, 4);
}

TEST_F(TextureFiles, BadFilesGiveNoView) {
    const std::vector<uint8_t> good = QuadrantJpeg(32, 32, kColors);
    const std::vector<uint8_t> truncated = TruncatedInScan(good);
    std::vector<uint8_t> huge = good;
    SetJpegFrameSize(&huge, 60000, 60000);
    // Only the file that does not exist has a code of its own; whatever can be opened but not
    // decoded, the empty file included, is invalid data.
    const std::vector<std::pair<std::wstring, HRESULT>> cases = {
        {L"/nonexistent/chinito.jpg", D3D10_ERROR_FILE_NOT_FOUND},
        {Write("truncated.jpg", truncated), D3DX10_ERR_INVALID_DATA},
        {Write("huge.jpg", huge), D3DX10_ERR_INVALID_DATA},
        {Write("text.jpg", {'h', 'e', 'l', 'l', 'o'}), D3DX10_ERR_INVALID_DATA},
        {Write("empty.jpg", {}), D3DX10_ERR_INVALID_DATA},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        ID3D10ShaderResourceView* view = reinterpret_cast<ID3D10ShaderResourceView*>(1);
        HRESULT reported = S_OK;
        // The last argument receives the result as well, and must agree with the return value on
        // failure. It starts as S_OK so that a value never written is noticed.
        EXPECT_EQ(D3DX10CreateShaderResourceViewFromFileW(device_, path.c_str(), nullptr, nullptr, &view, &reported),
                  expected);
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(view, nullptr);
    }
    // Every one of the files has to be turned down before a texture is asked for.
    EXPECT_EQ(device_->calls, 0);
    ID3D10ShaderResourceView* view = nullptr;
    EXPECT_EQ(D3DX10CreateShaderResourceViewFromFileW(nullptr, L"x.jpg", nullptr, nullptr, &view, nullptr),
              E_INVALIDARG);
}

TEST_F(TextureFiles, SameBytesAreDecodedOnce) {
    // A device that refuses the texture still gets the same chain each time.
    d3dx10::TextureCache& cache = d3dx10::TextureCache::Shared();
    // The cache is shared across the process and may have been used already, so the test measures
    // how far its count moves.
    const uint64_t decodes = cache.Decodes();
    const std::vector<uint8_t> jpeg = QuadrantJpeg(40, 24, kColors);
    const std::wstring first = Write("once.jpg", jpeg);
    const std::wstring copy = Write("once-copy.jpg", jpeg);
    ID3D10ShaderResourceView* view = nullptr;
    // The second name has its own file identity but the same bytes, so it must be recognized by
    // content; the third load repeats the first name.
    for (const std::wstring& path : {first, copy, first}) EXPECT_EQ(Load(path, &view), E_OUTOFMEMORY);
    EXPECT_EQ(cache.Decodes(), decodes + 1) << "a copy under another name is the same content";
    ASSERT_EQ(device_->calls, 3);
    // A copy, because the recorder appends to its own list with the load further down. Three loads
    // of six levels make 18.
    const std::vector<std::vector<uint8_t>> levels = device_->levels;
    ASSERT_EQ(levels.size(), 18u);
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(levels[i] == levels[i + 6] && levels[i] == levels[i + 12]);

    const uint8_t other[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    // The old name now holds other bytes. What was remembered for the name alone would be wrong,
    // so one more decode is expected and the new picture's first level stands at index 18.
    EXPECT_EQ(Load(Write("once.jpg", QuadrantJpeg(40, 24, other)), &view), E_OUTOFMEMORY);
    EXPECT_EQ(cache.Decodes(), decodes + 2);
    ExpectNear(&device_->levels[18][0], other[0], 255, 4);
}

// A file is known by its identity before it is read: the same identity with
// other bytes (rewritten in place, its size and time put back) still gives
// what was read first; a new modification time makes it read again.
TEST_F(TextureFiles, AFileIsKnownByItsIdentityBeforeItsBytes) {
    d3dx10::TextureCache& cache = d3dx10::TextureCache::Shared();
    const uint64_t decodes = cache.Decodes();
    const std::vector<uint8_t> jpeg = QuadrantJpeg(40, 24, kColors);
    const std::wstring path = Write("identity.jpg", jpeg);
    const std::string narrow(path.begin(), path.end());
    ID3D10ShaderResourceView* view = nullptr;
    EXPECT_EQ(Load(path, &view), E_OUTOFMEMORY);
    struct stat before {};
    ASSERT_EQ(stat(narrow.c_str(), &before), 0);

    // Adding the input mode opens the existing file without emptying it, so it stays the same file
    // on disk and is overwritten in place. As many bytes are written as it had, which keeps the
    // size.
    std::ofstream(narrow, std::ios::binary | std::ios::in) << std::string(jpeg.size(), 'x');
    // Leaves the access time alone and puts the modification time back, down to the nanoseconds.
    // Without this the write itself would give the file a new identity.
    const timespec same[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, narrow.c_str(), same, 0), 0);
    // Had the file been read again, its bytes of 'x' would be invalid data. One load before and
    // three here make 4 calls and 24 levels.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Load(path, &view), E_OUTOFMEMORY) << "not read again";
    EXPECT_EQ(cache.Decodes(), decodes + 1);
    ASSERT_EQ(device_->calls, 4);
    ASSERT_EQ(device_->levels.size(), 24u);
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(device_->levels[18 + i] == device_->levels[i]) << "level " << i;

    // A full second later, so the time differs even where a file system keeps no fractions of a
    // second.
    const timespec later[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, narrow.c_str(), later, 0), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(path, &view), D3DX10_ERR_INVALID_DATA) << "read again: now not a JPEG";
    EXPECT_EQ(Load(path, &view), D3DX10_ERR_INVALID_DATA);
    // Two failed loads but a single warning, since the failure is remembered as well. Nothing else
    // may be written to stderr in between.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), narrow + ": warning: not a JPEG file; drawn without a texture\n");
    EXPECT_EQ(device_->calls, 4);
}

// However often the show loads a bad file, one line names it, with the reason
// and what becomes of it; a file over the limit is refused without being read.
TEST_F(TextureFiles, EachFailingFileIsNamedOnce) {
    const std::string missing = showtest::TempPath("missing-c1.jpg");
    const std::string large = showtest::TempPath("large-w8.jpg");
    const std::string pipe = showtest::TempPath("pipe-f1.jpg");
    std::ofstream(large, std::ios::binary) << "x";
    // 200 MiB, well above the limit of 64. The size alone has to be enough for the refusal.
    std::filesystem::resize_file(large, 200u << 20);  // sparse: nothing to read in any case
    // Opening a named pipe to read normally waits for a writer, and there is none here. The loader
    // must find out what it is without waiting, or the test would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const std::string* name;
        HRESULT result;
        std::string line;
    } cases[] = {
        {&missing, D3D10_ERROR_FILE_NOT_FOUND,
         missing + ": warning: cannot open the file: No such file or directory; drawn without a texture"},
        {&large, D3DX10_ERR_INVALID_DATA, large + ": warning: the file is larger than 64 MiB; drawn without a texture"},
        {&pipe, E_FAIL,
         pipe + ": warning: cannot read the file: it is a named pipe, not a regular file; drawn without a texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.name);
        const std::wstring wide(c.name->begin(), c.name->end());
        testing::internal::CaptureStderr();
        // The captured output of all the loads is compared with exactly one line, so a second
        // warning or a missing one fails alike.
        for (int i = 0; i < 100; ++i) {
            ID3D10ShaderResourceView* view = reinterpret_cast<ID3D10ShaderResourceView*>(1);
            ASSERT_EQ(Load(wide, &view), c.result);
            ASSERT_EQ(view, nullptr);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line + "\n");
    }
    EXPECT_EQ(device_->calls, 0);
    std::filesystem::remove(large);
    std::filesystem::remove(pipe);
}

// Works on a cache of its own with made-up identities, so neither files nor the shared cache
// affect the counts.
TEST(TextureCache, DecodedChainsStayWithinTheBudget) {
    const uint8_t colors[4][3] = {{9, 9, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const std::vector<uint8_t> a = QuadrantJpeg(64, 64, kColors), b = QuadrantJpeg(64, 64, colors);
    // All seven levels from 64 x 64 down to 1 x 1 at four bytes per pixel, 21844 in total.
    const size_t chainBytes = 64 * 64 * 4 + 32 * 32 * 4 + 16 * 16 * 4 + 8 * 8 * 4 + 4 * 4 * 4 + 2 * 2 * 4 + 4;
    d3dx10::TextureCache cache(chainBytes);  // room for one chain
    // The identities differ in their second number, so a and b count as two files even if their
    // sizes happen to be equal.
    const d3dx10::FileIdentity idA{1, 1, a.size()}, idB{1, 2, b.size()}, idBad{1, 3, 3};
    std::shared_ptr<const d3dx10::MipChain> chain;
    std::string error;
    ASSERT_EQ(cache.Chain(idA, a, &chain, &error), JpegStatus::Ok);
    ASSERT_EQ(cache.Chain(idB, b, &chain, &error), JpegStatus::Ok);
    EXPECT_EQ(cache.ChainBytes(), chainBytes);
    // Two chains would take twice the budget, so storing b has to push out a, the older one.
    EXPECT_EQ(cache.KnownChain(idA), nullptr) << "dropped for b";
    // Compares pointers: the cache hands out the very chain it keeps, not a copy.
    EXPECT_EQ(cache.KnownChain(idB), chain);
    ASSERT_EQ(cache.Chain(idB, b, &chain, &error), JpegStatus::Ok);
    // Asking for b again is answered from the cache and adds nothing to the count.
    EXPECT_EQ(cache.Decodes(), 2u);
    ASSERT_EQ(cache.Chain(idA, a, &chain, &error), JpegStatus::Ok);  // dropped for b: decoded again
    EXPECT_EQ(cache.Decodes(), 3u);
    EXPECT_EQ(cache.Chain(idBad, std::vector<uint8_t>{1, 2, 3}, &chain, &error), JpegStatus::NotJpeg);
    // Bytes that turn out not to be a JPEG do not count as a decode.
    EXPECT_EQ(cache.Decodes(), 3u);
    JpegStatus status = JpegStatus::Ok;
    // The failure is kept under its identity, with status and reason, and can be asked for without
    // the bytes. The status starts as Ok so that the change is visible.
    EXPECT_TRUE(cache.KnownFailure(idBad, &status, &error));
    EXPECT_EQ(status, JpegStatus::NotJpeg);
    // A file that decoded well must not be listed among the failures, even though its chain was
    // dropped once.
    EXPECT_FALSE(cache.KnownFailure(idA, &status, &error));
}

}  // namespace
