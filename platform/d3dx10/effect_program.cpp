#include "d3dx10/effect_program.h"

#include "d3d10/gl_calls.h"

#include <algorithm>

#include "d3d10/input_signature.h"

namespace d3dx10 {
namespace {

// The effect layer's own GL work happens at creation, outside any frame: it is
// checked like the device's calls but counted apart, in `calls`, which only
// this function writes and nothing reads.
void CheckGl(const char* what) {
    static d3d10gl::GlCounters calls;
    d3d10gl::AfterGlCall(&calls, what);
}

GLenum AddressMode(TextureAddress address) {
    switch (address) {
        case TextureAddress::Wrap: return GL_REPEAT;
        case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border: return GL_CLAMP_TO_BORDER;
        case TextureAddress::MirrorOnce:
            return epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge")
                       ? GL_MIRROR_CLAMP_TO_EDGE
                       : GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

GLenum CompareFunc(const std::string& name) {
    if (name == "LESS") return GL_LESS;
    if (name == "EQUAL") return GL_EQUAL;
    if (name == "LESS_EQUAL") return GL_LEQUAL;
    if (name == "GREATER") return GL_GREATER;
    if (name == "NOT_EQUAL") return GL_NOTEQUAL;
    if (name == "GREATER_EQUAL") return GL_GEQUAL;
    if (name == "ALWAYS") return GL_ALWAYS;
    return GL_NEVER;
}

GLuint MakeSampler(const FxSamplerState& s) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    const GLenum minFilter = s.minLinear ? (s.mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                         : (s.mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s.magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(s.addressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(s.addressV)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(AddressMode(s.addressW)));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, s.mipLodBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, std::max(s.minLod, -1000.0f));
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, std::min(s.maxLod, 1000.0f));
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, s.borderColor);
    if (s.comparison) {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(CompareFunc(s.comparisonFunc)));
    }
    if (s.anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(s.maxAnisotropy));
    CheckGl("sampler object");
    return sampler;
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    for (char& ch : log)
        if (ch == '\n') ch = ' ';
    return log;
}

// Sampler pairs of both stages, each once, in unit order.
std::vector<SamplerPair> PassSamplers(const EffectPassSource& pass) {
    std::vector<SamplerPair> pairs;
    for (const StageGlsl* stage : {&pass.vertex, &pass.pixel})
        for (const auto& pair : stage->samplers)
            if (std::none_of(pairs.begin(), pairs.end(), [&](const SamplerPair& p) { return p.glslName == pair.glslName; }))
                pairs.push_back(pair);
    return pairs;
}

}  // namespace

std::shared_ptr<SharedEffect> SharedEffect::Build(d3d10gl::GlDevice* gl, EffectSource source,
                                                  std::vector<FxMessage>* errors) {
    std::shared_ptr<SharedEffect> effect(new SharedEffect());
    effect->gl_ = gl;
    effect->source_ = std::move(source);
    if (gl) gl->MakeCurrent();
    if (!effect->Link(errors)) return nullptr;
    return effect;
}

uint32_t SharedEffect::SamplerFor(const std::string& name) {
    if (!gl_) return 0;
    for (const auto& [known, sampler] : samplers_)
        if (known == name) return sampler;
    FxSamplerState state;  // Direct3D's default for a sampler declared without a block
    for (const auto& s : source_.samplers)
        if (s.name == name) state = s;
    const GLuint sampler = MakeSampler(state);
    samplers_.emplace_back(name, sampler);
    return sampler;
}

