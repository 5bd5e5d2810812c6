/*
 * Turns effect text into GLSL for each pass, plus the tables of blocks, variables and textures
 * that the passes share. CompileEffectSource resets the outputs and runs one SourceCompiler, which
 * has the text parsed, compiles both shaders of a pass through SPIR-V and merges their reflection
 * into the result. Indices handed out on the way are positions in the result's vectors. Shader
 * errors are collected across passes instead of ending the run, so a failed run can leave the
 * result partly filled.
 */
#include "d3dx10/effect_source.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "d3d10/d3d10effect.h"
#include "d3dx10/fx_parser.h"
#include "d3dx10/hlsl_compiler.h"
#include "d3dx10/hlsl_reachable.h"

namespace d3dx10 {
namespace {

class SourceCompiler {
public:
    SourceCompiler(unsigned hlslFlags, GlslTarget target, EffectSource* out, std::vector<FxMessage>* errors)
        : rowMajor_((hlslFlags & D3D10_SHADER_PACK_MATRIX_ROW_MAJOR) != 0),
          target_(target),
          out_(out),
          errors_(errors) {}

    bool Run(const std::string& text) {
        FxParseResult parsed = ParseFx(text);
        if (!parsed.ok) {
            *errors_ = parsed.errors;
            return false;
        }
        // The parser has overwritten effect syntax with spaces without moving other characters, so
        // the line and column of a shader message still fit the text the user wrote.
        source_ = std::move(parsed.shaderSource);
        out_->samplers = std::move(parsed.samplers);
        bool ok = true;
        for (const auto& technique : parsed.techniques) {
            EffectTechniqueSource t;
            t.name = technique.name;
            for (const auto& pass : technique.passes) {
                EffectPassSource p;
                p.name = pass.name;
                // Both stages are compiled before either result is tested, so a pass with two
                // broken shaders reports both. The first pointer survives the second call because
                // std::map does not move its elements on insertion.
                const StageGlsl* vs = Stage(ShaderStage::Vertex, pass.vertexShader);
                const StageGlsl* ps = Stage(ShaderStage::Pixel, pass.pixelShader);
                if (!vs || !ps) {
                    ok = false;
                    continue;
                }
                p.vertex = *vs;
                p.pixel = *ps;
                if (!Reflect(&p, pass)) ok = false;
                t.passes.push_back(std::move(p));
            }
            out_->techniques.push_back(std::move(t));
        }
        // An empty cache means that no pass asked for a shader, so the HLSL has not been compiled
        // yet.
        if (stages_.empty()) CheckWithoutEntryPoint();
        return ok && errors_->empty();
    }

private:
    // Drops a message already listed with the same place and text, as can happen when two entry
    // points share a broken function.
    void AddError(FxMessage message) {
        for (const auto& e : *errors_)
            if (e.line == message.line && e.column == message.column && e.text == message.text) return;
        errors_->push_back(std::move(message));
    }

    // A file without passes still has to be valid HLSL: glslang parses all of
    // it before it looks for the entry point.
    void CheckWithoutEntryPoint() {
        SpirvResult spirv = CompileHlslToSpirv(source_, ShaderStage::Vertex, "_fx_no_entry_point", rowMajor_);
        // The made-up entry point is bound to be missing. That complaint has no line and is
        // dropped here; syntax errors have one.
        for (auto& m : spirv.messages)
            if (m.line > 0) AddError(std::move(m));
    }

