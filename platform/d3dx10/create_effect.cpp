// D3DX10CreateEffectFromFileW.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "d3dx10/d3dx10.h"
#include "d3dx10/effect.h"
#include "d3dx10/effect_cache.h"
#include "d3dx10/file_data.h"
#include "d3dx10/text_blob.h"
#include "files/data_file.h"

namespace {

// An .fx file is text: anything this big is not one.
constexpr size_t kMaxEffectFileBytes = 16u << 20;

// Checks the arguments, reads the whole file, and lets FindOrBuildSharedEffect find or build the
// programs. *effect is written only on the success path, and allocations in here may throw, which
// the exported caller turns into an HRESULT.
HRESULT CreateEffect(LPCWSTR fileName, const D3D10_SHADER_MACRO* defines, ID3D10Include* include, LPCSTR profile,
                     UINT hlslFlags, UINT fxFlags, ID3D10Device* device, ID3D10EffectPool* effectPool,
                     ID3DX10ThreadPump* pump, ID3D10Effect** effect, ID3D10Blob** errors) {
    if (!fileName || !device || !effect || !profile) return E_INVALIDARG;
    // strcmp needs the null check above to have run first. A null device together with macros
    // gives E_INVALIDARG, not E_NOTIMPL, because validity is tested before support.
    if (std::strcmp(profile, "fx_4_0") != 0) return E_INVALIDARG;
    if (defines || include || effectPool || pump) return E_NOTIMPL;

    const std::string name = d3dx10::FileNameUtf8(fileName);
    std::vector<uint8_t> bytes;
    platform::DataFile file = platform::DataFile::Open(name, kMaxEffectFileBytes);
    if (!file.ok() || !file.ReadAll(&bytes)) {
        // Named like a compile error, so that the user sees which file and why.
        if (errors) *errors = new d3dx10::TextBlob(name + ": error: " + file.why() + "\n");
        // Only a missing file has its own code. Other failures, such as a file over the size cap,
        // become E_FAIL with the reason in the blob.
        return file.status() == platform::DataFileStatus::NotFound ? D3D10_ERROR_FILE_NOT_FOUND : E_FAIL;
    }
    std::string text(bytes.begin(), bytes.end());
    // A NUL byte would end the text early for code that takes it as a C string, so the file is
    // refused before any compile.
    if (text.find('\0') != std::string::npos) {
        if (errors) *errors = new d3dx10::TextBlob(name + ": error: the file is not text\n");
        return E_FAIL;
    }
    std::vector<d3dx10::FxMessage> messages;
    auto shared = d3dx10::FindOrBuildSharedEffect(device, name, text, hlslFlags, fxFlags, &messages);
    if (!shared) {
        // Gives the error blob a reason even when the build failed without a message.
        if (messages.empty()) messages.push_back({0, 0, "compilation failed"});
        if (errors) *errors = new d3dx10::TextBlob(d3dx10::FormatMessages(name, messages));
        return E_FAIL;
    }
    *effect = new d3dx10::Effect(device, std::move(shared), name);
    return S_OK;
}

}  // namespace

HRESULT D3DX10CreateEffectFromFileW(LPCWSTR fileName, const D3D10_SHADER_MACRO* defines, ID3D10Include* include,
                                    LPCSTR profile, UINT hlslFlags, UINT fxFlags, ID3D10Device* device,
                                    ID3D10EffectPool* effectPool, ID3DX10ThreadPump* pump, ID3D10Effect** effect,
                                    ID3D10Blob** errors, HRESULT* result) {
    // Outputs are cleared before anything can fail, so a caller never sees a stale pointer after
    // an error.
    if (effect) *effect = nullptr;
    if (errors) *errors = nullptr;
    HRESULT hr = E_FAIL;
    // No C++ exception may leave through this COM-style entry point. Running out of memory keeps
    // its own code.
    try {
        hr = CreateEffect(fileName, defines, include, profile, hlslFlags, fxFlags, device, effectPool, pump, effect,
                          errors);
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    } catch (...) {
        hr = E_FAIL;
    }
    if (FAILED(hr) && effect && *effect) {
        (*effect)->Release();
        *effect = nullptr;
    }
    if (result) *result = hr;
    return hr;
}