bool SharedEffect::Link(std::vector<FxMessage>* errors) {
    for (const auto& technique : source_.techniques) {
        TechniqueProgram t;
        t.name = technique.name;
        for (const auto& pass : technique.passes) {
            PassProgram p;
            p.name = pass.name;
            p.blocks = pass.blocks;
            const std::vector<SamplerPair> pairs = PassSamplers(pass);
            for (uint32_t unit = 0; unit < pairs.size(); ++unit) {
                const auto slot = std::find(source_.textures.begin(), source_.textures.end(), pairs[unit].textureName);
                p.units.push_back({unit, static_cast<uint32_t>(slot - source_.textures.begin()),
                                   SamplerFor(pairs[unit].samplerName)});
            }
            std::vector<d3d10gl::InputSignatureElement> inputs;
            for (const auto& input : pass.vertex.inputs)
                inputs.push_back({input.semantic, input.semanticIndex, input.location, input.components});

            if (gl_) {
                const GLuint program = glCreateProgram();
                p.binding.program = program;
                bool compiled = true;
                for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, &pass.vertex.glsl},
                                                 std::pair{GL_FRAGMENT_SHADER, &pass.pixel.glsl}}) {
                    const GLuint shader = glCreateShader(type);
                    shaders_.push_back(shader);
                    const char* src = text->c_str();
                    glShaderSource(shader, 1, &src, nullptr);
                    glCompileShader(shader);
                    GLint ok = GL_FALSE;
                    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
                    if (!ok) {
                        errors->push_back({0, 0, "GLSL compile failed in pass '" + pass.name + "': " + InfoLog(shader, false)});
                        compiled = false;
                    }
                    glAttachShader(program, shader);
                }
                CheckGl("shader compile");
                t.passes.push_back(p);  // owned from here on, even if linking fails
                if (!compiled) {
                    techniques_.push_back(std::move(t));
                    return false;
                }
                glLinkProgram(program);
                GLint linked = GL_FALSE;
                glGetProgramiv(program, GL_LINK_STATUS, &linked);
                if (!linked) {
                    errors->push_back({0, 0, "GLSL link failed in pass '" + pass.name + "': " + InfoLog(program, true)});
                    techniques_.push_back(std::move(t));
                    return false;
                }
                PassProgram& linkedPass = t.passes.back();
                for (const StageGlsl* stage : {&pass.vertex, &pass.pixel})
                    for (const auto& block : stage->blocks) {
                        const GLuint index = glGetUniformBlockIndex(program, block.name.c_str());
                        const auto at = std::find_if(source_.blocks.begin(), source_.blocks.end(),
                                                     [&](const EffectBlockInfo& b) { return b.hlslName == block.hlslName; });
                        if (index != GL_INVALID_INDEX)
                            glUniformBlockBinding(program, index, static_cast<GLuint>(at - source_.blocks.begin()));
                    }
                // 330 has no glProgramUniform: the units are set through the
                // program, and the device is told GL changed under it (the
                // program it had current may be one deleted since).
                glUseProgram(program);
                for (uint32_t unit = 0; unit < pairs.size(); ++unit)
                    glUniform1i(glGetUniformLocation(program, pairs[unit].glslName.c_str()), static_cast<GLint>(unit));
                CheckGl("program link and bindings");
                gl_->ForgetGlState();
                linkedPass.binding.alphaToCoverageLocation = glGetUniformLocation(program, kAlphaToCoverageUniform);
                for (size_t i = 0; i < inputs.size(); ++i) {
                    const GLint location = glGetAttribLocation(program, pass.vertex.inputs[i].glslName.c_str());
                    if (location >= 0) inputs[i].location = static_cast<uint32_t>(location);
                }
                linkedPass.inputSignature = d3d10gl::EncodeInputSignature(inputs);
            } else {
                p.inputSignature = d3d10gl::EncodeInputSignature(inputs);
                t.passes.push_back(std::move(p));
            }
        }
        techniques_.push_back(std::move(t));
    }
    return true;
}

SharedEffect::~SharedEffect() {
    if (!gl_) return;
    gl_->MakeCurrent();
    // As for buffers: no binding or cached GL state may keep our names.
    gl_->SetProgram(nullptr);
    for (const auto& t : techniques_)
        for (const auto& p : t.passes) {
            for (const auto& unit : p.units) gl_->SetTexture(unit.unit, nullptr, 0);
            if (p.binding.program) glDeleteProgram(p.binding.program);
        }
    for (GLuint shader : shaders_) glDeleteShader(shader);
    for (const auto& [name, sampler] : samplers_) glDeleteSamplers(1, &sampler);
    CheckGl("effect program deletion");
    gl_->ForgetGlState();
}

}  // namespace d3dx10
