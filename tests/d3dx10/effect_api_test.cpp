// D3DX10CreateEffectFromFileW and the effect interfaces on a device without
// GL: results, error blobs, invalid objects, and instances sharing a compile.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "d3d10/gl_bridge.h"
#include "d3dx10/d3dx10.h"
#include "d3dx10/effect_cache.h"
#include "forwarding_device.h"
#include "tests/support/temp_path.h"

namespace {

// Widens each char on its own with no UTF-8 decoding, so it gives the right path only for plain
// ASCII names.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Each test gets a new device and the fixture holds one reference to it until TearDown. Effect
// instances hold references too, so a test releases its effects before it ends.
class EffectApi : public ::testing::Test {
protected:
    void SetUp() override { device_ = new ForwardingDevice(); }
    void TearDown() override { device_->Release(); }

    // Binary mode writes newlines and NUL bytes unchanged. The stream is a temporary that closes
    // at the end of its statement, so the file is complete before the path is returned.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = showtest::TempPath(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Passes null for the macros, include handler, effect pool, thread pump and separate result,
    // so the outcome comes back only through the return value, `effect` and `errors`. A blob that
    // comes back through `errors` is the caller's to release.
    HRESULT Create(const std::string& path, ID3D10Effect** effect, ID3D10Blob** errors = nullptr,
                   const char* profile = "fx_4_0") {
        return D3DX10CreateEffectFromFileW(Wide(path).c_str(), nullptr, nullptr, profile,
                                           D3D10_SHADER_ENABLE_STRICTNESS, 0, device_, nullptr, nullptr, effect, errors,
                                           nullptr);
    }

    static std::string ShowEffect() { return std::string(SHOW_TEST_DATA) + "/../assets/Effects.fx"; }

