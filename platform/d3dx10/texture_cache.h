// Images loaded by D3DX10CreateShaderResourceViewFromFileW, by file content:
// the same bytes are decoded, filtered into a mip chain and uploaded once.
// The show loads "w8.jpg" for each of its 100 field cubes.
//
// Two things are kept per content: the decoded chain (within a byte budget,
// oldest dropped first), and the live textures made from it on each device.
// A texture is only pointed at, never held: it goes when its last view goes,
// and the next load makes a new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3dx10/jpeg_image.h"

namespace d3dx10 {

using MipChain = std::vector<RgbaImage>;

class TextureCache {
public:
    explicit TextureCache(size_t chainBudgetBytes) : budget_(chainBudgetBytes) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cache D3DX10CreateShaderResourceViewFromFileW uses.
    static TextureCache& Shared();

    // A texture of exactly these file bytes made on `device` that is still alive,
    // with a reference for the caller; null when there is none.
    ID3D10Texture2D* FindTexture(ID3D10Device* device, const std::vector<uint8_t>& file);

    // The mip chain of these bytes, decoded on first sight. Failures are not kept.
    JpegStatus Chain(const std::vector<uint8_t>& file, std::shared_ptr<const MipChain>* chain, std::string* error);

    // `texture` (one of this layer's) now holds these bytes on `device`; other
    // textures are not remembered, since nothing tells when they go.
    void RememberTexture(ID3D10Device* device, const std::vector<uint8_t>& file, ID3D10Texture2D* texture);

    // Decodes done since the cache was made (tests and benchmarks).
    uint64_t Decodes() const;
    size_t ChainBytes() const;

private:
    struct LiveTexture {
        ID3D10Device* device;
        ID3D10Texture2D* texture;
        std::weak_ptr<const void> alive;
    };
    struct Entry {
        std::vector<uint8_t> file;
        std::shared_ptr<const MipChain> chain;  // null once dropped for the budget
        uint64_t decodedAt = 0;                 // age, for the budget
        std::vector<LiveTexture> textures;
    };

    Entry* Find(const std::vector<uint8_t>& file);
    Entry& FindOrAdd(const std::vector<uint8_t>& file);
    void KeepWithinBudget(const Entry* keep);
    void DropDeadEntries();

    mutable std::mutex mutex_;
    size_t budget_;
    size_t chainBytes_ = 0;
    uint64_t decodes_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace d3dx10
