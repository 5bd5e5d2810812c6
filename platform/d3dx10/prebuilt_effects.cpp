/*
 * Packs compiled effects into one byte string and finds one again by its exact source text and
 * flags. The layout is the magic, an entry count, then for each entry the flags, the counted text
 * and the counted compiled bytes, with all numbers in 32 bits. The search walks the entries in
 * order through a bounds-checked reader, so the writing and the reading side must change together.
 */
#include "d3dx10/prebuilt_effects.h"

#include <cstdint>
#include <cstring>

namespace d3dx10 {
namespace {

constexpr char kMagic[] = "SHOWFX-GLSLES 1\n";
// Leaves out the terminating zero, which is not written to the output.
constexpr size_t kMagicBytes = sizeof kMagic - 1;

// Low byte first whatever the machine's own order: 258 becomes 02 01 00 00.
void PutU32(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool U32(uint32_t* value) {
        // at_ never passes the end, so the subtraction cannot wrap below zero.
        if (bytes_.size() - at_ < 4) return false;
        *value = 0;
        // Through uint8_t first: a negative char would otherwise spread its sign over the higher
        // bytes.
        for (int i = 0; i < 4; ++i) *value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    // A counted run of bytes, not copied.
    bool Span(size_t* start, uint32_t* length) {
        if (!U32(length) || bytes_.size() - at_ < *length) return false;
        *start = at_;
        at_ += *length;
        return true;
    }
    bool Skip(size_t count) {
        if (bytes_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }

private:
    // A reference, so the string must outlive the reader.
    const std::string& bytes_;
    size_t at_ = 0;
};

}  // namespace

std::string EncodePrebuiltEffects(const std::vector<PrebuiltEffect>& entries) {
    std::string out(kMagic, kMagicBytes);
    PutU32(&out, static_cast<uint32_t>(entries.size()));
    for (const PrebuiltEffect& entry : entries) {
        PutU32(&out, entry.hlslFlags);
        PutU32(&out, static_cast<uint32_t>(entry.text.size()));
        out += entry.text;
        PutU32(&out, static_cast<uint32_t>(entry.compiled.size()));
        out += entry.compiled;
    }
    return out;
}

PrebuiltLookup FindPrebuiltEffect(const std::string& fileBytes, const std::string& text, unsigned hlslFlags,
                                  std::string* compiled) {
    compiled->clear();
    if (fileBytes.compare(0, kMagicBytes, kMagic, kMagicBytes) != 0) return PrebuiltLookup::Damaged;
    Reader reader(fileBytes);
    uint32_t count = 0;
    if (!reader.Skip(kMagicBytes) || !reader.U32(&count)) return PrebuiltLookup::Damaged;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t flags = 0, textLength = 0, compiledLength = 0;
        size_t textAt = 0, compiledAt = 0;
        if (!reader.U32(&flags) || !reader.Span(&textAt, &textLength) || !reader.Span(&compiledAt, &compiledLength))
            return PrebuiltLookup::Damaged;
        // Lengths are compared first, which keeps memcmp inside the entry's text; of equal entries
        // the first wins.
        if (flags == hlslFlags && textLength == text.size() &&
            std::memcmp(fileBytes.data() + textAt, text.data(), text.size()) == 0) {
            compiled->assign(fileBytes, compiledAt, compiledLength);
            return PrebuiltLookup::Found;
        }
    }
    return PrebuiltLookup::NotListed;
}

}  // namespace d3dx10
