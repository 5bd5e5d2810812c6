// D3DX10CreateShaderResourceViewFromFileW with default load information.
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "d3dx10/d3dx10.h"
#include "d3dx10/file_data.h"
#include "d3dx10/texture_cache.h"
#include "files/data_file.h"

namespace {

// The largest texture Direct3D 10 allows is 8192 x 8192. As a JPEG that is
// 64 MiB at 8 bits a pixel, where photographs at high quality take 1 to 3:
// any image the device could hold fits, and a file beyond it is refused
// before it is read.
constexpr size_t kMaxImageFileBytes = 64u << 20;

// Whether views may share a texture of this usage. This layer has no path that
// writes a DEFAULT texture after creation (no UpdateSubresource, CopyResource
// or Map of textures), so only DYNAMIC and STAGING ones, which the CPU writes,
// need their own.
bool SharesContent(D3D10_USAGE usage) { return usage == D3D10_USAGE_DEFAULT || usage == D3D10_USAGE_IMMUTABLE; }

// The show does not look at what a texture load returns: a user at a terminal
// learns once per file why a surface is black. A null view samples as black,
// as in Direct3D 10.
void WarnOnce(const std::string& name, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> lock(mutex);
    if (!warned.insert(name).second) return;
    std::fprintf(stderr, "%s: warning: %s; drawn without a texture\n", name.c_str(), why.c_str());
    std::fflush(stderr);
}

HRESULT ViewOf(ID3D10Device* device, ID3D10Texture2D* texture, ID3D10ShaderResourceView** view) {
    HRESULT hr = device->CreateShaderResourceView(texture, nullptr, view);
    if (SUCCEEDED(hr) && !*view) hr = E_FAIL;
    return hr;
}

HRESULT CreateView(ID3D10Device* device, LPCWSTR fileName, D3DX10_IMAGE_LOAD_INFO* loadInfo, ID3DX10ThreadPump* pump,
                   ID3D10ShaderResourceView** view) {
    if (!device || !fileName || !view) return E_INVALIDARG;
    if (loadInfo || pump) return E_NOTIMPL;

    const std::string name = d3dx10::FileNameUtf8(fileName);
    platform::DataFile file = platform::DataFile::Open(name, kMaxImageFileBytes);
    switch (file.status()) {
        case platform::DataFileStatus::Ok:
            break;
        case platform::DataFileStatus::NotFound:
            WarnOnce(name, file.why());
            return D3D10_ERROR_FILE_NOT_FOUND;
        case platform::DataFileStatus::TooLarge:
            WarnOnce(name, file.why());
            return D3DX10_ERR_INVALID_DATA;
        case platform::DataFileStatus::Unreadable:
            WarnOnce(name, file.why());
            return E_FAIL;
    }
    // A file seen before is known by its identity, without reading it again.
    // Each view is still its own object with its own lifetime.
    d3dx10::TextureCache& cache = d3dx10::TextureCache::Shared();
    if (ID3D10Texture2D* shared = cache.FindTexture(device, file.identity())) {
        const HRESULT hr = ViewOf(device, shared, view);
        shared->Release();  // the view keeps the texture
        return hr;
    }
    d3dx10::JpegStatus failed;
    std::string error;
    if (cache.KnownFailure(file.identity(), &failed, &error)) {
        WarnOnce(name, error);
        return D3DX10_ERR_INVALID_DATA;
    }
    std::shared_ptr<const d3dx10::MipChain> levels = cache.KnownChain(file.identity());
    if (!levels) {
        std::vector<uint8_t> bytes;
        if (!file.ReadAll(&bytes)) {
            WarnOnce(name, file.why());
            return E_FAIL;
        }
        // A copy of a file seen before, or the same file rewritten.
        if (ID3D10Texture2D* shared = cache.FindTextureByContent(device, file.identity(), bytes)) {
            const HRESULT hr = ViewOf(device, shared, view);
            shared->Release();
            return hr;
        }
        if (cache.Chain(file.identity(), bytes, &levels, &error) != d3dx10::JpegStatus::Ok) {
            WarnOnce(name, error);
            return D3DX10_ERR_INVALID_DATA;
        }
    }
    std::vector<D3D10_SUBRESOURCE_DATA> initial;
    for (const auto& level : *levels) initial.push_back({level.pixels.data(), static_cast<UINT>(level.width) * 4u, 0});

    D3D10_TEXTURE2D_DESC desc{};
    desc.Width = static_cast<UINT>((*levels)[0].width);
    desc.Height = static_cast<UINT>((*levels)[0].height);
    desc.MipLevels = static_cast<UINT>(levels->size());
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D10_USAGE_DEFAULT;
    desc.BindFlags = D3D10_BIND_SHADER_RESOURCE;

    ID3D10Texture2D* texture = nullptr;
    HRESULT hr = device->CreateTexture2D(&desc, initial.data(), &texture);
    if (FAILED(hr)) return hr;
    if (!texture) return E_FAIL;
    hr = ViewOf(device, texture, view);
    if (SUCCEEDED(hr) && SharesContent(desc.Usage)) cache.RememberTexture(device, file.identity(), texture);
    texture->Release();  // the view keeps the texture
    return hr;
}

}  // namespace

HRESULT D3DX10CreateShaderResourceViewFromFileW(ID3D10Device* device, LPCWSTR fileName,
                                                D3DX10_IMAGE_LOAD_INFO* loadInfo, ID3DX10ThreadPump* pump,
                                                ID3D10ShaderResourceView** view, HRESULT* result) {
    if (view) *view = nullptr;
    HRESULT hr = E_FAIL;
    try {
        hr = CreateView(device, fileName, loadInfo, pump, view);
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    } catch (...) {
        hr = E_FAIL;
    }
    if (FAILED(hr) && view && *view) {
        (*view)->Release();
        *view = nullptr;
    }
    if (result) *result = hr;
    return hr;
}