    ForwardingDevice* device_ = nullptr;
};

TEST_F(EffectApi, FailuresReturnTheirCodes) {
    // Both out pointers start as a junk non-null value and `reported` starts as success, so the
    // checks below pass only if the call itself overwrites them.
    ID3D10Effect* effect = reinterpret_cast<ID3D10Effect*>(1);
    ID3D10Blob* errors = reinterpret_cast<ID3D10Blob*>(1);
    HRESULT reported = S_OK;
    EXPECT_EQ(D3DX10CreateEffectFromFileW(L"/nonexistent/Effects.fx", nullptr, nullptr, "fx_4_0", 0, 0, device_,
                                          nullptr, nullptr, &effect, &errors, &reported),
              D3D10_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reported, D3D10_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);  // the missing file is named, as a compile error would be
    errors->Release();
    errors = nullptr;

    // The file is the show's own and compiles under fx_4_0, so the profile alone is what gets
    // refused here.
    EXPECT_EQ(Create(ShowEffect(), &effect, &errors, "fx_5_0"), E_INVALIDARG);
    EXPECT_EQ(Create(ShowEffect(), &effect, &errors, "fx_4_1"), E_INVALIDARG);
    EXPECT_EQ(effect, nullptr);
    // File and profile are both good in this call, which leaves the null device as the only reason
    // for E_INVALIDARG.
    EXPECT_EQ(D3DX10CreateEffectFromFileW(Wide(ShowEffect()).c_str(), nullptr, nullptr, "fx_4_0", 0, 0, nullptr,
                                          nullptr, nullptr, &effect, &errors, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(effect, nullptr);
}

TEST_F(EffectApi, BrokenFileGivesTheCompilerTextInABlob) {
    const std::string path = WriteFile("broken.fx",
                                       "matrix WVP;\n"
                                       "float4 VS(float3 p : POSITION) : SV_Position { return mul(p, WVP) }\n"
                                       "float4 PS() : SV_Target { return 1; }\n"
                                       "technique10 Tech { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS()));"
                                       " SetPixelShader(CompileShader(ps_4_0, PS())); } }\n");
    ID3D10Effect* effect = nullptr;
    ID3D10Blob* errors = nullptr;
    EXPECT_EQ(Create(path, &effect, &errors), E_FAIL);
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    // The blob is read as a C string, here and by callers that print it, so its size must be the
    // text length plus one. A blob of 10 characters of text has size 11.
    ASSERT_EQ(errors->GetBufferSize(), std::strlen(text) + 1);  // NUL counted
    // The expected prefix stops after the comma: the line is fixed by the source text, while the
    // column depends on where the parser gives up.
    const std::string expected = path + "(2,";
    EXPECT_EQ(std::string(text).compare(0, expected.size(), expected), 0) << text;
    EXPECT_NE(std::string(text).find("): error: "), std::string::npos) << text;
    EXPECT_EQ(std::string(text).back(), '\n');
    errors->Release();

    // The length is passed because the data holds a NUL: four raw bytes and the seven letters of
    // "garbage" make 11. Without it the string would end after two bytes.
    const std::string binary = WriteFile("binary.fx", std::string("\xFF\xD8\x00\x01garbage", 11));
    EXPECT_EQ(Create(binary, &effect, &errors), E_FAIL);
    ASSERT_NE(errors, nullptr);
    errors->Release();
}

// One way for a file to be unreadable. `make` receives a path at which nothing exists and puts the
// obstacle there, or leaves it empty for the missing file.
struct UnreadableFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    HRESULT expected;
    const char* line;  // after "<path>: error: "
};

TEST_F(EffectApi, UnreadableFilesGiveOneLineNamingTheFileAndWhy) {
    const UnreadableFile cases[] = {
        {"missing", [](const std::string&) {}, D3D10_ERROR_FILE_NOT_FOUND,
         "cannot open the file: No such file or directory"},
        {"16 MiB and a byte",
         [](const std::string& p) {
             // resize_file needs an existing file, so an empty one is created and closed first.
             // Growing it then sets the size to 16777217 bytes, one past the limit, without the
             // test writing that much data.
             std::ofstream(p, std::ios::binary).close();
             std::filesystem::resize_file(p, (16u << 20) + 1);
         },
         E_FAIL, "the file is larger than 16 MiB"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, E_FAIL,
         "cannot read the file: Is a directory"},
    };
    for (const UnreadableFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = showtest::TempPath(std::string("unreadable ") + c.name + ".fx");
        // Clears what an interrupted earlier run may have left. A leftover would make the
        // "missing" case find something, and create_directory would not start from nothing.
        // remove_all copes with files, folders and absent paths alike.
        std::filesystem::remove_all(path);
        c.make(path);
        ID3D10Effect* effect = reinterpret_cast<ID3D10Effect*>(1);
        ID3D10Blob* errors = nullptr;
        EXPECT_EQ(Create(path, &effect, &errors), c.expected);
        EXPECT_EQ(effect, nullptr);
        ASSERT_NE(errors, nullptr);
        // Compares the whole text, so a second line, a missing newline or a different reason fails
        // the test as surely as a wrong path.
        EXPECT_EQ(static_cast<const char*>(errors->GetBufferPointer()), path + ": error: " + c.line + "\n");
        errors->Release();
        std::filesystem::remove_all(path);
    }
}

// An effect source and the names it lacks, listed in the order the test asks for them, since the
// captured output is compared as one string.
struct MissingNames {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;  // after "<path>: warning: no "
};

TEST_F(EffectApi, NamesTheShowAsksForAndTheEffectLacksAreWarnedOnceEach) {
    const std::string solidTech =
        "matrix WVP;\n"
        "float4 VS(float3 p : POSITION) : SV_Position { return mul(float4(p, 1), WVP); }\n"
        "float4 PS() : SV_Target { return 1; }\n"
        "technique10 Tech { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS()));"
        " SetPixelShader(CompileShader(ps_4_0, PS())); } }\n";
    std::string otherName = solidTech;
    // The search is case-sensitive, so it passes over the keyword `technique10` and hits the
    // technique's name. Only the name changes, and WVP is still found in this variant.
    otherName.replace(otherName.find("Tech"), 4, "Other");
    const MissingNames cases[] = {
        {"empty", "", {"technique \"Tech\"", "variable \"WVP\"", "variable \"DiffuseMap\""}},
        {"other technique", otherName, {"technique \"Tech\"", "variable \"DiffuseMap\""}},
        {"no texture", solidTech, {"variable \"DiffuseMap\""}},
    };
    for (const MissingNames& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(std::string("lacking ") + c.name + ".fx", c.text);
        ::testing::internal::CaptureStderr();
        // Every drawable of the show asks for the same names from its own instance.
        for (int instance = 0; instance < 3; ++instance) {
            // Each instance is released before the next is created, so the memory of what was
            // already warned about has to outlast a single instance.
            ID3D10Effect* effect = nullptr;
            ASSERT_EQ(Create(path, &effect), S_OK);
            // On a missing name each lookup returns an invalid object rather than null, which is
            // why these chained calls can go on. Only the missing name itself is reported, not the
            // pass or the cast asked of it.
            effect->GetTechniqueByName("Tech")->GetPassByIndex(0);
            effect->GetVariableByName("WVP")->AsMatrix();
            effect->GetVariableByName("DiffuseMap")->AsShaderResource();
            effect->Release();
        }
        // For the empty effect, three instances asking for three names make nine lookups, yet just
        // three lines are expected.
        std::string expected;
        for (const std::string& w : c.warnings) expected += path + ": warning: no " + w + "\n";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);
    }
    ::testing::internal::CaptureStderr();
    // The counterpart: an effect that has all the names must print nothing at all.
    ID3D10Effect* complete = nullptr;
    ASSERT_EQ(Create(ShowEffect(), &complete), S_OK);
    complete->GetTechniqueByName("Tech")->GetPassByIndex(0);
    complete->GetVariableByName("WVP");
    complete->GetVariableByName("DiffuseMap");
    complete->Release();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(EffectApi, UnknownNamesAreInvalidObjectsThatDoNothing) {
    ID3D10Effect* effect = nullptr;
    ASSERT_EQ(Create(ShowEffect(), &effect), S_OK);

    ID3D10EffectTechnique* missing = effect->GetTechniqueByName("Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsValid());
    // Filled with junk so that a zero pass count proves the failing GetDesc cleared the struct
    // instead of leaving it untouched.
    D3D10_TECHNIQUE_DESC techniqueDesc{"x", 7, 7};
    EXPECT_TRUE(FAILED(missing->GetDesc(&techniqueDesc)));
    EXPECT_EQ(techniqueDesc.Passes, 0u);  // a pass loop over it runs no pass
    EXPECT_FALSE(missing->GetPassByIndex(0)->IsValid());

    ID3D10EffectTechnique* tech = effect->GetTechniqueByName("Tech");
    ASSERT_TRUE(tech->IsValid());
    // An index past the end, an unknown name and a null name must all behave alike: a non-null
    // pass whose calls fail and whose signature comes back as null with size 0.
    for (ID3D10EffectPass* pass :
         {tech->GetPassByIndex(99), tech->GetPassByName("Nope"), tech->GetPassByName(nullptr)}) {
        ASSERT_NE(pass, nullptr);
        EXPECT_FALSE(pass->IsValid());
        D3D10_PASS_DESC passDesc{};
        passDesc.IAInputSignatureSize = 5;
        EXPECT_TRUE(FAILED(pass->GetDesc(&passDesc)));
        EXPECT_EQ(passDesc.pIAInputSignature, nullptr);
        EXPECT_EQ(passDesc.IAInputSignatureSize, 0u);
        EXPECT_TRUE(FAILED(pass->Apply(0)));
    }

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Says which typed view of a variable must be valid. WVP is only a matrix and DiffuseMap only
    // a resource, so casting either to the other kind must give an invalid object, not null.
    struct Lookup {
        const char* name;
        bool matrixValid, resourceValid;
    } lookups[] = {{"Nothing", false, false}, {"WVP", true, false}, {"DiffuseMap", false, true}};
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        ID3D10EffectVariable* v = effect->GetVariableByName(l.name);
        ASSERT_NE(v, nullptr);
        // The untyped variable is valid whenever the name exists, whatever its kind. Comparing
        // with FALSE turns the BOOL into a bool that matches the expected value.
        EXPECT_EQ(v->IsValid() != FALSE, l.matrixValid || l.resourceValid);
        ID3D10EffectMatrixVariable* m = v->AsMatrix();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->IsValid() != FALSE, l.matrixValid);
        EXPECT_EQ(SUCCEEDED(m->SetMatrix(identity)), l.matrixValid);
        ID3D10EffectShaderResourceVariable* r = v->AsShaderResource();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->IsValid() != FALSE, l.resourceValid);
        // Starts as junk because the result must be null in every case: DiffuseMap succeeds with
        // no texture set yet, while the others fail but still clear the pointer.
        ID3D10ShaderResourceView* view = reinterpret_cast<ID3D10ShaderResourceView*>(1);
        EXPECT_EQ(SUCCEEDED(r->GetResource(&view)), l.resourceValid);
        EXPECT_EQ(view, nullptr);
    }
    EXPECT_FALSE(effect->GetVariableByName(nullptr)->IsValid());
    effect->Release();
}

