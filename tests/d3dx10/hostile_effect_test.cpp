// Effect files that used to crash, hang or exhaust the show (the files are in
// hostile/, also the fuzzers' seeds): each ends in an error blob with a line
// that says what went wrong, and the test process lives on.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "d3dx10/d3dx10.h"
#include "d3dx10/isolated_compile.h"
#include "forwarding_device.h"
#include "tests/support/sanitizer.h"

namespace {

using d3dx10::ChildLimits;
using d3dx10::EffectSource;
using d3dx10::FxMessage;

// Runs stored effect sources through the isolated compiler and compares the first line of the
// resulting error text with a literal. Each row of the table brings a file, the expected line and
// the child's limits. The parameterised test reads the file, compiles it, and turns the collected
// messages into one blob with FormatMessages. A separate test takes one of the same files through
// D3DX10CreateEffectFromFileW, where the text arrives in an ID3D10Blob and names the path that was
// opened.
std::string HostilePath(const std::string& name) { return std::string(SHOW_TEST_DATA) + "/d3dx10/hostile/" + name; }

// A file that cannot be opened comes back as an empty string, not as an error, so the caller has
// to check for that. Binary mode keeps the bytes exactly as stored.
std::string ReadHostile(const std::string& name) {
    std::ifstream file(HostilePath(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sets just these two limits; whatever else ChildLimits holds keeps its own default.
ChildLimits Limits(unsigned wallMilliseconds, uint64_t memoryBytes) {
    ChildLimits limits;
    limits.wallMilliseconds = wallMilliseconds;
    limits.memoryBytes = memoryBytes;
    return limits;
}

struct HostileCase {
    const char* name;
    const char* file;
    std::string firstLine;  // of the error blob, as the user reads it
    ChildLimits limits;
    // Set for a row whose expected line depends on limits.memoryBytes being enforced. Rows that
    // leave it out get false.
    bool needsMemoryLimit = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileEffect : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileEffect, EndsInAClearErrorLine) {
    const HostileCase& c = GetParam();
    if (c.needsMemoryLimit && kUnderAsan) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    const std::string text = ReadHostile(c.file);
    // A missing file would otherwise be compiled as an empty source and fail further down with a
    // misleading message.
    ASSERT_FALSE(text.empty()) << c.file;

    EffectSource source;
    std::vector<FxMessage> errors;
    // An EXPECT, so that a wrong result still goes on to show the messages in the blob.
    EXPECT_FALSE(d3dx10::CompileEffectSourceIsolated(text, D3D10_SHADER_ENABLE_STRICTNESS, &source, &errors, c.limits));
    const std::string blob = d3dx10::FormatMessages("Effects.fx", errors);
    // Has to stop the test here: back() below is undefined on an empty string.
    ASSERT_FALSE(blob.empty());
    // Messages after the first are not compared, but a mismatch prints the whole blob. Without a
    // newline, find gives npos and substr takes all of the text.
    EXPECT_EQ(blob.substr(0, blob.find('\n')), c.firstLine) << blob;
    EXPECT_EQ(blob.back(), '\n');
}

// The rows with limits of their own take the other value from here, so each of them changes one
// limit alone.
const ChildLimits kDefault{};

// "Effects.fx" in these lines is the name handed to FormatMessages, not the file on disk. The 300
// in the NeverEnding line repeats that row's wall-clock limit, so the two change together.
// MemoryBomb gets 64ull << 20 = 67108864 bytes. The lambda's result becomes part of the test name,
// so row names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileEffect,
    ::testing::Values(
        HostileCase{"Out", "out.fx", "Effects.fx: error: the HLSL compiler crashed (signal 11)", kDefault},
        HostileCase{"RedeclaredGlobal", "redeclared_global.fx",
                    "Effects.fx: error: the HLSL compiler crashed (signal 11)", kDefault},
        HostileCase{"SamplerInitializer", "sampler_initializer.fx",
                    "Effects.fx: error: the HLSL compiler crashed (signal 11)", kDefault},
        HostileCase{"NestedParentheses", "nested_parentheses.fx",
                    "Effects.fx(1,533): error: brackets nested more than 512 deep", kDefault},
        HostileCase{"HugeLocalArray", "huge_local_array.fx",
                    "Effects.fx(5,11): error: 'big' needs 10000000 temporary registers; Direct3D 10 allows 4096",
                    kDefault},
        HostileCase{"ConstantBufferOverLimit", "constant_buffer_over_limit.fx",
                    "Effects.fx(1,9): error: constant buffer 'Big' holds 5000 constants; Direct3D 10 allows 4096",
                    kDefault},
        HostileCase{"TooManySamplers", "too_many_samplers.fx",
                    "Effects.fx(47,46): error: the pixel shader uses 17 samplers; Direct3D 10 allows 16", kDefault},
        HostileCase{"TooManyTextures", "too_many_textures.fx",
                    "Effects.fx(13,46): error: the pixel shader uses 129 textures; Direct3D 10 allows 128", kDefault},
        // A compile that would run for hours: the wall-clock limit ends it.
        HostileCase{"NeverEnding", "never_ending.fx", "Effects.fx: error: the HLSL compiler took longer than 300 ms",
                    Limits(300, kDefault.memoryBytes)},
        HostileCase{"MemoryBomb", "memory_bomb.fx", "Effects.fx(48,47): error: the HLSL compiler ran out of memory",
                    Limits(kDefault.wallMilliseconds, 64ull << 20), true}),
    [](const auto& info) { return std::string(info.param.name); });

// The file entry point goes through the same child: the crash reaches the
// caller as a blob naming the file.
TEST(HostileEffectFile, CrashingCompilerGivesABlobAndNoEffect) {
    auto* device = new ForwardingDevice();
    const std::string path = HostilePath("out.fx");
    // Widens byte by byte, which holds for an ASCII path.
    const std::wstring wide(path.begin(), path.end());
    ID3D10Effect* effect = nullptr;
    ID3D10Blob* errors = nullptr;
    EXPECT_EQ(D3DX10CreateEffectFromFileW(wide.c_str(), nullptr, nullptr, "fx_4_0", D3D10_SHADER_ENABLE_STRICTNESS, 0,
                                          device, nullptr, nullptr, &effect, &errors, nullptr),
              E_FAIL);
    EXPECT_EQ(effect, nullptr);
    // Checked before the blob is read through the pointer.
    ASSERT_NE(errors, nullptr);
    // Read as a C string, so the buffer must end in a null byte. The whole text is compared: one
    // line and nothing after it.
    EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer())),
              path + ": error: the HLSL compiler crashed (signal 11)\n");
    errors->Release();
    device->Release();
}

}  // namespace
