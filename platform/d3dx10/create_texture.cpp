// D3DX10CreateShaderResourceViewFromFileW with default load information.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "d3dx10/d3dx10.h"
#include "d3dx10/file_data.h"
#include "d3dx10/texture_cache.h"

namespace {

constexpr size_t kMaxImageFileBytes = 256u << 20;

// Whether views may share a texture of this usage. This layer has no path that
// writes a DEFAULT texture after creation (no UpdateSubresource, CopyResource
// or Map of textures), so only DYNAMIC and STAGING ones, which the CPU writes,
// need their own.
bool SharesContent(D3D10_USAGE usage) {
    return usage == D3D10_USAGE_DEFAULT || usage == D3D10_USAGE_IMMUTABLE;
}

HRESULT CreateView(ID3D10Device* device, LPCWSTR fileName, D3DX10_IMAGE_LOAD_INFO* loadInfo,
                   ID3DX10ThreadPump* pump, ID3D10ShaderResourceView** view) {
    if (!device || !fileName || !view) return E_INVALIDARG;
    if (loadInfo || pump) return E_NOTIMPL;

    std::vector<uint8_t> bytes;
    switch (d3dx10::ReadWholeFile(d3dx10::FileNameUtf8(fileName), kMaxImageFileBytes, &bytes)) {
        case d3dx10::ReadResult::Ok: break;
        case d3dx10::ReadResult::NotFound: return D3D10_ERROR_FILE_NOT_FOUND;
        case d3dx10::ReadResult::TooLarge: return D3DX10_ERR_INVALID_DATA;
        case d3dx10::ReadResult::Failed: return E_FAIL;
    }
    // Identical bytes give one texture that every view of them shares; each
    // view is still its own object with its own lifetime.
    d3dx10::TextureCache& cache = d3dx10::TextureCache::Shared();
    if (ID3D10Texture2D* shared = cache.FindTexture(device, bytes)) {
        HRESULT hr = device->CreateShaderResourceView(shared, nullptr, view);
        shared->Release();  // the view keeps the texture
        if (SUCCEEDED(hr) && !*view) hr = E_FAIL;
        return hr;
    }

    std::shared_ptr<const d3dx10::MipChain> levels;
    std::string error;
    if (cache.Chain(bytes, &levels, &error) != d3dx10::JpegStatus::Ok) return D3DX10_ERR_INVALID_DATA;
    std::vector<D3D10_SUBRESOURCE_DATA> initial;
    for (const auto& level : *levels)
        initial.push_back({level.pixels.data(), static_cast<UINT>(level.width) * 4u, 0});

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
    hr = device->CreateShaderResourceView(texture, nullptr, view);
    if (SUCCEEDED(hr) && *view && SharesContent(desc.Usage)) cache.RememberTexture(device, bytes, texture);
    texture->Release();  // the view keeps the texture
    if (SUCCEEDED(hr) && !*view) hr = E_FAIL;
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