// Walking the variables by index finds the same objects as by name, and
// asks nothing that warns.
TEST_F(EffectApi, VariablesByIndexCarryTheirNames) {
    ID3D10Effect* effect = nullptr;
    ASSERT_EQ(Create(ShowEffect(), &effect), S_OK);
    D3D10_EFFECT_DESC desc{};
    ASSERT_EQ(effect->GetDesc(&desc), S_OK);
    ::testing::internal::CaptureStderr();
    std::vector<std::string> names;
    for (UINT i = 0; i < desc.GlobalVariables; ++i) {
        D3D10_EFFECT_VARIABLE_DESC variable{};
        ASSERT_EQ(effect->GetVariableByIndex(i)->GetDesc(&variable), S_OK);
        ASSERT_NE(variable.Name, nullptr);
        names.push_back(variable.Name);
        // Compares pointers, not contents: both lookups must return the very same object, so code
        // may mix the two ways of finding a variable.
        EXPECT_EQ(effect->GetVariableByIndex(i), effect->GetVariableByName(variable.Name)) << variable.Name;
    }
    // Valid indices run from 0 to GlobalVariables - 1, so the count itself is the first bad one.
    // It gives an invalid object and, unlike an unknown name, no warning.
    ID3D10EffectVariable* past = effect->GetVariableByIndex(desc.GlobalVariables);
    EXPECT_FALSE(past->IsValid());
    D3D10_EFFECT_VARIABLE_DESC none{"x", "y", 1, 1, 1, 1};
    EXPECT_TRUE(FAILED(past->GetDesc(&none)));
    EXPECT_EQ(none.Name, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Without these two checks a desc reporting zero variables would skip the loop and still pass.
    EXPECT_NE(std::find(names.begin(), names.end(), "WVP"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DiffuseMap"), names.end());
    effect->Release();
}

TEST_F(EffectApi, PassSignatureHoldsTheShaderInputs) {
    ID3D10Effect* effect = nullptr;
    ASSERT_EQ(Create(ShowEffect(), &effect), S_OK);
    D3D10_PASS_DESC desc{};
    ASSERT_EQ(effect->GetTechniqueByName("Tech")->GetPassByIndex(0)->GetDesc(&desc), S_OK);
    std::vector<d3d10gl::InputSignatureElement> elements;
    // The signature is the opaque data that CreateInputLayout takes. Decoding it shows what a
    // layout would be matched against: a float3 position and a float2 texture coordinate.
    ASSERT_TRUE(d3d10gl::DecodeInputSignature(desc.pIAInputSignature, desc.IAInputSignatureSize, &elements));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].semantic, "POSITION");
    EXPECT_EQ(elements[0].components, 3u);
    EXPECT_EQ(elements[1].semantic, "TEXCOORD");
    EXPECT_EQ(elements[1].semanticIndex, 0u);
    EXPECT_EQ(elements[1].components, 2u);
    // Two inputs at one location would read the same vertex attribute.
    EXPECT_NE(elements[0].location, elements[1].location);
    effect->Release();
}

TEST_F(EffectApi, InstancesShareOneCompileAndKeepTheirOwnValues) {
    // Counts are compared with their values at the start rather than with fixed numbers, so
    // effects and references that already exist do not matter.
    const size_t before = d3dx10::LiveSharedEffectCount();
    const ULONG deviceRefs = device_->References();
    ID3D10Effect* first = nullptr;
    ID3D10Effect* second = nullptr;
    ASSERT_EQ(Create(ShowEffect(), &first), S_OK);
    ASSERT_EQ(Create(ShowEffect(), &second), S_OK);
    EXPECT_EQ(d3dx10::LiveSharedEffectCount(), before + 1);
    EXPECT_EQ(device_->References(), deviceRefs + 2);  // each instance holds the device

    float a[16], b[16], out[16];
    // a runs from 1 to 16 and b from 0 down to -15, so they differ in every element and no partial
    // mix-up can pass.
    for (int i = 0; i < 16; ++i) {
        a[i] = static_cast<float>(i + 1);
        b[i] = static_cast<float>(-i);
    }
    // Both matrices are set before either is read back. If the instances shared their storage, the
    // first would now return b.
    ASSERT_EQ(first->GetVariableByName("WVP")->AsMatrix()->SetMatrix(a), S_OK);
    ASSERT_EQ(second->GetVariableByName("WVP")->AsMatrix()->SetMatrix(b), S_OK);
    ASSERT_EQ(first->GetVariableByName("WVP")->AsMatrix()->GetMatrix(out), S_OK);
    EXPECT_EQ(std::memcmp(out, a, sizeof a), 0);
    ASSERT_EQ(second->GetVariableByName("WVP")->AsMatrix()->GetMatrix(out), S_OK);
    EXPECT_EQ(std::memcmp(out, b, sizeof b), 0);

    first->Release();
    second->Release();
    // The shared compile lives as long as its last instance, and each instance gives its device
    // reference back.
    EXPECT_EQ(d3dx10::LiveSharedEffectCount(), before);
    EXPECT_EQ(device_->References(), deviceRefs);
}

}  // namespace
