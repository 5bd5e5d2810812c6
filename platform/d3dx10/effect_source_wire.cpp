/*
 * Packs a compile result, its messages and the success flag into a byte string and unpacks it
 * again. One set of Visit templates names the fields in order; Writer appends them to a string and
 * Reader fills them from one, so both directions share a single layout. There are no field tags:
 * the order of the io calls is the format, and bytes written under another order would be misread
 * or refused. Numbers take four bytes in the machine's own byte order.
 */
#include "d3dx10/effect_source_wire.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace d3dx10 {
namespace {

// A field added to one of these must be added to its Visit below as well.
#if defined(__GLIBCXX__) && __SIZEOF_POINTER__ == 8
static_assert(sizeof(FxMessage) == 40);
static_assert(sizeof(UniformMember) == 64);
static_assert(sizeof(UniformBlock) == 96);
static_assert(sizeof(SamplerPair) == 96);
static_assert(sizeof(VertexInput) == 80);
static_assert(sizeof(StageGlsl) == 104);
static_assert(sizeof(FxSamplerState) == 120);
static_assert(sizeof(EffectVariableInfo) == 120);
static_assert(sizeof(EffectBlockInfo) == 40);
// 32 bytes for the name, twice 104 for the two stages and 24 for the block list make 264.
static_assert(sizeof(EffectPassSource) == 264);
static_assert(sizeof(EffectTechniqueSource) == 56);
static_assert(sizeof(EffectSource) == 120);
#endif

constexpr uint32_t kMagic = 0x31584645;  // "EFX1"

// Each type's fields are listed once, in Visit; Writer and Reader walk them.
template <typename IO>
void Visit(IO& io, FxMessage& m);
template <typename IO>
void Visit(IO& io, UniformMember& m);
template <typename IO>
void Visit(IO& io, UniformBlock& b);
template <typename IO>
void Visit(IO& io, SamplerPair& p);
template <typename IO>
void Visit(IO& io, VertexInput& i);
template <typename IO>
void Visit(IO& io, StageGlsl& s);
template <typename IO>
void Visit(IO& io, FxSamplerState& s);
template <typename IO>
void Visit(IO& io, EffectPassSource& p);
template <typename IO>
void Visit(IO& io, EffectTechniqueSource& t);
template <typename IO>
void Visit(IO& io, EffectBlockInfo& b);
template <typename IO>
void Visit(IO& io, EffectVariableInfo& v);
template <typename IO>
void Visit(IO& io, EffectSource& e);

// Takes non-const references because Visit is shared with Reader, which writes through them.
class Writer {
public:
    void operator()(uint32_t& v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void operator()(int& v) {
        uint32_t u = static_cast<uint32_t>(v);
        (*this)(u);
    }
    void operator()(bool& v) {
        uint32_t u = v;
        (*this)(u);
    }
    // The bits are copied, not the value converted: 1.0f is stored as 0x3F800000, and fractions
    // survive.
    void operator()(float& v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        (*this)(bits);
    }
    // Length first, then the bytes without a terminator: "ab" takes 4 + 2 = 6 bytes, an empty
    // string 4.
    void operator()(std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        (*this)(n);
        out_ += s;
    }
    template <typename T>
    void operator()(std::vector<T>& items) {
        uint32_t n = static_cast<uint32_t>(items.size());
        (*this)(n);
        for (T& item : items) Item(item);
    }
    // The second argument is the highest enumerator, which only Reader needs; it is accepted here
    // so that Visit can make the same call for both.
    template <typename E>
    void Enum(E& e, E) {
        uint32_t u = static_cast<uint32_t>(e);
        (*this)(u);
    }
    std::string Take() { return std::move(out_); }

private:
    template <typename T>
    void Item(T& item) {
        if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
            Visit(*this, item);
        else
            (*this)(item);
    }
    std::string out_;
};

// Keeps pos_ at or below the input size, so in_.size() - pos_ is the number of unread bytes and
// cannot wrap. The input is referred to, not copied: the string has to outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == in_.size(); }
    void operator()(uint32_t& v) {
        // Zeroed first so that a failed read gives 0; used as a length or count, that asks for
        // nothing more.
        v = 0;
        if (in_.size() - pos_ < sizeof v) return Fail();
        std::memcpy(&v, in_.data() + pos_, sizeof v);
        pos_ += sizeof v;
    }
    void operator()(int& v) {
        uint32_t u;
        (*this)(u);
        v = static_cast<int>(u);
    }
    void operator()(bool& v) {
        uint32_t u;
        (*this)(u);
        v = u != 0;
    }
    void operator()(float& v) {
        uint32_t bits;
        (*this)(bits);
        std::memcpy(&v, &bits, sizeof v);
    }
    void operator()(std::string& s) {
        uint32_t n;
        (*this)(n);
        if (in_.size() - pos_ < n) return Fail();
        s.assign(in_, pos_, n);
        pos_ += n;
    }
    template <typename T>
    void operator()(std::vector<T>& items) {
        uint32_t n;
        (*this)(n);
        // Every item takes at least one byte: a count beyond the rest is damage.
        if (n > in_.size() - pos_) return Fail();
        items.resize(n);
        for (T& item : items) {
            if (!ok_) return;
            if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
                Visit(*this, item);
            else
                (*this)(item);
        }
    }
    template <typename E>
    void Enum(E& e, E last) {
        uint32_t u;
        (*this)(u);
        // A number above "last" is refused and leaves the enum as it was. When an enumerator is
        // added behind it, the Visit call has to name the new one, or reading it back fails here.
        if (u > static_cast<uint32_t>(last)) return Fail();
        e = static_cast<E>(u);
    }

private:
    void Fail() {
        ok_ = false;
        pos_ = in_.size();
    }
    const std::string& in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

template <typename IO>
void Visit(IO& io, FxMessage& m) {
    io(m.line);
    io(m.column);
    io(m.text);
}
template <typename IO>
void Visit(IO& io, UniformMember& m) {
    io(m.name);
    io(m.offset);
    io(m.size);
    io(m.isMatrix);
    io(m.rows);
    io(m.columns);
    io(m.rowStep);
    io(m.columnStep);
}
template <typename IO>
void Visit(IO& io, UniformBlock& b) {
    io(b.name);
    io(b.hlslName);
    io(b.size);
    io(b.members);
}
template <typename IO>
void Visit(IO& io, SamplerPair& p) {
    io(p.glslName);
    io(p.textureName);
    io(p.samplerName);
}
template <typename IO>
void Visit(IO& io, VertexInput& i) {
    io(i.glslName);
    io(i.semantic);
    io(i.semanticIndex);
    io(i.location);
    io(i.components);
}
template <typename IO>
void Visit(IO& io, StageGlsl& s) {
    io(s.glsl);
    io(s.blocks);
    io(s.samplers);
    io(s.inputs);
}
template <typename IO>
void Visit(IO& io, FxSamplerState& s) {
    io(s.name);
    io(s.minLinear);
    io(s.magLinear);
    io(s.mipLinear);
    io(s.anisotropic);
    io(s.comparison);
    io(s.comparisonFunc);
    for (TextureAddress* a : {&s.addressU, &s.addressV, &s.addressW}) io.Enum(*a, TextureAddress::MirrorOnce);
    io(s.mipLodBias);
    io(s.maxAnisotropy);
    for (float& c : s.borderColor) io(c);
    io(s.minLod);
    io(s.maxLod);
}
template <typename IO>
void Visit(IO& io, EffectPassSource& p) {
    io(p.name);
    Visit(io, p.vertex);
    Visit(io, p.pixel);
    io(p.blocks);
}
template <typename IO>
void Visit(IO& io, EffectTechniqueSource& t) {
    io(t.name);
    io(t.passes);
}
template <typename IO>
void Visit(IO& io, EffectBlockInfo& b) {
    io(b.hlslName);
    io(b.size);
}
template <typename IO>
void Visit(IO& io, EffectVariableInfo& v) {
    io.Enum(v.kind, EffectVariableInfo::Texture);
    io(v.name);
    io(v.block);
    Visit(io, v.member);
    io(v.textureSlot);
}
template <typename IO>
void Visit(IO& io, EffectSource& e) {
    io(e.techniques);
    io(e.blocks);
    io(e.variables);
    io(e.textures);
    io(e.samplers);
}

}  // namespace

std::string EncodeCompiledEffect(bool ok, const EffectSource& source, const std::vector<FxMessage>& messages) {
    // The writer only reads what it visits.
    Writer w;
    uint32_t magic = kMagic;
    w(magic);
    w(ok);
    w(const_cast<std::vector<FxMessage>&>(messages));
    Visit(w, const_cast<EffectSource&>(source));
    return w.Take();
}

// True means that the bytes were well formed, not that the compile succeeded: that is in *ok,
// which counts only after a true return. Bytes left over are damage just like missing ones. On
// false, source and messages come back empty.
bool DecodeCompiledEffect(const std::string& bytes, bool* ok, EffectSource* source, std::vector<FxMessage>* messages) {
    Reader r(bytes);
    *source = EffectSource{};
    messages->clear();
    uint32_t magic = 0;
    // An input shorter than four bytes reads as 0 here and fails the comparison.
    r(magic);
    if (magic != kMagic) return false;
    r(*ok);
    r(*messages);
    Visit(r, *source);
    if (r.ok() && r.AtEnd()) return true;
    *source = EffectSource{};
    messages->clear();
    return false;
}

}  // namespace d3dx10
