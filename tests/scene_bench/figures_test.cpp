/*
 * Checks how draws are gathered into batches, how the figures of a run survive a trip through a
 * file, and how two pictures are compared. Opaque and Triangles build the input for
 * SceneContent::Add, and Sample uses them again to fill a RunFigures for the file tests. Those
 * tests first write the sample to a path of their own, then read back either the same bytes or a
 * damaged copy put in their place. The picture test needs no file: it works on two pixels given as
 * RGBA bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "measurement.h"
#include "scene_content.h"

namespace {

using scene_bench::Batch;
using scene_bench::SceneContent;

// Sets the texture and an identity matrix and leaves the rest at Batch's defaults, so two calls
// with one texture give batches that Add may join.
Batch Opaque(const char* texture) {
    Batch b;
    b.texture = texture;
    b.wvp[0] = b.wvp[5] = b.wvp[10] = b.wvp[15] = 1;
    return b;
}

// Each vertex is five floats and x is its index: Triangles(2, 0) gives 6 vertices, 30 floats, with
// x from 0 to 5. All points lie on y = 0, which is enough here because they are counted and
// compared, not drawn.
std::vector<float> Triangles(int count, float z) {
    std::vector<float> v;
    for (int i = 0; i < 3 * count; ++i) v.insert(v.end(), {float(i), 0, z, 0, 0});
    return v;
}

TEST(SceneContentTest, JoinsOnlyBatchesThatDifferInTheirRange) {
    Batch other = Opaque("a.jpg");
    // One matrix element away from Opaque("a.jpg"), so nothing but the matrix can keep the two
    // apart.
    other.wvp[12] = 0.5f;
    Batch blended = Opaque("a.jpg");
    blended.blended = true;
    // Copied from the blended batch, so that the pair added at the end of the test differs in one
    // blend factor and nothing else.
    Batch dimmer = blended;
    dimmer.factor[0] = 0.75f;
    Batch closed = Opaque("a.jpg");
    closed.closed = true;
    struct Case {
        const char* what;
        Batch second;
        size_t batches;
    };
    const Case cases[] = {
        {"same state", Opaque("a.jpg"), 1},
        {"texture", Opaque("b.jpg"), 2},
        {"matrix", other, 2},
        {"blend", blended, 2},
        {"closed", closed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneContent content;
        content.Add(Opaque("a.jpg"), Triangles(2, 0));
        content.Add(c.second, Triangles(1, 1));
        // Must stop the case on failure: the checks below call front() and back(), which need at
        // least one batch.
        ASSERT_EQ(content.batches.size(), c.batches);
        EXPECT_EQ(content.VertexCount(), 9u);
        // Holds joined or not: one batch covers 0 + 9, while two leave the second at 6 + 3. A
        // batch that kept a stale start or count would miss the total of 9.
        EXPECT_EQ(content.batches.back().firstVertex + content.batches.back().vertexCount, 9u);
        EXPECT_EQ(content.batches.front().firstVertex, 0u);
    }
    // A blend factor is state too.
    SceneContent content;
    content.Add(blended, Triangles(1, 0));
    content.Add(dimmer, Triangles(1, 0));
    EXPECT_EQ(content.batches.size(), 2u);
}

// The empty c.jpg draw sits between two b.jpg draws to show that it leaves no trace: the second
// b.jpg draw still joins the first, 3 + 3 = 6 vertices. The empty a.jpg draw in front checks the
// same on content that has no batch yet.
TEST(SceneContentTest, EmptyDrawsAddNoBatch) {
    SceneContent content;
    content.Add(Opaque("a.jpg"), {});
    content.Add(Opaque("b.jpg"), Triangles(1, 0));
    content.Add(Opaque("c.jpg"), {});
    content.Add(Opaque("b.jpg"), Triangles(1, 0));
    ASSERT_EQ(content.batches.size(), 1u);
    EXPECT_EQ(content.batches[0].texture, "b.jpg");
    EXPECT_EQ(content.batches[0].vertexCount, 6u);
}

class FiguresFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time, or in separate processes,
        // off each other's file. The test info exists only while a test runs, so the path is built
        // here and not in a constructor.
        path_ = (std::filesystem::path(testing::TempDir()) /
                 ("figures-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // Nearly every figure has a value of its own, so a reader that swaps two fields is caught;
    // even the two fragment counts differ, 292408 against 292400. The fractions are exact in
    // binary, which lets RoundTrips compare them with plain equality.
    static scene_bench::RunFigures Sample() {
        scene_bench::RunFigures f;
        f.renderer = "llvmpipe";
        f.blitFragments = 480000;
        scene_bench::WindowFigures w;
        w.showTime = 12;
        w.frameMs = {16.5, 15.25};
        w.glCalls = 2513;
        w.draws = 1234;
        w.stateChanges = 1255;
        w.bufferUploads = 9;
        w.fragments = 292408;
        w.width = 2;
        w.height = 1;
        // Must match the size above: 2 x 1 pixels at 4 bytes each is 8 bytes.
        w.picture = {1, 2, 3, 255, 4, 5, 6, 255};
        Batch b = Opaque("f1.jpg");
        b.blended = true;
        b.factor[1] = 0.75f;
        // Two triangles, 6 vertices. RefusesABatchPastItsVertices counts on that number.
        w.content.Add(b, Triangles(2, 3));
        // The second window is left at its defaults, so that empty lists go through the file as
        // well.
        f.windows = {w, scene_bench::WindowFigures{}};
        scene_bench::WindowFigures ref;
        ref.showTime = 12;
        ref.frameMs = {3.5};
        ref.fragments = 292400;
        f.reference = {ref};
        return f;
    }

    std::string Bytes() {
        std::ifstream in(path_, std::ios::binary);
        // Stream buffer iterators take each byte as it is; formatted reading would skip bytes that
        // look like white space.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Rewrite(const std::string& bytes) {
        // Truncation matters for the shortened cases, as an old tail would make the file whole
        // again. The stream closes on return, so the bytes are in the file before the next read.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string path_;
};

TEST_F(FiguresFileTest, RoundTrips) {
    std::string error;
    ASSERT_TRUE(scene_bench::WriteRunFigures(path_, Sample(), &error)) << error;
    scene_bench::RunFigures read;
    ASSERT_TRUE(scene_bench::ReadRunFigures(path_, &read, &error)) << error;
    const scene_bench::RunFigures sample = Sample();
    EXPECT_EQ(read.renderer, sample.renderer);
    EXPECT_EQ(read.blitFragments, sample.blitFragments);
    ASSERT_EQ(read.windows.size(), 2u);
    const scene_bench::WindowFigures& w = read.windows[0];
    EXPECT_EQ(w.showTime, 12);
    EXPECT_EQ(w.frameMs, sample.windows[0].frameMs);
    EXPECT_EQ(w.glCalls, 2513);
    EXPECT_EQ(w.draws, 1234);
    EXPECT_EQ(w.stateChanges, 1255);
    EXPECT_EQ(w.bufferUploads, 9);
    EXPECT_EQ(w.fragments, 292408u);
    EXPECT_EQ(w.picture, sample.windows[0].picture);
    EXPECT_EQ(w.content.vertices, sample.windows[0].content.vertices);
    ASSERT_EQ(w.content.batches.size(), 1u);
    const Batch& b = w.content.batches[0];
    EXPECT_EQ(b.texture, "f1.jpg");
    EXPECT_TRUE(b.blended);
    EXPECT_EQ(b.factor[1], 0.75f);
    EXPECT_EQ(b.wvp[15], 1.0f);
    EXPECT_EQ(b.vertexCount, 6u);
    EXPECT_TRUE(read.windows[1].frameMs.empty());
    ASSERT_EQ(read.reference.size(), 1u);
    EXPECT_EQ(read.reference[0].frameMs, std::vector<double>{3.5});
    EXPECT_EQ(read.reference[0].fragments, 292400u);
}

TEST_F(FiguresFileTest, RefusesDamagedFiles) {
    std::string error;
    ASSERT_TRUE(scene_bench::WriteRunFigures(path_, Sample(), &error)) << error;
    const std::string good = Bytes();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongMagic = good;
    // Flips one bit of the first byte and keeps the length, so the refusal can't come from the
    // size.
    wrongMagic[0] ^= 1;
    const Case cases[] = {
        {"empty", ""},
        {"wrong magic", wrongMagic},
        {"cut in the header", good.substr(0, 10)},
        {"cut in the picture", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rewrite(c.bytes);
        scene_bench::RunFigures read;
        // A marker: a refused read must leave the caller's figures as they were, even when the
        // damage lies near the end, as with one missing byte.
        read.renderer = "untouched";
        EXPECT_FALSE(scene_bench::ReadRunFigures(path_, &read, &error));
        EXPECT_NE(error.find(path_), std::string::npos);
        EXPECT_EQ(read.renderer, "untouched");
    }
}

TEST_F(FiguresFileTest, RefusesABatchPastItsVertices) {
    scene_bench::RunFigures f = Sample();
    // Writing this succeeds, so the check belongs to the reader: the batch starts at 0 and 0 + 7
    // runs past the 6 vertices.
    f.windows[0].content.batches[0].vertexCount = 7;  // there are 6
    std::string error;
    ASSERT_TRUE(scene_bench::WriteRunFigures(path_, f, &error)) << error;
    scene_bench::RunFigures read;
    EXPECT_FALSE(scene_bench::ReadRunFigures(path_, &read, &error));
}

TEST(ComparePicturesTest, ColourDifferenceAndLitShares) {
    const std::vector<uint8_t> black = {0, 0, 0, 255, 0, 0, 0, 255};
    struct Case {
        const char* what;
        std::vector<uint8_t> other;
        double mean, litOther;
    };
    // The mean is taken over the 2 x 3 colour channels: one channel off by 60 gives 60 / 6 = 10,
    // and (9 + 3 x 255) / 6 = 129. A channel value of 8 still counts as dark and 9 as lit, and the
    // share is of pixels, so one lit pixel of two is 0.5.
    const Case cases[] = {
        {"same", black, 0, 0},
        {"one channel", {0, 0, 0, 255, 0, 60, 0, 255}, 10, 0.5},
        {"alpha is not colour", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"dim is not lit", {8, 8, 8, 255, 0, 0, 0, 255}, 4, 0},
        {"both lit", {9, 0, 0, 255, 255, 255, 255, 255}, 129, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_bench::PictureDifference d;
        ASSERT_TRUE(scene_bench::ComparePictures(black, c.other, 2, 1, &d));
        EXPECT_DOUBLE_EQ(d.meanAbsolute, c.mean);
        EXPECT_DOUBLE_EQ(d.litShareA, 0);
        EXPECT_DOUBLE_EQ(d.litShareB, c.litOther);
    }
    scene_bench::PictureDifference d;
    // Eight bytes don't fit one pixel, and below four bytes don't fit two.
    EXPECT_FALSE(scene_bench::ComparePictures(black, black, 1, 1, &d));
    EXPECT_FALSE(scene_bench::ComparePictures(black, {0, 0, 0, 255}, 2, 1, &d));
    // Here the sizes agree, yet a picture without pixels is refused: there is nothing to take a
    // mean over.
    EXPECT_FALSE(scene_bench::ComparePictures({}, {}, 0, 0, &d));
}

}  // namespace
