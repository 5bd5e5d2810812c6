/*
 * Implements a D3D10 buffer on top of a GL buffer object, with a CPU copy of the bytes where one
 * is needed. Create chooses by usage: staging buffers live in shadow_ alone and have no GL name,
 * dynamic ones have both, and the rest go straight to GL, with vertex data also kept on the CPU.
 * Map never maps GL memory; it hands out a pointer into shadow_, and Unmap uploads that copy
 * whole. The mapped_ flag pairs the two calls, so a second Map before Unmap fails.
 */
#include "d3d10/buffer.h"

#include <cstring>

#include "d3d10/desc_checks.h"
#include "d3d10/gl_dialect.h"

namespace d3d10gl {

namespace {

constexpr UINT kMapFlagDoNotWait = 0x100000;

GLenum UsageHint(D3D10_USAGE usage) { return usage == D3D10_USAGE_DYNAMIC ? GL_STREAM_DRAW : GL_STATIC_DRAW; }

}  // namespace

HRESULT Buffer::Create(const std::shared_ptr<GlContext>& context, const D3D10_BUFFER_DESC* desc,
                       const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Buffer** buffer) {
    // The out pointer is cleared before any other check, so each later failure leaves the caller
    // with null.
    if (buffer == nullptr) return E_INVALIDARG;
    *buffer = nullptr;
    HRESULT checked = CheckBufferDesc(desc, initialData);
    if (FAILED(checked)) return checked;
    const void* data = initialData != nullptr ? initialData->pSysMem : nullptr;
    if (desc->Usage == D3D10_USAGE_STAGING) {
        Buffer* made = new Buffer(context, *desc);
        made->shadow_.assign(desc->ByteWidth, 0);
        if (data != nullptr) std::memcpy(made->shadow_.data(), data, desc->ByteWidth);
        *buffer = made;
        return S_OK;
    }
    // Only buffers with GL storage need a usable context; staging buffers have already returned.
    // Checking before the allocation leaves nothing to undo on failure.
    if (!context->Use()) return DXGI_ERROR_INVALID_CALL;

    Buffer* made = new Buffer(context, *desc);
    if (desc->Usage == D3D10_USAGE_DYNAMIC) {
        // Without initial data the copy is all zeros, and those zeros are uploaded too, so GL and
        // the CPU copy start out equal.
        made->shadow_.assign(desc->ByteWidth, 0);
        if (data != nullptr) {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            made->shadow_.assign(bytes, bytes + desc->ByteWidth);
        }
        data = made->shadow_.data();
        made->cpuCopy_ = true;
    } else if ((desc->BindFlags & D3D10_BIND_VERTEX_BUFFER) && data != nullptr) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        made->shadow_.assign(bytes, bytes + desc->ByteWidth);
        made->cpuCopy_ = true;
    }
    GlCounters* counters = &context->counters;
    GL_CALL(counters, glGenBuffers(1, &made->name_));
    const GLenum target = dialect::FirstBufferTarget((desc->BindFlags & D3D10_BIND_INDEX_BUFFER) != 0);
    if (target == GL_ELEMENT_ARRAY_BUFFER) {
        // The index binding belongs to the bound vertex array: the default one,
        // which no draw uses, takes it.
        context->cache.BindVertexArray(0);
        GL_CALL(counters, glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->name_));
    } else {
        // The upload below goes to target, so whenever target is not the index binding it has to
        // be the copy-write binding that is set here.
        context->cache.BindCopyWriteBuffer(made->name_);
    }
    // Data may still be null here for a buffer that is not dynamic; GL then reserves ByteWidth
    // bytes with undefined contents.
    GL_CALL(counters, glBufferData(target, desc->ByteWidth, data, UsageHint(desc->Usage)));
    ++counters->bufferUploads;
    *buffer = made;
    return S_OK;
}

Buffer::Buffer(std::shared_ptr<GlContext> context, const D3D10_BUFFER_DESC& desc)
    : DeviceChild(std::move(context)), desc_(desc) {
    serial_ = context_->NewSerial();
}

Buffer::~Buffer() {
    // Staging buffers still have name 0 and own nothing in GL. GL can hand out a deleted name
    // again, so the serial goes along to tell this buffer from a later one with the same name.
    if (name_ != 0) context_->DeleteBuffer(name_, serial_);
}

void Buffer::GetType(D3D10_RESOURCE_DIMENSION* dimension) {
    if (dimension != nullptr) *dimension = D3D10_RESOURCE_DIMENSION_BUFFER;
}

HRESULT Buffer::Map(D3D10_MAP mapType, UINT mapFlags, void** data) {
    if (data == nullptr) return E_INVALIDARG;
    *data = nullptr;
    // The do-not-wait flag is accepted but changes nothing; any other flag is refused.
    if (mapped_ || (mapFlags & ~kMapFlagDoNotWait)) return E_INVALIDARG;
    if (desc_.Usage == D3D10_USAGE_STAGING) {
        // Each kind of access the map asks for must have been asked for at creation.
        UINT wants = 0;
        if (mapType == D3D10_MAP_READ || mapType == D3D10_MAP_READ_WRITE) wants |= D3D10_CPU_ACCESS_READ;
        if (mapType == D3D10_MAP_WRITE || mapType == D3D10_MAP_READ_WRITE) wants |= D3D10_CPU_ACCESS_WRITE;
        // Discard and no-overwrite leave wants at 0 and are refused for staging. A read-write map
        // of a buffer created with write access only fails as well, because the read bit remains
        // after masking.
        if (wants == 0 || (wants & ~desc_.CPUAccessFlags)) return E_INVALIDARG;
        mapped_ = true;
        *data = shadow_.data();
        return S_OK;
    }
    if (desc_.Usage != D3D10_USAGE_DYNAMIC) return E_INVALIDARG;
    // NO_OVERWRITE keeps the old bytes, which the CPU copy still holds; both
    // are uploaded whole at Unmap.
    if (mapType != D3D10_MAP_WRITE_DISCARD && mapType != D3D10_MAP_WRITE_NO_OVERWRITE) return E_INVALIDARG;
    // No-overwrite is limited to vertex and index buffers; a constant buffer has to be mapped with
    // discard.
    if (mapType == D3D10_MAP_WRITE_NO_OVERWRITE &&
        !(desc_.BindFlags & (D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER)))
        return E_INVALIDARG;
    // Held draws were made with the bytes before this map.
    context_->FlushDraws();
    // Set only once all checks have passed, so a refused Map needs no Unmap. The pointer stays
    // valid because shadow_ is not resized after Create.
    mapped_ = true;
    *data = shadow_.data();
    return S_OK;
}

void Buffer::Unmap() {
    if (!mapped_) return;
    // Cleared before the context check, so the map ends even when no upload can be made. The
    // written bytes stay in shadow_ and go up with the next successful Unmap.
    mapped_ = false;
    if (name_ == 0 || !context_->Use()) return;
    context_->cache.BindCopyWriteBuffer(name_);
    // The size is always ByteWidth, however little was written: an emitter with capacity 155 sends
    // all 775 vertices even for ten squares. Respecifying the storage also lets the driver give
    // the buffer new memory instead of waiting for draws that still read the old.
    GL_CALL(&context_->counters, glBufferData(GL_COPY_WRITE_BUFFER, desc_.ByteWidth, shadow_.data(), GL_STREAM_DRAW));
    ++context_->counters.bufferUploads;
}

void Buffer::GetDesc(D3D10_BUFFER_DESC* desc) {
    if (desc != nullptr) *desc = desc_;
}

}  // namespace d3d10gl
