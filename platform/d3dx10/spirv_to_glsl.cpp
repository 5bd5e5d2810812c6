/*
 * Turns one stage's SPIR-V into desktop GLSL 330 or GLSL ES 3.00 and collects what is needed to
 * feed it: texture and sampler pairs, uniform block layouts and vertex inputs.
 * TranslateSpirvToGlsl parses the module and sets options, then reflects and renames through the
 * helpers before it has the text written, because names set later would not reach the output. A
 * pixel shader's text is lastly wrapped in a new main with an alpha test. The SPIRV-Cross handles
 * belong to one context that ends with the call.
 */
#include "d3dx10/spirv_to_glsl.h"

#include <spirv_cross/spirv_cross_c.h>

#include <cctype>
#include <memory>

namespace d3dx10 {
namespace {

// Destroying the context also frees the compiler, lists and strings obtained from it, so nothing
// that leaves TranslateSpirvToGlsl may point into them.
struct ContextDeleter {
    void operator()(spvc_context_s* context) const { spvc_context_destroy(context); }
};

void CaptureError(void* user, const char* text) {
    auto* error = static_cast<std::string*>(user);
    // The first message stays, so a follow-up error cannot hide the cause.
    if (error->empty()) *error = text ? text : "SPIRV-Cross error";
}

// A GLSL-safe part of a name: SPIRV-Cross rewrites runs of '_' (reserved in
// GLSL), so none are made here.
std::string Identifier(const std::string& name) {
    // For example $Globals gives Globals, a[0].b gives a_0_b, and a name of nothing but
    // underscores gives x.
    std::string out;
    for (char ch : name) {
        const char c = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        if (c == '_' && (out.empty() || out.back() == '_')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "x" : out;
}

std::string NameOf(spvc_compiler compiler, SpvId id) {
    const char* name = spvc_compiler_get_name(compiler, id);
    return name ? name : "";
}

// Fills block with the names, offsets and sizes SPIRV-Cross reports and renames the block's type.
// Returns false at the first failed query, with block partly filled.
bool ReflectBlock(spvc_compiler compiler, const spvc_reflected_resource& resource, UniformBlock* block) {
    spvc_type type = spvc_compiler_get_type_handle(compiler, resource.base_type_id);
    // Read before the rename below, which would replace it.
    block->hlslName = NameOf(compiler, resource.base_type_id);
    if (block->hlslName.empty()) block->hlslName = resource.name ? resource.name : "";
    block->name = "_fx_block_" + Identifier(block->hlslName);
    spvc_compiler_set_name(compiler, resource.base_type_id, block->name.c_str());

    size_t size = 0;
    if (spvc_compiler_get_declared_struct_size(compiler, type, &size) != SPVC_SUCCESS) return false;
    block->size = static_cast<uint32_t>(size);

    const unsigned count = spvc_type_get_num_member_types(type);
    for (unsigned i = 0; i < count; ++i) {
        UniformMember member;
        const char* name = spvc_compiler_get_member_name(compiler, resource.base_type_id, i);
        member.name = name ? name : "";
        unsigned offset = 0;
        if (spvc_compiler_type_struct_member_offset(compiler, type, i, &offset) != SPVC_SUCCESS) return false;
        member.offset = offset;
        size_t memberSize = 0;
        if (spvc_compiler_get_declared_struct_member_size(compiler, type, i, &memberSize) != SPVC_SUCCESS) return false;
        member.size = static_cast<uint32_t>(memberSize);

        spvc_type memberType = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(type, i));
        const unsigned columns = spvc_type_get_columns(memberType);
        // Matrices inside arrays are left out and keep the member's default matrix fields.
        if (columns > 1 && spvc_type_get_num_array_dimensions(memberType) == 0) {
            unsigned stride = 0;
            if (spvc_compiler_type_struct_member_matrix_stride(compiler, type, i, &stride) != SPVC_SUCCESS)
                return false;
            // glslang keeps an HLSL row as a SPIR-V column.
            member.isMatrix = true;
            member.rows = columns;
            member.columns = spvc_type_get_vector_size(memberType);
            const bool rowMajor =
                spvc_compiler_has_member_decoration(compiler, resource.base_type_id, i, SpvDecorationRowMajor);
            // Element (r, c) of the HLSL matrix lies at offset + r * rowStep + c * columnStep.
            // With a stride of 16, element (2, 1) is 36 bytes in when not row major and 24 when
            // row major, because SPIR-V's rows are the HLSL columns.
            member.rowStep = rowMajor ? 4 : stride;
            member.columnStep = rowMajor ? stride : 4;
        }
        block->members.push_back(std::move(member));
    }
    return true;
}

bool Resources(spvc_resources resources, spvc_resource_type kind, const spvc_reflected_resource** list, size_t* count) {
    return spvc_resources_get_resource_list_for_type(resources, kind, list, count) == SPVC_SUCCESS;
}

// Renames stage inputs and outputs so that the two stages link by name.
// Returns whether location 0 was among them.
bool RenameVaryings(spvc_compiler compiler, spvc_resources resources, spvc_resource_type kind, const char* prefix) {
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    bool hasLocationZero = false;
    if (!Resources(resources, kind, &list, &count)) return false;
    for (size_t i = 0; i < count; ++i) {
        // Without a location there is no number to link by, so the name stays.
        if (!spvc_compiler_has_decoration(compiler, list[i].id, SpvDecorationLocation)) continue;
        const unsigned location = spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationLocation);
        spvc_compiler_set_name(compiler, list[i].id, (prefix + std::to_string(location)).c_str());
        hasLocationZero = hasLocationZero || location == 0;
    }
    return hasLocationZero;
}

// Renames the shader's main to _fx_main and appends a main that calls it and then, while the
// uniform is above 0.5, discards pixels whose first target has alpha below 0.5. The test has to
// follow the call, since _fx_target0 is written there.
bool AddAlphaToCoverage(std::string* glsl, bool hasTarget0, std::string* error) {
    const std::string entry = "void main()";
    const size_t at = glsl->find(entry);
    // Two matches would leave it open which one to rename, and none would leave nothing to call.
    if (at == std::string::npos || glsl->find(entry, at + 1) != std::string::npos) {
        *error = "pixel shader has no single main function";
        return false;
    }
    glsl->replace(at, entry.size(), "void _fx_main()");
    *glsl += std::string("\nuniform float ") + kAlphaToCoverageUniform + ";\n\nvoid main()\n{\n    _fx_main();\n";
    // Without an output at location 0 no _fx_target0 is declared, and naming it would not compile.
    if (hasTarget0)
        *glsl +=
            std::string("    if (") + kAlphaToCoverageUniform + " > 0.5 && _fx_target0.a < 0.5)\n        discard;\n";
    *glsl += "}\n";
    return true;
}

}  // namespace

// TexCoord12 gives TEXCOORD and 12; Position gives POSITION and 0.
void SplitSemantic(const std::string& semantic, std::string* name, uint32_t* index) {
    size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) --digits;
    name->clear();
    for (size_t i = 0; i < digits; ++i)
        *name += static_cast<char>(std::toupper(static_cast<unsigned char>(semantic[i])));
    *index = 0;
    // Up to six digits are read, so stoul cannot overflow; with more the index stays 0.
    if (digits < semantic.size() && semantic.size() - digits <= 6)
        *index = static_cast<uint32_t>(std::stoul(semantic.substr(digits)));
}

