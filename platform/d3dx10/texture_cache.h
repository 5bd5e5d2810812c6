// Images loaded by D3DX10CreateShaderResourceViewFromFileW. The show loads
// "w8.jpg" for each of its 100 field cubes: each distinct file is read,
// decoded, filtered into a mip chain and uploaded once.
//
// A file is known first by its identity (device, inode, size, modification
// time), before any byte of it is read; a file not known by identity is read
// and then known by its content, so that a copy under another name, or the
// same bytes written again, share its chain and texture too. A file that cannot be decoded is remembered by identity as
// such.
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
#include <string>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3dx10/jpeg_image.h"
#include "files/data_file.h"

namespace d3dx10 {

using MipChain = std::vector<RgbaImage>;
using platform::FileIdentity;

class TextureCache {
public:
    explicit TextureCache(size_t chainBudgetBytes) : budget_(chainBudgetBytes) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cache D3DX10CreateShaderResourceViewFromFileW uses.
    static TextureCache& Shared();

    // A texture of the file with this identity made on `device` that is still
    // alive, with a reference for the caller; null when there is none.
    ID3D10Texture2D* FindTexture(ID3D10Device* device, const FileIdentity& file);

    // The decoded chain of the file with this identity, if it is still kept.
    std::shared_ptr<const MipChain> KnownChain(const FileIdentity& file);
    // Whether the file with this identity failed to decode, and why.
    bool KnownFailure(const FileIdentity& file, JpegStatus* status, std::string* why);

    // A live texture on `device` of the same bytes as the file `id`, which is
    // known by them from now on; null when there is none.
    ID3D10Texture2D* FindTextureByContent(ID3D10Device* device, const FileIdentity& id,
                                          const std::vector<uint8_t>& file);

    // The mip chain of these bytes, the content of the file `id`, decoded
    // unless the same bytes were decoded before. A failure is remembered for `id`.
    JpegStatus Chain(const FileIdentity& id, const std::vector<uint8_t>& file, std::shared_ptr<const MipChain>* chain,
                     std::string* error);

    // `texture` (one of this layer's) now holds the file `id` on `device`;
    // other textures are not remembered, since nothing tells when they go.
    void RememberTexture(ID3D10Device* device, const FileIdentity& id, ID3D10Texture2D* texture);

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
        std::vector<FileIdentity> identities;   // the files known to hold these bytes
        std::shared_ptr<const MipChain> chain;  // null once dropped for the budget
        uint64_t decodedAt = 0;                 // age, for the budget
        std::vector<LiveTexture> textures;
    };
    struct Failure {
        FileIdentity id;
        JpegStatus status;
        std::string why;
    };

    Entry* FindById(const FileIdentity& id);
    ID3D10Texture2D* LiveTextureOf(const Entry& entry, ID3D10Device* device);
    Entry* FindByContent(const std::vector<uint8_t>& file);
    void KeepWithinBudget(const Entry* keep);
    void DropDeadEntries();

    mutable std::mutex mutex_;
    size_t budget_;
    size_t chainBytes_ = 0;
    uint64_t decodes_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Failure> failures_;
};

}  // namespace d3dx10
