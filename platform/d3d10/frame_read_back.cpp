#include "d3d10/frame_read_back.h"

#include <cstring>

#include "d3d10/gl_calls.h"
#include "d3d10/gl_context.h"
#include "d3d10/views.h"

namespace d3d10gl {

FrameReadBack::~FrameReadBack() {
    if (!context_ || !context_->Use()) return;
    for (const Read& read : reads_) Release(read);
    for (GLuint buffer : freeBuffers_) GL_CALL(&context_->counters, glDeleteBuffers(1, &buffer));
}

bool FrameReadBack::Start(ID3D10Device* device, int64_t tag) {
    if (device == nullptr) return false;
    ID3D10RenderTargetView* bound = nullptr;
    device->OMGetRenderTargets(1, &bound, nullptr);
    auto* target = dynamic_cast<RenderTargetView*>(bound);
    if (bound != nullptr) bound->Release();  // the device still holds it
    if (target == nullptr) return false;
    if (context_ && context_ != target->SharedContext()) return false;
    context_ = target->SharedContext();
    GlContext& context = *context_;
    if (!context.Use()) return false;
    GlCounters* counters = &context.counters;

    GLuint texture = target->TextureName();
    if (!context.colorScratch.Attach(context.cache, GL_READ_FRAMEBUFFER, &texture, 1, 0)) return false;
    const int width = target->Texture()->GlWidth();
    const int height = target->Texture()->GlHeight();
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (bytes != bufferBytes_) {
        for (GLuint buffer : freeBuffers_) GL_CALL(counters, glDeleteBuffers(1, &buffer));
        freeBuffers_.clear();
        bufferBytes_ = bytes;
    }
    GLuint buffer = 0;
    if (!freeBuffers_.empty()) {
        buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        GL_CALL(counters, glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer));
    } else {
        GL_CALL(counters, glGenBuffers(1, &buffer));
        GL_CALL(counters, glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer));
        GL_CALL(counters, glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ));
    }
    // Row 0 of our framebuffers is already the top row.
    GL_CALL(counters, glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    GL_CALL(counters, glBindBuffer(GL_PIXEL_PACK_BUFFER, 0));
    GLsync fence = GL_VALUE(counters, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    reads_.push_back({buffer, fence, tag, width, height});
    return true;
}

bool FrameReadBack::TakeOldest(int64_t* tag, int* width, int* height, std::vector<uint8_t>* rgba) {
    if (reads_.empty() || !context_ || !context_->Use()) return false;
    const Read read = reads_.front();
    reads_.pop_front();
    GlCounters* counters = &context_->counters;
    auto* fence = static_cast<GLsync>(read.fence);
    GLenum waited;
    do {
        waited = GL_VALUE(counters, glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000));
    } while (waited == GL_TIMEOUT_EXPIRED);
    bool ok = waited != GL_WAIT_FAILED;
    if (ok) {
        const size_t bytes = static_cast<size_t>(read.width) * read.height * 4;
        GL_CALL(counters, glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer));
        const void* mapped = GL_VALUE(
            counters, glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT));
        ok = mapped != nullptr;
        if (ok) {
            rgba->resize(bytes);
            std::memcpy(rgba->data(), mapped, bytes);
            GL_CALL(counters, glUnmapBuffer(GL_PIXEL_PACK_BUFFER));
        }
        GL_CALL(counters, glBindBuffer(GL_PIXEL_PACK_BUFFER, 0));
    }
    *tag = read.tag;
    *width = read.width;
    *height = read.height;
    Release(read);
    return ok;
}

void FrameReadBack::Release(const Read& read) {
    GL_CALL(&context_->counters, glDeleteSync(static_cast<GLsync>(read.fence)));
    if (static_cast<size_t>(read.width) * read.height * 4 == bufferBytes_) {
        freeBuffers_.push_back(read.buffer);
    } else {
        GLuint buffer = read.buffer;
        GL_CALL(&context_->counters, glDeleteBuffers(1, &buffer));
    }
}

}  // namespace d3d10gl
