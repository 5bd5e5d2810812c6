/*
 * Finds or makes the decoded mip chain and the live texture of a file, matching by identity or by
 * bytes. Chain creates an entry, RememberTexture attaches a texture to it, and the Find methods
 * hand that texture out again with a new reference. One mutex guards the entries, failures and
 * counters; the private helpers expect it to be held already and must not lock it again.
 */
#include "d3dx10/texture_cache.h"

#include <algorithm>

#include "d3d10/gl_bridge.h"
#include "d3dx10/mip_chain.h"

namespace d3dx10 {
namespace {

// Added when a chain is stored and subtracted when it is dropped; chains are const in between, so
// both sums agree and chainBytes_ stays exact.
size_t BytesOf(const MipChain& chain) {
    size_t bytes = 0;
    for (const RgbaImage& level : chain) bytes += level.pixels.size();
    return bytes;
}

void AddIdentity(std::vector<FileIdentity>* ids, const FileIdentity& id) {
    if (std::find(ids->begin(), ids->end(), id) == ids->end()) ids->push_back(id);
}

}  // namespace

TextureCache& TextureCache::Shared() {
    // The show's eight images take 6 MB decoded; the rest is room for others' files.
    static TextureCache cache(64u << 20);
    return cache;
}

// The pointer survives growth of entries_, which holds unique_ptrs, but not DropDeadEntries, so it
// is for use under the same lock only.
TextureCache::Entry* TextureCache::FindById(const FileIdentity& id) {
    for (auto& entry : entries_)
        if (std::find(entry->identities.begin(), entry->identities.end(), id) != entry->identities.end())
            return entry.get();
    return nullptr;
}

// Few entries, and files of equal size are rare: comparing the bytes costs less
// than hashing them.
TextureCache::Entry* TextureCache::FindByContent(const std::vector<uint8_t>& file) {
    for (auto& entry : entries_)
        if (entry->file == file) return entry.get();
    return nullptr;
}

ID3D10Texture2D* TextureCache::FindTexture(ID3D10Device* device, const FileIdentity& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* entry = FindById(file);
    return entry ? LiveTextureOf(*entry, device) : nullptr;
}

ID3D10Texture2D* TextureCache::FindTextureByContent(ID3D10Device* device, const FileIdentity& id,
                                                    const std::vector<uint8_t>& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* entry = FindByContent(file);
    if (entry == nullptr) return nullptr;
    // Done even if no texture is alive, so that the next lookup by this identity finds the entry
    // without reading the file.
    AddIdentity(&entry->identities, id);
    return LiveTextureOf(*entry, device);
}

ID3D10Texture2D* TextureCache::LiveTextureOf(const Entry& entry, ID3D10Device* device) {
    for (const LiveTexture& live : entry.textures) {
        // The raw texture pointer may dangle once `alive` has expired, so this check must come
        // before anything touches the texture.
        if (live.device != device || live.alive.expired()) continue;
        if (!d3d10gl::TextureBelongsTo(live.texture, device)) continue;
        live.texture->AddRef();
        return live.texture;
    }
    return nullptr;
}

std::shared_ptr<const MipChain> TextureCache::KnownChain(const FileIdentity& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* entry = FindById(file);
    // The caller shares ownership, so its chain stays valid if the budget drops it here. Null
    // means either an unknown file or a dropped chain.
    return entry ? entry->chain : nullptr;
}

bool TextureCache::KnownFailure(const FileIdentity& file, JpegStatus* status, std::string* why) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Failure& failure : failures_) {
        if (!(failure.id == file)) continue;
        *status = failure.status;
        *why = failure.why;
        return true;
    }
    return false;
}

JpegStatus TextureCache::Chain(const FileIdentity& id, const std::vector<uint8_t>& file,
                               std::shared_ptr<const MipChain>* chain, std::string* error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = FindByContent(file);
        // An entry whose chain was dropped falls through: the bytes are decoded again and the same
        // entry, with its textures, gets the new chain.
        if (entry != nullptr && entry->chain) {
            AddIdentity(&entry->identities, id);
            *chain = entry->chain;
            return JpegStatus::Ok;
        }
    }
    // Decoded outside the lock: another thread's load of other bytes need not wait.
    RgbaImage image;
    const JpegStatus status = DecodeJpeg(file.data(), file.size(), &image, error);
    if (status != JpegStatus::Ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_.push_back({id, status, *error});
        return status;
    }
    auto made = std::make_shared<const MipChain>(BuildMipChain(std::move(image)));

    std::lock_guard<std::mutex> lock(mutex_);
    // Looked up again because another thread may have stored the same bytes during the decode; its
    // chain then wins and `made` is discarded.
    Entry* entry = FindByContent(file);
    if (entry == nullptr) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->file = file;
    }
    AddIdentity(&entry->identities, id);
    if (!entry->chain) {
        entry->chain = made;
        // The running count doubles as a timestamp: a smaller value means an older chain.
        entry->decodedAt = ++decodes_;
        chainBytes_ += BytesOf(*made);
        KeepWithinBudget(entry);
    }
    *chain = entry->chain;
    return JpegStatus::Ok;
}

void TextureCache::RememberTexture(ID3D10Device* device, const FileIdentity& id, ID3D10Texture2D* texture) {
    std::weak_ptr<const void> alive = d3d10gl::TextureLiveness(texture);
    if (alive.expired()) return;  // not a texture of this layer
    std::lock_guard<std::mutex> lock(mutex_);
    // Must run before FindById, since it can delete the entry that pointer would refer to.
    DropDeadEntries();
    Entry* entry = FindById(id);
    if (entry == nullptr) return;  // its chain went for the budget: the next load reads the file again
    entry->textures.push_back({device, texture, std::move(alive)});
}

void TextureCache::KeepWithinBudget(const Entry* keep) {
    // With a budget of 64 MB and three chains of 30 MB, 90 is over, the oldest goes, and 60 ends
    // the loop.
    while (chainBytes_ > budget_) {
        Entry* oldest = nullptr;
        for (auto& entry : entries_)
            if (entry.get() != keep && entry->chain && (!oldest || entry->decodedAt < oldest->decodedAt))
                oldest = entry.get();
        if (oldest == nullptr) break;  // the one just decoded stays, however large
        // Counted before the reset, which leaves nothing to measure.
        chainBytes_ -= BytesOf(*oldest->chain);
        oldest->chain.reset();
    }
    DropDeadEntries();
}

void TextureCache::DropDeadEntries() {
    // Expired textures go first, so an entry left with neither texture nor chain is removed in the
    // same pass, along with its file bytes and identities.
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
