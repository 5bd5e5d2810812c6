/*
 * Writes a shader's vertex inputs as a block of bytes and reads them back when an input layout is
 * made. The block is a four-byte mark, a count, then for each element four 32-bit numbers and the
 * semantic's characters. Encoder and decoder must change together, since field order is the only
 * structure there is. One "POSITION" element takes 4 + 4 + 16 + 8 = 32 bytes.
 */
#include "d3d10/input_signature.h"

#include <cstring>

namespace d3d10gl {

namespace {

constexpr char kMagic[4] = {'I', 'S', 'G', '1'};

// Lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads forward through memory it does not own. pos_ never passes size_, so size_ - pos_ cannot
// wrap below zero; a read that does not fit fails without moving.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool U32(uint32_t* value) {
        if (size_ - pos_ < 4) return false;
        *value = 0;
        for (int i = 0; i < 4; ++i) *value |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Bytes(size_t count, std::string* out) {
        if (size_ - pos_ < count) return false;
        out->assign(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return true;
    }
    size_t Left() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeInputSignature(const std::vector<InputSignatureElement>& elements) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutU32(&out, static_cast<uint32_t>(elements.size()));
    for (const auto& element : elements) {
        PutU32(&out, element.semanticIndex);
        PutU32(&out, element.location);
        PutU32(&out, element.components);
        PutU32(&out, static_cast<uint32_t>(element.semantic.size()));
        for (char c : element.semantic) {
            unsigned char u = static_cast<unsigned char>(c);
            // ASCII letters are stored in upper case, so "Position" and "POSITION" encode to the
            // same bytes.
            out.push_back(static_cast<uint8_t>(u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u));
        }
    }
    return out;
}

bool DecodeInputSignature(const void* data, size_t size, std::vector<InputSignatureElement>* elements) {
    elements->clear();
    if (data == nullptr || size < 8 || std::memcmp(data, kMagic, 4) != 0) return false;
    Reader reader(static_cast<const uint8_t*>(data) + 4, size - 4);
    uint32_t count = 0;
    if (!reader.U32(&count)) return false;
    // Each element takes at least 16 bytes: a count past that is a lie.
    if (count > reader.Left() / 16) return false;
    // Decoded aside and moved out only on success: a failure at any element leaves the caller's
    // list empty.
    std::vector<InputSignatureElement> decoded(count);
    for (auto& element : decoded) {
        uint32_t nameLength = 0;
        if (!reader.U32(&element.semanticIndex) || !reader.U32(&element.location) || !reader.U32(&element.components) ||
            !reader.U32(&nameLength))
            return false;
        if (element.components < 1 || element.components > 4 || nameLength == 0) return false;
        if (!reader.Bytes(nameLength, &element.semantic)) return false;
    }
    // Leftover bytes mean the size or the count is wrong, so the whole block is refused.
    if (reader.Left() != 0) return false;
    *elements = std::move(decoded);
    return true;
}

}  // namespace d3d10gl
