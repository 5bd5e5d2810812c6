#include "d3d10/texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "d3d10/desc_checks.h"

namespace d3d10gl {

namespace {

// Storage is where GL may run out of memory: its error is the answer here,
// not a fault of the layer, so it is read rather than reported.
bool Allocate(GlCounters* counters, GLint level, GLint format, GLsizei width, GLsizei height, GLenum layout,
              GLenum type, const void* pixels) {
    // Errors of earlier calls are not this one's (a lost context would repeat its own).
    for (int stale = 0; stale < 8 && glGetError() != GL_NO_ERROR; ++stale) {
    }
    glTexImage2D(GL_TEXTURE_2D, level, format, width, height, 0, layout, type, pixels);
    ++counters->glCalls;
    return glGetError() == GL_NO_ERROR;
}

// Rows as GL wants them: tight, since the pitch may hold padding.
bool UploadLevel(GlCounters* counters, GLint level, UINT width, UINT height, const D3D10_SUBRESOURCE_DATA* data) {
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
    return Allocate(counters, level, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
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
    // Drawn at the render size: the data the show gives a target is for its own size.
    const bool scaled = context->renderScale.ScalesTexture(*desc) && initialData == nullptr;
    made->glWidth_ = scaled ? context->renderScale.Width() : static_cast<int>(desc->Width);
    made->glHeight_ = scaled ? context->renderScale.Height() : static_cast<int>(desc->Height);
    const UINT glWidth = static_cast<UINT>(made->glWidth_), glHeight = static_cast<UINT>(made->glHeight_);
    GlCounters* counters = &context->counters;
    GL_CALL(counters, glGenTextures(1, &made->name_));
    context->cache.BindTextureForUpload(made->name_);
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0));
    // Without this GL would wait for levels nobody gave it.
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1)));
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    bool allocated = true;
    if (desc->Format == DXGI_FORMAT_D24_UNORM_S8_UINT) {
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
        allocated = Allocate(counters, 0, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(glWidth),
                             static_cast<GLsizei>(glHeight), GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    } else {
        // D3D's default sampler: linear filtering across levels, clamped.
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                          levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        for (UINT level = 0; level < levels && allocated; ++level) {
            UINT width = glWidth >> level ? glWidth >> level : 1;
            UINT height = glHeight >> level ? glHeight >> level : 1;
            allocated = UploadLevel(counters, static_cast<GLint>(level), width, height,
                                    initialData != nullptr ? &initialData[level] : nullptr);
        }
    }
    if (!allocated) {
        made->Release();
        return E_OUTOFMEMORY;
    }
    if (levels == 1 && initialData == nullptr && context->renderScale.FollowsBackBuffer(*desc)) {
        made->followsRenderSize_ = true;
        context->backBufferSized.push_back(made);
    }
    *texture = made;
    return S_OK;
}

bool Texture2D::FollowRenderSize(int glWidth, int glHeight) {
    if (!followsRenderSize_ || (glWidth == glWidth_ && glHeight == glHeight_)) return true;
    if (!context_->Use()) return false;
    GlCounters* counters = &context_->counters;
    context_->cache.BindTextureForUpload(name_);
    const bool depth = desc_.Format == DXGI_FORMAT_D24_UNORM_S8_UINT;
    const bool allocated =
        depth ? Allocate(counters, 0, GL_DEPTH24_STENCIL8, glWidth, glHeight, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                         nullptr)
              : Allocate(counters, 0, GL_RGBA8, glWidth, glHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (!allocated) {
        // Back to the sides it had, so that it stays whole.
        if (depth)
            Allocate(counters, 0, GL_DEPTH24_STENCIL8, glWidth_, glHeight_, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        else
            Allocate(counters, 0, GL_RGBA8, glWidth_, glHeight_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        return false;
    }
    glWidth_ = glWidth;
    glHeight_ = glHeight;
    return true;
}

Texture2D::Texture2D(std::shared_ptr<GlContext> context, const D3D10_TEXTURE2D_DESC& desc)
    : DeviceChild(std::move(context)), desc_(desc) {}

Texture2D::~Texture2D() {
    if (followsRenderSize_) {
        auto& sized = context_->backBufferSized;
        sized.erase(std::remove(sized.begin(), sized.end(), this), sized.end());
    }
    if (name_ != 0) context_->DeleteTexture(name_);
}

void Texture2D::GetType(D3D10_RESOURCE_DIMENSION* dimension) {
    if (dimension != nullptr) *dimension = D3D10_RESOURCE_DIMENSION_TEXTURE2D;
}

void Texture2D::GetDesc(D3D10_TEXTURE2D_DESC* desc) {
    if (desc != nullptr) *desc = desc_;
}

}  // namespace d3d10gl
