/*
 * Keeps two byte copies per GL buffer and compares them to find which uploads are still due. Want
 * replaces the wanted copy, ForEachUnsent reports each one that differs from the held copy, and
 * the caller records a finished upload with MarkHeld.
 */
#include "d3d10/uniform_shadow.h"

#include <algorithm>

namespace d3d10gl {

bool UniformShadow::Wants(GLuint buffer, const uint8_t* bytes, size_t size) const {
    const Bytes* wanted = Wanted(buffer);
    return wanted != nullptr && wanted->size() == size && std::equal(wanted->begin(), wanted->end(), bytes);
}

void UniformShadow::Want(GLuint buffer, const uint8_t* bytes, size_t size) {
    wanted_[buffer].assign(bytes, bytes + size);
}

const UniformShadow::Bytes* UniformShadow::Wanted(GLuint buffer) const {
    auto found = wanted_.find(buffer);
    return found != wanted_.end() ? &found->second : nullptr;
}

bool UniformShadow::Holds(GLuint buffer, const Bytes& bytes) const {
    auto found = held_.find(buffer);
    return found != held_.end() && found->second == bytes;
}

// Nothing is marked held here, so a buffer is reported again until MarkHeld is called. The
// callback must not add or erase wanted entries during the walk.
void UniformShadow::ForEachUnsent(const std::function<void(GLuint, const Bytes&)>& send) const {
    for (const auto& [buffer, wanted] : wanted_)
        if (!Holds(buffer, wanted)) send(buffer, wanted);
}

void UniformShadow::Forget(GLuint buffer) {
    wanted_.erase(buffer);
    held_.erase(buffer);
}

void UniformShadow::Clear() {
    wanted_.clear();
    held_.clear();
}

}  // namespace d3d10gl
