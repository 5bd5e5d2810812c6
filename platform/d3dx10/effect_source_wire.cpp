#include "d3dx10/effect_source_wire.h"

#include <cstdint>
#include <cstring>

namespace d3dx10 {
namespace {

// A field added to one of these must be added to Put and Get below as well.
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
static_assert(sizeof(EffectPassSource) == 264);
static_assert(sizeof(EffectTechniqueSource) == 56);
static_assert(sizeof(EffectSource) == 120);
#endif

constexpr uint32_t kMagic = 0x31584645;  // "EFX1"

class Writer {
public:
    void U32(uint32_t v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        out_ += s;
    }
    template <typename T, typename F>
    void List(const std::vector<T>& items, F put) {
        U32(static_cast<uint32_t>(items.size()));
        for (const T& item : items) put(*this, item);
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == in_.size(); }
    uint32_t U32() {
        uint32_t v = 0;
        if (in_.size() - pos_ < sizeof v) return Fail();
        std::memcpy(&v, in_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string Str() {
        const uint32_t n = U32();
        if (in_.size() - pos_ < n) return Fail(), std::string();
        std::string s = in_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    template <typename T, typename F>
    void List(std::vector<T>* items, F get) {
        const uint32_t n = U32();
        // Every item takes at least one byte: a count beyond the rest is damage.
        if (n > in_.size() - pos_) return void(Fail());
        items->resize(n);
        for (T& item : *items) {
            if (!ok_) return;
            get(*this, item);
        }
    }

private:
    uint32_t Fail() {
        ok_ = false;
        pos_ = in_.size();
        return 0;
    }
    const std::string& in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// One function per type for both directions: W is Writer with const T, or Reader with T.
void Put(Writer& w, const FxMessage& m) {
    w.I32(m.line);
    w.I32(m.column);
    w.Str(m.text);
}
void Get(Reader& r, FxMessage& m) {
    m.line = r.I32();
    m.column = r.I32();
    m.text = r.Str();
}

void Put(Writer& w, const UniformMember& m) {
    w.Str(m.name);
    for (uint32_t v : {m.offset, m.size, uint32_t{m.isMatrix}, m.rows, m.columns, m.rowStep, m.columnStep}) w.U32(v);
}
void Get(Reader& r, UniformMember& m) {
    m.name = r.Str();
    m.offset = r.U32();
    m.size = r.U32();
    m.isMatrix = r.U32() != 0;
    m.rows = r.U32();
    m.columns = r.U32();
    m.rowStep = r.U32();
    m.columnStep = r.U32();
}

void Put(Writer& w, const UniformBlock& b) {
    w.Str(b.name);
    w.Str(b.hlslName);
    w.U32(b.size);
    w.List(b.members, [](Writer& w, const UniformMember& m) { Put(w, m); });
}
void Get(Reader& r, UniformBlock& b) {
    b.name = r.Str();
    b.hlslName = r.Str();
    b.size = r.U32();
    r.List(&b.members, [](Reader& r, UniformMember& m) { Get(r, m); });
}

void Put(Writer& w, const StageGlsl& s) {
    w.Str(s.glsl);
    w.List(s.blocks, [](Writer& w, const UniformBlock& b) { Put(w, b); });
    w.List(s.samplers, [](Writer& w, const SamplerPair& p) {
        w.Str(p.glslName);
        w.Str(p.textureName);
        w.Str(p.samplerName);
    });
    w.List(s.inputs, [](Writer& w, const VertexInput& i) {
        w.Str(i.glslName);
        w.Str(i.semantic);
        w.U32(i.semanticIndex);
        w.U32(i.location);
        w.U32(i.components);
    });
}
void Get(Reader& r, StageGlsl& s) {
    s.glsl = r.Str();
    r.List(&s.blocks, [](Reader& r, UniformBlock& b) { Get(r, b); });
    r.List(&s.samplers, [](Reader& r, SamplerPair& p) {
        p.glslName = r.Str();
        p.textureName = r.Str();
        p.samplerName = r.Str();
    });
    r.List(&s.inputs, [](Reader& r, VertexInput& i) {
        i.glslName = r.Str();
        i.semantic = r.Str();
        i.semanticIndex = r.U32();
        i.location = r.U32();
        i.components = r.U32();
    });
}

void Put(Writer& w, const FxSamplerState& s) {
    w.Str(s.name);
    for (bool b : {s.minLinear, s.magLinear, s.mipLinear, s.anisotropic, s.comparison}) w.U32(b);
    w.Str(s.comparisonFunc);
    for (TextureAddress a : {s.addressU, s.addressV, s.addressW}) w.U32(static_cast<uint32_t>(a));
    w.F32(s.mipLodBias);
    w.U32(s.maxAnisotropy);
    for (float c : s.borderColor) w.F32(c);
    w.F32(s.minLod);
    w.F32(s.maxLod);
}
void Get(Reader& r, FxSamplerState& s) {
    s.name = r.Str();
    for (bool* b : {&s.minLinear, &s.magLinear, &s.mipLinear, &s.anisotropic, &s.comparison}) *b = r.U32() != 0;
    s.comparisonFunc = r.Str();
    for (TextureAddress* a : {&s.addressU, &s.addressV, &s.addressW}) {
        const uint32_t v = r.U32();
        *a = v <= static_cast<uint32_t>(TextureAddress::MirrorOnce) ? static_cast<TextureAddress>(v)
                                                                     : TextureAddress::Clamp;
    }
    s.mipLodBias = r.F32();
    s.maxAnisotropy = r.U32();
    for (float& c : s.borderColor) c = r.F32();
    s.minLod = r.F32();
    s.maxLod = r.F32();
}

void Put(Writer& w, const EffectSource& e) {
    w.List(e.techniques, [](Writer& w, const EffectTechniqueSource& t) {
        w.Str(t.name);
        w.List(t.passes, [](Writer& w, const EffectPassSource& p) {
            w.Str(p.name);
            Put(w, p.vertex);
            Put(w, p.pixel);
            w.List(p.blocks, [](Writer& w, uint32_t b) { w.U32(b); });
        });
    });
    w.List(e.blocks, [](Writer& w, const EffectBlockInfo& b) {
        w.Str(b.hlslName);
        w.U32(b.size);
    });
    w.List(e.variables, [](Writer& w, const EffectVariableInfo& v) {
        w.U32(static_cast<uint32_t>(v.kind));
        w.Str(v.name);
        w.U32(v.block);
        Put(w, v.member);
        w.U32(v.textureSlot);
    });
    w.List(e.textures, [](Writer& w, const std::string& t) { w.Str(t); });
    w.List(e.samplers, [](Writer& w, const FxSamplerState& s) { Put(w, s); });
}
void Get(Reader& r, EffectSource& e) {
    r.List(&e.techniques, [](Reader& r, EffectTechniqueSource& t) {
        t.name = r.Str();
        r.List(&t.passes, [](Reader& r, EffectPassSource& p) {
            p.name = r.Str();
            Get(r, p.vertex);
            Get(r, p.pixel);
            r.List(&p.blocks, [](Reader& r, uint32_t& b) { b = r.U32(); });
        });
    });
    r.List(&e.blocks, [](Reader& r, EffectBlockInfo& b) {
        b.hlslName = r.Str();
        b.size = r.U32();
    });
    r.List(&e.variables, [](Reader& r, EffectVariableInfo& v) {
        const uint32_t kind = r.U32();
        v.kind = kind <= EffectVariableInfo::Texture ? static_cast<EffectVariableInfo::Kind>(kind)
                                                     : EffectVariableInfo::Numeric;
        v.name = r.Str();
        v.block = r.U32();
        Get(r, v.member);
        v.textureSlot = r.U32();
    });
    r.List(&e.textures, [](Reader& r, std::string& t) { t = r.Str(); });
    r.List(&e.samplers, [](Reader& r, FxSamplerState& s) { Get(r, s); });
}

}  // namespace

std::string EncodeCompiledEffect(bool ok, const EffectSource& source, const std::vector<FxMessage>& messages) {
    Writer w;
    w.U32(kMagic);
    w.U32(ok);
    w.List(messages, [](Writer& w, const FxMessage& m) { Put(w, m); });
    Put(w, source);
    return w.Take();
}

bool DecodeCompiledEffect(const std::string& bytes, bool* ok, EffectSource* source,
                          std::vector<FxMessage>* messages) {
    Reader r(bytes);
    *source = EffectSource{};
    messages->clear();
    if (r.U32() != kMagic) return false;
    *ok = r.U32() != 0;
    r.List(messages, [](Reader& r, FxMessage& m) { Get(r, m); });
    Get(r, *source);
    if (r.ok() && r.AtEnd()) return true;
    *source = EffectSource{};
    messages->clear();
    return false;
}

}  // namespace d3dx10
