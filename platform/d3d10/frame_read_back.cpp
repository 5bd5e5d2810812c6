/*
 * Copies the bound colour target into a texture on the GPU and reads its bytes back later, so that
 * rendering can go on in between. Start blits into a slot, sets a fence behind the blit and queues
 * both with the caller's tag. OldestDone polls the front fence; TakeOldest waits for it, reads the
 * pixels and frees the slot. Reads leave in the order they were started, and all slots share one
 * size, width_ by height_, which may change only while no read is queued.
 */
#include "d3d10/frame_read_back.h"

#include "d3d10/gl_calls.h"
#include "d3d10/gl_context.h"
#include "d3d10/gl_dialect.h"
#include "d3d10/views.h"

namespace d3d10gl {

// Written through the framebuffer as the blit's draw target, later read through the same
// framebuffer. Reads refer to a slot by its index in slots_, so slots are never removed singly.
struct FrameReadBack::Slot {
    GLuint texture = 0;
    Framebuffer framebuffer;
};

FrameReadBack::FrameReadBack() = default;

FrameReadBack::~FrameReadBack() {
    // Fences and slots can only be deleted with their context current. Reads not yet taken are
    // dropped without waiting for them.
    if (!context_ || !context_->Use()) return;
    for (const Read& read : reads_) GL_CALL(&context_->counters, glDeleteSync(static_cast<GLsync>(read.fence)));
    reads_.clear();
    DestroySlots();
}

// No queued read may refer to a slot here: the destructor clears reads_ first, and Start refuses a
// new size while reads_ has entries.
void FrameReadBack::DestroySlots() {
    for (const std::unique_ptr<Slot>& slot : slots_) {
        slot->framebuffer.Destroy(context_->cache);
        context_->DeleteTexture(slot->texture);
    }
    slots_.clear();
    freeSlots_.clear();
}

// A slot is made only when none is free. Three Starts in a row make slots 0, 1 and 2; after one
// TakeOldest the next Start gets slot 0 again.
size_t FrameReadBack::TakeSlot() {
    if (!freeSlots_.empty()) {
        const size_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    GlContext& context = *context_;
    GlCounters* counters = &context.counters;
    auto made = std::make_unique<Slot>();
    GL_CALL(counters, glGenTextures(1, &made->texture));
    context.cache.BindTextureForUpload(made->texture);
    GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
    // Null data allocates the storage without filling it; the blit in Start covers the whole of
    // it.
    GL_CALL(counters, glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    made->framebuffer.Create(context.cache);
    slots_.push_back(std::move(made));
    return slots_.size() - 1;
}

bool FrameReadBack::Start(ID3D10Device* device, int64_t tag) {
    if (device == nullptr) return false;
    ID3D10RenderTargetView* bound = nullptr;
    device->OMGetRenderTargets(1, &bound, nullptr);
    auto* target = dynamic_cast<RenderTargetView*>(bound);
    if (bound != nullptr) bound->Release();  // the device still holds it
    if (target == nullptr) return false;
    // The first target's context is kept for good, because the slots and fences belong to it; a
    // target of another context is refused.
    if (context_ && context_ != target->SharedContext()) return false;
    context_ = target->SharedContext();
    GlContext& context = *context_;
    if (!context.Use()) return false;
    GlCounters* counters = &context.counters;

    const int width = target->Texture()->GlWidth();
    const int height = target->Texture()->GlHeight();
    if (width != width_ || height != height_) {
        // Every read in flight is of the ring's one size.
        if (!reads_.empty()) return false;
        DestroySlots();
        width_ = width;
        height_ = height;
    }
    const size_t slot = TakeSlot();
    GLuint texture = target->TextureName();
    if (!context.colorScratch.Attach(context.cache, GL_READ_FRAMEBUFFER, &texture, 1, 0)) return false;
    if (!slots_[slot]->framebuffer.Attach(context.cache, GL_DRAW_FRAMEBUFFER, &slots_[slot]->texture, 1, 0)) {
        freeSlots_.push_back(slot);
        return false;
    }
    context.cache.SetColorMask(0, D3D10_COLOR_WRITE_ENABLE_ALL);
    // An unscissored 1:1 blit is a copy for llvmpipe, done on this thread once
    // every queued scene is done; a scissor over the whole target makes it a
    // draw in the queue instead, copied tile by tile by the rasterizer threads.
    context.cache.SetCap(GlCap::ScissorTest, true);
    GL_CALL(counters, glScissor(0, 0, width, height));
    GL_CALL(counters, glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    context.cache.SetCap(GlCap::ScissorTest, false);
    // The fence follows the blit in the command stream, so once it has signalled the copy in the
    // slot is complete.
    GLsync fence = GL_VALUE(counters, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    reads_.push_back({slot, fence, tag});
    return true;
}

bool FrameReadBack::OldestDone() {
    if (reads_.empty() || !context_ || !context_->Use()) return false;
    // A timeout of 0 makes this a poll that returns at once. A failed wait counts as not done.
    const GLenum state =
        GL_VALUE(&context_->counters, glClientWaitSync(static_cast<GLsync>(reads_.front().fence), 0, 0));
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

bool FrameReadBack::TakeOldest(int64_t* tag, int* width, int* height, std::vector<uint8_t>* rgba) {
    if (reads_.empty() || !context_ || !context_->Use()) return false;
    // Copied, not referenced, because pop_front destroys the entry.
    const Read read = reads_.front();
    reads_.pop_front();
    GlContext& context = *context_;
    GlCounters* counters = &context.counters;
    auto* fence = static_cast<GLsync>(read.fence);
    // Where a fence cannot be waited for (WebGL), glReadPixels waits instead.
    const GLuint64 wait = dialect::LongestFenceWait();
    GLenum waited;
    do {
        // With a wait of 0 this asks once: a timeout ends the loop and, unlike GL_WAIT_FAILED,
        // still goes on to the read.
        waited = GL_VALUE(counters, glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, wait));
    } while (waited == GL_TIMEOUT_EXPIRED && wait > 0);
    GL_CALL(counters, glDeleteSync(fence));
    bool ok = waited != GL_WAIT_FAILED && slots_[read.slot]->framebuffer.Attach(context.cache, GL_READ_FRAMEBUFFER,
                                                                                &slots_[read.slot]->texture, 1, 0);
    if (ok) {
        // The cast makes the product a size_t before it can overflow an int; 1280 by 720 needs
        // 3,686,400 bytes.
        rgba->resize(static_cast<size_t>(width_) * height_ * 4);
        // Row 0 of our framebuffers is already the top row.
        GL_CALL(counters, glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data()));
    }
    // The slot is freed even when the read failed, since its entry has left the queue. The tag and
    // size are also set then, so the caller can tell which read was lost.
    freeSlots_.push_back(read.slot);
    *tag = read.tag;
    *width = width_;
    *height = height_;
    return ok;
}

}  // namespace d3d10gl
