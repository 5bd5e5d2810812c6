/*
 * Turns D3D10 texture descriptions into GL textures, fills them with their first data, and gives
 * some of them new storage when the render size changes. Create checks the description, settles
 * the GL sides, allocates level by level and answers E_OUTOFMEMORY when GL cannot. A texture that
 * follows the back buffer lists itself in the context's backBufferSized;
 * SwapChain::FollowWindowSize walks that list calling FollowRenderSize, and the destructor takes
 * the texture off it. The list holds plain pointers, so a texture must not die while still listed.
 * Callers are told the description's size throughout, while GL works with glWidth_ and glHeight_.
 */
#include "d3d10/texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "d3d10/desc_checks.h"

namespace d3d10gl {

namespace {

// Storage is where GL may run out of memory: its error is the answer here,
// not a fault of the layer, so it is read rather than reported. `slices` 0
// is a 2D texture, more a 2D array texture of that many.
bool Allocate(GlCounters* counters, GLint level, GLint format, GLsizei width, GLsizei height, GLenum layout,
              GLenum type, const void* pixels, GLsizei slices = 0) {
    // Errors of earlier calls are not this one's (a lost context would repeat its own).
    for (int stale = 0; stale < 8 && glGetError() != GL_NO_ERROR; ++stale) {}
    // With null pixels GL makes the storage and leaves its content undefined.
    if (slices == 0)
        glTexImage2D(GL_TEXTURE_2D, level, format, width, height, 0, layout, type, pixels);
    else
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, format, width, height, slices, 0, layout, type, pixels);
    ++counters->glCalls;
    return glGetError() == GL_NO_ERROR;
}

struct GlFormat {
    GLint internal;
    GLenum layout;
    GLenum type;
};

// Any format but the two depth ones becomes RGBA8, four bytes a texel. Create tells depth from
// colour by the layout alone, so a new colour format with another layout would be taken for depth
// there.
GlFormat GlFormatOf(DXGI_FORMAT format) {
    switch (format) {
        case DXGI_FORMAT_D24_UNORM_S8_UINT:
            return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
        case DXGI_FORMAT_D32_FLOAT:
            return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
        default:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

// Rows as GL wants them: tight, since the pitch may hold padding.
bool UploadLevel(GlCounters* counters, GLint level, UINT width, UINT height, const D3D10_SUBRESOURCE_DATA* data) {
    // Stays null without data, which makes Allocate reserve storage only.
    const void* pixels = nullptr;
    // Declared outside the branch because `pixels` may point into it until GL has copied the bytes
    // in Allocate.
    std::vector<uint8_t> tight;
    if (data != nullptr) {
        size_t rowBytes = static_cast<size_t>(width) * 4;
        pixels = data->pSysMem;
        // A width of 3 gives rows of 12 bytes; with a pitch of 16 the rows at 0, 16 and 32 are
        // packed to 0, 12 and 24. When the pitch is already 12 the caller's memory goes to GL as
        // it is. Rows are multiples of four bytes, so GL's default unpack alignment expects no
        // padding between them.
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
    // The count the check worked out replaces the one asked for, since QueryInterface later
    // decides by it whether the texture is a single subresource.
    stored.MipLevels = levels;
    Texture2D* made = new Texture2D(context, stored);
    // Drawn at the render size: the data the show gives a target is for its own size.
    const bool scaled = context->renderScale.ScalesTexture(*desc) && initialData == nullptr;
    // Set before any level is allocated, because GlWidth(level) and GlHeight(level) derive from
    // these. A 1024 x 768 target under a 1440 x 1080 render size gets the latter sides, while
    // desc_ still says 1024 x 768.
    made->glWidth_ = scaled ? context->renderScale.Width() : static_cast<int>(desc->Width);
    made->glHeight_ = scaled ? context->renderScale.Height() : static_cast<int>(desc->Height);
    const UINT glWidth = static_cast<UINT>(made->glWidth_), glHeight = static_cast<UINT>(made->glHeight_);
    GlCounters* counters = &context->counters;
    GL_CALL(counters, glGenTextures(1, &made->name_));
    // Arrays are never sampled (no view of them is), so the units' cache need
    // not know their binding.
    const GLenum target = made->IsArray() ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    if (made->IsArray())
        GL_CALL(counters, glBindTexture(GL_TEXTURE_2D_ARRAY, made->name_));
    else
        context->cache.BindTextureForUpload(made->name_);
    GL_CALL(counters, glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0));
    // Without this GL would wait for levels nobody gave it.
    GL_CALL(counters, glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1)));
    GL_CALL(counters, glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CALL(counters, glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    bool allocated = true;
    const GlFormat format = GlFormatOf(desc->Format);
    const GLsizei slices = made->IsArray() ? static_cast<GLsizei>(desc->ArraySize) : 0;
    if (format.layout != GL_RGBA || made->IsArray()) {
        // Depth, and arrays: storage only, level by level.
        const bool depth = format.layout != GL_RGBA;
        GL_CALL(counters, glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                                          depth        ? GL_NEAREST
                                          : levels > 1 ? GL_LINEAR_MIPMAP_LINEAR
                                                       : GL_LINEAR));
        GL_CALL(counters, glTexParameteri(target, GL_TEXTURE_MAG_FILTER, depth ? GL_NEAREST : GL_LINEAR));
        // Stops at the first level GL refuses, so a later success cannot hide the failure.
        for (UINT level = 0; level < levels && allocated; ++level)
            allocated = Allocate(counters, static_cast<GLint>(level), format.internal, made->GlWidth(level),
                                 made->GlHeight(level), format.layout, format.type, nullptr, slices);
    } else {
        // D3D's default sampler: linear filtering across levels, clamped.
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                          levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        for (UINT level = 0; level < levels && allocated; ++level) {
            // A side that shifts down to nothing stays at 1: 256 x 64 at level 7 gives 2 and 0, so
            // the level is 2 x 1.
            UINT width = glWidth >> level ? glWidth >> level : 1;
            UINT height = glHeight >> level ? glHeight >> level : 1;
            // Initial data needs one entry for each level, indexed by level alone, as a texture
            // here has a single slice.
            allocated = UploadLevel(counters, static_cast<GLint>(level), width, height,
                                    initialData != nullptr ? &initialData[level] : nullptr);
        }
    }
    if (!allocated) {
        // Drops the reference Create holds, so the destructor deletes the GL name. The texture is
        // not listed in backBufferSized yet, and the caller's pointer is still null from the top.
        made->Release();
        return E_OUTOFMEMORY;
    }
    // FollowRenderSize replaces level 0 only and loses the content, so a texture with more levels
    // or with data of its own must not be listed.
    if (levels == 1 && initialData == nullptr && context->renderScale.FollowsBackBuffer(*desc)) {
        made->followsRenderSize_ = true;
        context->backBufferSized.push_back(made);
    }
    *texture = made;
    return S_OK;
}

// True also means there was nothing to do, so the caller can ask every listed texture, and ask
// again with the old sides to undo a change. The GL name stays the same; only the image behind it
// is replaced.
bool Texture2D::FollowRenderSize(int glWidth, int glHeight) {
    if (!followsRenderSize_ || (glWidth == glWidth_ && glHeight == glHeight_)) return true;
    if (!context_->Use()) return false;
    GlCounters* counters = &context_->counters;
    context_->cache.BindTextureForUpload(name_);
    const bool depth = desc_.Format == DXGI_FORMAT_D24_UNORM_S8_UINT;
    const bool allocated = depth
                               ? Allocate(counters, 0, GL_DEPTH24_STENCIL8, glWidth, glHeight, GL_DEPTH_STENCIL,
                                          GL_UNSIGNED_INT_24_8, nullptr)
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
    // Written only once GL has agreed, since the way back above needs the old sides.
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

// Answers for the surface here and leaves the other interfaces to the base. SwapChain::GetBuffer
// ends up here, and its one-level, one-slice back buffer passes the test; a texture of three
// levels would get E_NOINTERFACE.
HRESULT Texture2D::QueryInterface(REFIID riid, void** object) {
    if (object != nullptr && riid == IID_IDXGISurface) {
        // DXGI sees a texture as a surface only where it is one subresource.
        if (desc_.MipLevels != 1 || desc_.ArraySize != 1) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Counted on the texture, because the surface is a member of it and forwards its own
        // AddRef and Release there.
        AddRef();
        *object = static_cast<IDXGISurface*>(&surface_);
        return S_OK;
    }
    return DeviceChild::QueryInterface(riid, object);
}

// Reports the size the texture was asked for, even where GL's storage is larger or smaller.
HRESULT Texture2D::Surface::GetDesc(DXGI_SURFACE_DESC* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    const D3D10_TEXTURE2D_DESC& texture = owner_->Desc();
    *desc = {texture.Width, texture.Height, texture.Format, texture.SampleDesc};
    return S_OK;
}

void Texture2D::GetType(D3D10_RESOURCE_DIMENSION* dimension) {
    if (dimension != nullptr) *dimension = D3D10_RESOURCE_DIMENSION_TEXTURE2D;
}

void Texture2D::GetDesc(D3D10_TEXTURE2D_DESC* desc) {
    if (desc != nullptr) *desc = desc_;
}

}  // namespace d3d10gl
