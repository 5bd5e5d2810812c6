// The input signature format and layout matching, without GL.
#include <gtest/gtest.h>

#include "d3d10/gl_bridge.h"
#include "d3d10/input_layout.h"

namespace d3d10test {
namespace {

using d3d10gl::InputSignatureElement;

// The fields are semantic, semantic index, location and components. The two elements differ in all
// four, so a swapped or shifted field shows up.
TEST(InputSignatureTest, DecodesWhatWasEncodedWithSemanticsUpperCased) {
    std::vector<InputSignatureElement> in = {{"Position", 0, 3, 3}, {"TEXCOORD", 2, 0, 2}};
    std::vector<uint8_t> bytes = d3d10gl::EncodeInputSignature(in);
    std::vector<InputSignatureElement> out;
    ASSERT_TRUE(d3d10gl::DecodeInputSignature(bytes.data(), bytes.size(), &out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].semantic, "POSITION");
    EXPECT_EQ(out[0].location, 3u);
    EXPECT_EQ(out[0].components, 3u);
    EXPECT_EQ(out[1].semantic, "TEXCOORD");
    EXPECT_EQ(out[1].semanticIndex, 2u);
}

TEST(InputSignatureTest, RefusesMalformedBytes) {
    // One valid element, which each case below spoils in a single respect or, for the empty one,
    // leaves out.
    std::vector<uint8_t> good = d3d10gl::EncodeInputSignature({{"POSITION", 0, 0, 3}});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"wrong magic",
         [&] {
             auto b = good;
             b[0] = 'X';
             return b;
         }()},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"trailing bytes",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"count beyond the data",
         [&] {
             // The count sits in bytes 4 to 7. Setting its first and last byte makes it huge in
             // either byte order, far more elements than the data could hold.
             auto b = good;
             b[4] = 0xff;
             b[7] = 0x7f;
             return b;
         }()},
        {"five components",
         [&] {
             // Byte 16 falls in the element's component count, 3 in the good bytes; a shader input
             // has at most four.
             auto b = good;
             b[16] = 5;
             return b;
         }()},
        {"name longer than the data",
         [&] {
             // Byte 20 falls in the name's length, which now claims at least 255 characters where
             // POSITION has eight.
             auto b = good;
             b[20] = 0xff;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        // Starts with an element in it, so the check below proves that a refusal empties the list
        // and does not merely leave it alone.
        std::vector<InputSignatureElement> out = {{"KEPT", 0, 0, 1}};
        EXPECT_FALSE(d3d10gl::DecodeInputSignature(c.bytes.data(), c.bytes.size(), &out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

// Attributes come out in signature order, not element order: TEXCOORD is first in the signature
// and last in the layout, and it is expected at index 0. Names match whatever their case, and
// SV_VertexID needs no element for the call to succeed.
TEST(InputLayoutTest, ResolvesOffsetsLocationsAndFormats) {
    std::vector<uint8_t> signature =
        d3d10gl::EncodeInputSignature({{"TEXCOORD", 0, 5, 2}, {"POSITION", 0, 2, 3}, {"SV_VertexID", 0, 0, 1}});
    // The quad's layout: position, colour (read by nobody), texcoord at 28.
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"position", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, d3d10gl::kAppendAlignedElement, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TexCoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, d3d10gl::kAppendAlignedElement, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    std::vector<d3d10gl::VertexAttrib> attribs;
    ASSERT_EQ(d3d10gl::ResolveInputLayout(elements, 3, signature.data(), signature.size(), &attribs), S_OK);
    ASSERT_EQ(attribs.size(), 2u) << "system values and unread elements take no attribute";
    EXPECT_EQ(attribs[0].location, 5u);
    // 12 bytes of position plus 16 of colour. An element that no input reads still moves the
    // appended offset on.
    EXPECT_EQ(attribs[0].offset, 28u);
    EXPECT_EQ(attribs[0].components, 2);
    EXPECT_EQ(attribs[1].location, 2u);
    EXPECT_EQ(attribs[1].offset, 0u);
    EXPECT_EQ(attribs[1].components, 3);
}

}  // namespace
}  // namespace d3d10test