bool TranslateSpirvToGlsl(const std::vector<uint32_t>& spirv, ShaderStage stage, StageGlsl* out, std::string* error,
                          GlslTarget target) {
    *out = StageGlsl{};
    error->clear();
    spvc_context raw = nullptr;
    if (spvc_context_create(&raw) != SPVC_SUCCESS) {
        *error = "SPIRV-Cross context creation failed";
        return false;
    }
    std::unique_ptr<spvc_context_s, ContextDeleter> context(raw);
    // The callback writes into error while the context lives, so the fixed texts below fill in
    // just where it is still empty.
    spvc_context_set_error_callback(raw, CaptureError, error);

    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_compiler_options options = nullptr;
    // Taking ownership moves the parsed module into the compiler, so ir is not to be used again.
    if (spvc_context_parse_spirv(raw, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(raw, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) !=
            SPVC_SUCCESS ||
        spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS) {
        if (error->empty()) *error = "SPIRV-Cross could not read the module";
        return false;
    }
    const bool es = target == GlslTarget::Es300;
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, es ? 300 : 330);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, es ? SPVC_TRUE : SPVC_FALSE);
    if (es) {
        // highp in both stages: a uniform block read by both must have one precision.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES_DEFAULT_FLOAT_PRECISION_HIGHP, SPVC_TRUE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES_DEFAULT_INT_PRECISION_HIGHP, SPVC_TRUE);
        // No clip control: depth 0..1 becomes -1..1 and y is negated, so row 0
        // is still the top row and depth is what D3D's would be.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FIXUP_DEPTH_CONVENTION, SPVC_TRUE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FLIP_VERTEX_Y, SPVC_TRUE);
    }
    // Neither target has binding qualifiers in its core language, so blocks and samplers are to be
    // found by the names recorded in out.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    spvc_compiler_install_compiler_options(compiler, options);

    // HLSL keeps textures and samplers apart, while these GLSL versions join them: a texture and a
    // sampler used together become one combined sampler. Map sampled with Linear becomes
    // _fx_Map_Linear, and sampled with a second sampler it gets a second entry.
    if (spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS) return false;
    const spvc_combined_image_sampler* pairs = nullptr;
    size_t pairCount = 0;
    spvc_compiler_get_combined_image_samplers(compiler, &pairs, &pairCount);
    for (size_t i = 0; i < pairCount; ++i) {
        SamplerPair pair;
        pair.textureName = NameOf(compiler, pairs[i].image_id);
        pair.samplerName = NameOf(compiler, pairs[i].sampler_id);
        pair.glslName = "_fx_" + Identifier(pair.textureName) + "_" + Identifier(pair.samplerName);
        spvc_compiler_set_name(compiler, pairs[i].combined_id, pair.glslName.c_str());
        out->samplers.push_back(std::move(pair));
    }

    spvc_resources resources = nullptr;
    if (spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS) return false;

    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    if (!Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &count)) return false;
    for (size_t i = 0; i < count; ++i) {
        UniformBlock block;
        if (!ReflectBlock(compiler, list[i], &block)) {
            if (error->empty()) *error = "cannot reflect uniform block";
            return false;
        }
        out->blocks.push_back(std::move(block));
    }

    bool hasTarget0 = false;
    if (stage == ShaderStage::Vertex) {
        if (!Resources(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, &list, &count)) return false;
        for (size_t i = 0; i < count; ++i) {
            const char* semantic = spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationUserSemantic);
            // An input without a semantic is not recorded and keeps its name.
            if (!semantic || !*semantic) continue;
            VertexInput input;
            SplitSemantic(semantic, &input.semantic, &input.semanticIndex);
            // Built from the split parts, so TEXCOORD and TEXCOORD0 both give _fx_in_TEXCOORD0.
            input.glslName = "_fx_in_" + input.semantic + std::to_string(input.semanticIndex);
            input.location = spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationLocation);
            input.components = spvc_type_get_vector_size(spvc_compiler_get_type_handle(compiler, list[i].type_id));
            spvc_compiler_set_name(compiler, list[i].id, input.glslName.c_str());
            out->inputs.push_back(std::move(input));
        }
        // The pixel stage's inputs take the same prefix, so location 2 is _fx_v2 on both sides.
        RenameVaryings(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, "_fx_v");
    } else {
        RenameVaryings(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, "_fx_v");
        // Gives the output at location 0 the name _fx_target0, which AddAlphaToCoverage relies on.
        hasTarget0 = RenameVaryings(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, "_fx_target");
    }

    const char* source = nullptr;
    if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS || !source) {
        if (error->empty())
            *error = es ? "SPIRV-Cross could not write GLSL ES 3.00" : "SPIRV-Cross could not write GLSL 330";
        return false;
    }
    // Copied here, as source is freed with the context.
    out->glsl = source;
    if (stage == ShaderStage::Pixel && !AddAlphaToCoverage(&out->glsl, hasTarget0, error)) return false;
    return true;
}

}  // namespace d3dx10
