/*
 * Caches GL vertex array objects so that a layout and vertex buffer combination seen before costs
 * a single bind. Bind looks up a key of serials, strides and offsets, and on a miss records the
 * attribute pointers in a new object; BindElementBuffer then sets the index buffer on the returned
 * entry. Deleted layouts and buffers must be reported through the Forget methods, which keep stale
 * names from being matched.
 */
#include "d3d10/vertex_arrays.h"

namespace d3d10gl {

VertexArrayCache::Entry* VertexArrayCache::Bind(GlStateCache& cache, uint64_t layoutSerial,
                                                const std::vector<VertexAttrib>& attribs, uint32_t slotMask,
                                                const VertexSlot* slots) {
    key_.clear();
    key_.push_back(layoutSerial);
    for (int slot = 0; slot < kVertexSlots; ++slot) {
        // Slots the layout does not read stay out of the key, so changing them makes no new VAO.
        if (!(slotMask & (1u << slot))) continue;
        key_.push_back(slots[slot].serial);
        // Stride fills the high half and offset the low: stride 32, offset 64 gives 0x2000000040.
        key_.push_back((static_cast<uint64_t>(slots[slot].stride) << 32) | slots[slot].offset);
    }
    auto found = entries_.find(key_);
    if (found != entries_.end()) {
        cache.BindVertexArray(found->second.vao);
        return &found->second;
    }

    GlCounters* counters = cache.Counters();
    Entry entry;
    GL_CALL(counters, glGenVertexArrays(1, &entry.vao));
    // A new VAO has no element buffer, so the record starts at 0.
    entry.elementBuffer.Update(0);
    cache.BindVertexArray(entry.vao);
    for (const VertexAttrib& attrib : attribs) {
        const VertexSlot& slot = slots[attrib.slot];
        if (slot.buffer == 0) continue;  // reads as the attribute's constant value
        // The pointer calls below capture whichever buffer is bound to GL_ARRAY_BUFFER, so this
        // bind comes first.
        cache.BindArrayBuffer(slot.buffer);
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(slot.offset) + attrib.offset);
        GL_CALL(counters, glEnableVertexAttribArray(attrib.location));
        if (attrib.integer)
            GL_CALL(counters, glVertexAttribIPointer(attrib.location, attrib.components, attrib.type,
                                                     static_cast<GLsizei>(slot.stride), offset));
        else
            GL_CALL(counters, glVertexAttribPointer(attrib.location, attrib.components, attrib.type, attrib.normalized,
                                                    static_cast<GLsizei>(slot.stride), offset));
        // D3D stride 0 reads the same vertex every time; GL would pack tightly.
        UINT divisor = attrib.divisor != 0 ? attrib.divisor : (slot.stride == 0 ? 1 : 0);
        // Divisor 1 steps per instance, not per vertex; 0 is a new VAO's default and needs no
        // call.
        if (divisor != 0) GL_CALL(counters, glVertexAttribDivisor(attrib.location, divisor));
    }
    // Map nodes do not move on insertion, so the pointer holds until its entry is erased.
    return &entries_.emplace(key_, entry).first->second;
}

void VertexArrayCache::BindElementBuffer(GlStateCache& cache, Entry* entry, GLuint buffer) {
    if (entry->elementBuffer.Update(buffer)) {
        // The element buffer binding is part of the VAO; without this bind another VAO's would
        // change.
        cache.BindVertexArray(entry->vao);
        GL_CALL(cache.Counters(), glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer));
    }
}

void VertexArrayCache::ForgetSerial(GlStateCache& cache, uint64_t serial) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::vector<uint64_t>& key = it->first;
        bool uses = key[0] == serial;
        // Serials sit at odd indices; the even ones after 0 pack stride and offset and could equal
        // a serial by chance.
        for (size_t i = 1; i < key.size() && !uses; i += 2) uses = key[i] == serial;
        if (uses) {
            // GL may hand the deleted name out again, so the cache must not still think it bound.
            cache.ForgetVertexArray(it->second.vao);
            GL_CALL(cache.Counters(), glDeleteVertexArrays(1, &it->second.vao));
            it = entries_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

void VertexArrayCache::ForgetElementBuffer(GLuint buffer) {
    for (auto& [key, entry] : entries_)
        if (entry.elementBuffer.Is(buffer)) entry.elementBuffer.Forget();
}

void VertexArrayCache::ForgetElementBuffers() {
    for (auto& [key, entry] : entries_) entry.elementBuffer.Forget();
}

void VertexArrayCache::DestroyAll(GlStateCache& cache) {
    for (auto& [key, entry] : entries_) {
        cache.ForgetVertexArray(entry.vao);
        GL_CALL(cache.Counters(), glDeleteVertexArrays(1, &entry.vao));
    }
    entries_.clear();
    ++generation_;
}

}  // namespace d3d10gl
