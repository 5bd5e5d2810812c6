#include "d3dx10/texture_cache.h"

#include <algorithm>

#include "d3d10/gl_bridge.h"
#include "d3dx10/mip_chain.h"

namespace d3dx10 {
namespace {

size_t BytesOf(const MipChain& chain) {
    size_t bytes = 0;
    for (const RgbaImage& level : chain) bytes += level.pixels.size();
    return bytes;
}

}  // namespace

TextureCache& TextureCache::Shared() {
    // The show's eight images take 6 MB decoded; the rest is room for others' files.
    static TextureCache cache(64u << 20);
    return cache;
}

// Few entries, and files of equal size are rare: comparing the bytes costs less
// than hashing them.
TextureCache::Entry* TextureCache::Find(const std::vector<uint8_t>& file) {
    for (auto& entry : entries_)
        if (entry->file == file) return entry.get();
    return nullptr;
}

TextureCache::Entry& TextureCache::FindOrAdd(const std::vector<uint8_t>& file) {
    if (Entry* found = Find(file)) return *found;
    auto entry = std::make_unique<Entry>();
    entry->file = file;
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

ID3D10Texture2D* TextureCache::FindTexture(ID3D10Device* device, const std::vector<uint8_t>& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* entry = Find(file);
    if (entry == nullptr) return nullptr;
    for (const LiveTexture& live : entry->textures) {
        if (live.device != device || live.alive.expired()) continue;
        if (!d3d10gl::TextureBelongsTo(live.texture, device)) continue;
        live.texture->AddRef();
        return live.texture;
    }
    return nullptr;
}

JpegStatus TextureCache::Chain(const std::vector<uint8_t>& file, std::shared_ptr<const MipChain>* chain,
                               std::string* error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = Find(file);
        if (entry != nullptr && entry->chain) {
            *chain = entry->chain;
            return JpegStatus::Ok;
        }
    }
    // Decoded outside the lock: another thread's load of other bytes need not wait.
    RgbaImage image;
    const JpegStatus status = DecodeJpeg(file.data(), file.size(), &image, error);
    if (status != JpegStatus::Ok) return status;
    auto made = std::make_shared<const MipChain>(BuildMipChain(std::move(image)));

    std::lock_guard<std::mutex> lock(mutex_);
    Entry& entry = FindOrAdd(file);
    if (!entry.chain) {
        entry.chain = made;
        entry.decodedAt = ++decodes_;
        chainBytes_ += BytesOf(*made);
        KeepWithinBudget(&entry);
    }
    *chain = entry.chain;
    return JpegStatus::Ok;
}

void TextureCache::RememberTexture(ID3D10Device* device, const std::vector<uint8_t>& file,
                                   ID3D10Texture2D* texture) {
    std::weak_ptr<const void> alive = d3d10gl::TextureLiveness(texture);
    if (alive.expired()) return;  // not a texture of this layer
    std::lock_guard<std::mutex> lock(mutex_);
    DropDeadEntries();
    Entry& entry = FindOrAdd(file);
    entry.textures.push_back({device, texture, std::move(alive)});
}

void TextureCache::KeepWithinBudget(const Entry* keep) {
    while (chainBytes_ > budget_) {
        Entry* oldest = nullptr;
        for (auto& entry : entries_)
            if (entry.get() != keep && entry->chain && (!oldest || entry->decodedAt < oldest->decodedAt))
                oldest = entry.get();
        if (oldest == nullptr) break;  // the one just decoded stays, however large
        chainBytes_ -= BytesOf(*oldest->chain);
        oldest->chain.reset();
    }
    DropDeadEntries();
}

void TextureCache::DropDeadEntries() {
    for (auto& entry : entries_) {
        auto& live = entry->textures;
        live.erase(std::remove_if(live.begin(), live.end(), [](const LiveTexture& t) { return t.alive.expired(); }),
                   live.end());
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return !e->chain && e->textures.empty(); }),
                   entries_.end());
}

uint64_t TextureCache::Decodes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_;
}

size_t TextureCache::ChainBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return chainBytes_;
}

}  // namespace d3dx10