    // Each entry point is compiled once, however many passes use it.
    const StageGlsl* Stage(ShaderStage stage, const FxShaderBinding& binding) {
        const auto key = std::make_pair(stage, binding.entryPoint);
        auto found = stages_.find(key);
        if (found != stages_.end()) return found->second.ok ? &found->second.glsl : nullptr;
        // The entry goes in with ok false before compiling, so a failed shader is remembered too:
        // the next pass that uses it gets null at once, without a second compile.
        Compiled& compiled = stages_[key];
        SpirvResult spirv =
            CompileHlslToSpirv(entryTexts_.For(source_, binding.entryPoint), stage, binding.entryPoint, rowMajor_);
        if (!spirv.ok) {
            for (auto& m : spirv.messages) {
                // Messages without a place (a missing entry point) point at the pass.
                if (m.line == 0) {
                    m.line = binding.line;
                    m.column = binding.column;
                }
                AddError(std::move(m));
            }
            return nullptr;
        }
        std::string error;
        if (!TranslateSpirvToGlsl(spirv.spirv, stage, &compiled.glsl, &error, target_)) {
            AddError({binding.line, binding.column, error});
            return nullptr;
        }
        compiled.ok = true;
        return &compiled.glsl;
    }

    // Returns the effect-wide index of a constant buffer, matched by HLSL name. The first sighting
    // adds the block and one variable per member; later ones add nothing, so a buffer used by four
    // shaders lists its members once. With one block known, a new name gets index 1 and its
    // members carry block 1.
    uint32_t BlockIndex(const UniformBlock& block, const FxShaderBinding& at, bool* ok) {
        for (uint32_t i = 0; i < out_->blocks.size(); ++i) {
            if (out_->blocks[i].hlslName != block.hlslName) continue;
            if (out_->blocks[i].size != block.size) {
                AddError({at.line, at.column, "constant buffer '" + block.hlslName + "' differs between shaders"});
                *ok = false;
            }
            return i;
        }
        out_->blocks.push_back({block.hlslName, block.size});
        const uint32_t index = static_cast<uint32_t>(out_->blocks.size() - 1);
        for (const auto& member : block.members) {
            EffectVariableInfo v;
            v.kind = member.isMatrix ? EffectVariableInfo::Matrix : EffectVariableInfo::Numeric;
            v.name = member.name;
            v.block = index;
            v.member = member;
            out_->variables.push_back(std::move(v));
        }
        return index;
    }

    bool Reflect(EffectPassSource* pass, const FxPass& fx) {
        bool ok = true;
        for (const StageGlsl* stage : {&pass->vertex, &pass->pixel}) {
            const FxShaderBinding& at = stage == &pass->vertex ? fx.vertexShader : fx.pixelShader;
            for (const auto& block : stage->blocks) {
                const uint32_t index = BlockIndex(block, at, &ok);
                if (std::find(pass->blocks.begin(), pass->blocks.end(), index) == pass->blocks.end())
                    pass->blocks.push_back(index);
            }
            for (const auto& pair : stage->samplers) {
                if (std::find(out_->textures.begin(), out_->textures.end(), pair.textureName) != out_->textures.end())
                    continue;
                // A texture's slot is its position in this list, shared by all passes: with two
                // textures listed, a new name gets slot 2, and later shaders that name it again
                // add no second variable.
                out_->textures.push_back(pair.textureName);
                EffectVariableInfo v;
                v.kind = EffectVariableInfo::Texture;
                v.name = pair.textureName;
                v.textureSlot = static_cast<uint32_t>(out_->textures.size() - 1);
                out_->variables.push_back(std::move(v));
            }
        }
        return ok;
    }

    struct Compiled {
        bool ok = false;
        StageGlsl glsl;
    };
    bool rowMajor_;
    GlslTarget target_;
    EffectSource* out_;
    std::vector<FxMessage>* errors_;
    std::string source_;
    HlslEntryTexts entryTexts_;
    std::map<std::pair<ShaderStage, std::string>, Compiled> stages_;
};

}  // namespace

bool CompileEffectSource(const std::string& text, unsigned hlslFlags, EffectSource* out, std::vector<FxMessage>* errors,
                         GlslTarget target) {
    *out = EffectSource{};
    errors->clear();
    try {
        return SourceCompiler(hlslFlags, target, out, errors).Run(text);
    } catch (...) {
        errors->push_back({0, 0, "effect compiler failure"});
        return false;
    }
}

}  // namespace d3dx10
