#include "d3d10/texture.h"

#include <cstring>
#include <vector>

#include "d3d10/desc_checks.h"

namespace d3d10gl {

namespace {

// Rows as GL wants them: tight, since the pitch may hold padding.
void UploadLevel(GlCounters* counters, GLint level, UINT width, UINT height, const D3D10_SUBRESOURCE_DATA* data) {
    const void* pixels = nullptr;
    std::vector<uint8_t> tight;
    if (data != nullptr) {
        size_t rowBytes = static_cast<size_t>(width) * 4;
        pixels = data->pSysMem;
        if (data->SysMemPitch != rowBytes) {
            tight.resize(rowBytes * height);
            const uint8_t* source = static_cast<const uint8_t*>(data->pSysMem);
            for (UINT row = 0; row < height; ++row)
                std::memcpy(&tight[row * rowBytes], source + static_cast<size_t>(row) * data->SysMemPitch, rowBytes);
            pixels = tight.data();
        }
    }
    GL_CALL(counters, glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels));
}

}  // namespace

HRESULT Texture2D::Create(const std::shared_ptr<GlContext>& context, const D3D10_TEXTURE2D_DESC* desc,
                          const D3D10_SUBRESOURCE_DATA* initialData, Texture2D** texture) {
    if (texture == nullptr) return E_INVALIDARG;
    *texture = nullptr;
    UINT levels = 0;
    HRESULT checked = CheckTexture2DDesc(desc, initialData, &levels);
    if (FAILED(checked)) return checked;
    if (!context->Use()) return DXGI_ERROR_INVALID_CALL;

    D3D10_TEXTURE2D_DESC stored = *desc;
    stored.MipLevels = levels;
    Texture2D* made = new Texture2D(context, stored);
    GlCounters* counters = &context->counters;
    GL_CALL(counters, glGenTextures(1, &made->name_));
    context->cache.BindTextureForUpload(made->name_);
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0));
    // Without this GL would wait for levels nobody gave it.
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1)));
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    if (desc->Format == DXGI_FORMAT_D24_UNORM_S8_UINT) {
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
        GL_CALL(counters, glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(desc->Width),
                                       static_cast<GLsizei>(desc->Height), 0, GL_DEPTH_STENCIL,
                                       GL_UNSIGNED_INT_24_8, nullptr));
    } else {
        // D3D's default sampler: linear filtering across levels, clamped.
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                          levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        for (UINT level = 0; level < levels; ++level) {
            UINT width = desc->Width >> level ? desc->Width >> level : 1;
            UINT height = desc->Height >> level ? desc->Height >> level : 1;
            UploadLevel(counters, static_cast<GLint>(level), width, height,
                        initialData != nullptr ? &initialData[level] : nullptr);
        }
    }
    *texture = made;
    return S_OK;
}

Texture2D::Texture2D(std::shared_ptr<GlContext> context, const D3D10_TEXTURE2D_DESC& desc)
    : DeviceChild(std::move(context)), desc_(desc) {}

Texture2D::~Texture2D() {
    if (name_ != 0) context_->DeleteTexture(name_);
}

void Texture2D::GetType(D3D10_RESOURCE_DIMENSION* dimension) {
    if (dimension != nullptr) *dimension = D3D10_RESOURCE_DIMENSION_TEXTURE2D;
}

void Texture2D::GetDesc(D3D10_TEXTURE2D_DESC* desc) {
    if (desc != nullptr) *desc = desc_;
}

}  // namespace d3d10gl
