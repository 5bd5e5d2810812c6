// The effect layer's GL objects: programs, sampler objects and uniform
// buffers, made and deleted here so that the state cache and the recorded
// bindings always know what GL holds, and every call is checked and counted.
#include <algorithm>
#include <cstring>

#include "d3d10/device.h"
#include "d3d10/gl_dialect.h"
#include "d3d10/gl_translate.h"

namespace d3d10gl {

namespace {

// Fetches a shader's or program's log and flattens it to one line, with trailing blanks and line
// ends removed.
std::string InfoLog(GlCounters* counters, GLuint object, bool program) {
    GLint length = 0;
    if (program)
        GL_CALL(counters, glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length));
    else
        GL_CALL(counters, glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length));
    // The length GL reports includes the terminator and is 0 when there is no log. At least one
    // character is kept, so the search below finds an end and an empty log comes back as an empty
    // string.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program)
        GL_CALL(counters, glGetProgramInfoLog(object, length, nullptr, log.data()));
    else
        GL_CALL(counters, glGetShaderInfoLog(object, length, nullptr, log.data()));
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    for (char& ch : log)
        if (ch == '\n') ch = ' ';
    return log;
}

}  // namespace

// Resets both results first, so a failed build leaves no program name behind. It compiles and
// links, then ties blocks and samplers to their binding points, and looks up the locations the
// caller needs.
bool Device::CreateProgram(const ProgramRequest& request, ProgramBinding* program, ProgramBuild* build) {
    *program = ProgramBinding{};
    *build = ProgramBuild{};
    if (request.vertexGlsl == nullptr || request.pixelGlsl == nullptr || !context_->Use()) {
        build->linkError = "no GL context";
        return false;
    }
    GlCounters* counters = &context_->counters;
    GLuint linked = GL_VALUE(counters, glCreateProgram());
    bool compiled = true;
    // Both stages are compiled even when the first one fails, so compileErrors can report on the
    // two together.
    for (const auto& [type, text] :
         {std::pair{GL_VERTEX_SHADER, request.vertexGlsl}, std::pair{GL_FRAGMENT_SHADER, request.pixelGlsl}}) {
        GLuint shader = GL_VALUE(counters, glCreateShader(type));
        GL_CALL(counters, glShaderSource(shader, 1, &text, nullptr));
        GL_CALL(counters, glCompileShader(shader));
        GLint ok = GL_FALSE;
        GL_CALL(counters, glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
        if (!ok) {
            build->compileErrors.push_back(InfoLog(counters, shader, false));
            compiled = false;
        }
        GL_CALL(counters, glAttachShader(linked, shader));
        // Freed with the program.
        GL_CALL(counters, glDeleteShader(shader));
    }
    if (compiled) {
        GL_CALL(counters, glLinkProgram(linked));
        GLint ok = GL_FALSE;
        GL_CALL(counters, glGetProgramiv(linked, GL_LINK_STATUS, &ok));
        if (!ok) build->linkError = InfoLog(counters, linked, true);
    }
    if (!compiled || !build->linkError.empty()) {
        // The attached shaders were already marked for deletion, so deleting the program frees
        // them as well.
        GL_CALL(counters, glDeleteProgram(linked));
        return false;
    }
    for (const auto& [name, point] : request.blocks) {
        GLuint index = GL_VALUE(counters, glGetUniformBlockIndex(linked, name.c_str()));
        // GL drops a block that the linked program doesn't use and reports an invalid index for
        // it. That is normal, not an error, and the same goes for a sampler with location -1.
        if (index != GL_INVALID_INDEX) GL_CALL(counters, glUniformBlockBinding(linked, index, point));
    }
    // 330 has no glProgramUniform: the units are set through the program
    // made current, which the cache then knows.
    if (!request.samplers.empty()) context_->cache.UseProgram(linked);
    for (const auto& [name, unit] : request.samplers) {
        GLint location = GL_VALUE(counters, glGetUniformLocation(linked, name.c_str()));
        if (location >= 0) GL_CALL(counters, glUniform1i(location, static_cast<GLint>(unit)));
    }
    if (request.alphaToCoverageUniform != nullptr)
        program->alphaToCoverageLocation =
            GL_VALUE(counters, glGetUniformLocation(linked, request.alphaToCoverageUniform));
    // One entry is added for each requested name, in the request's order, with -1 for an attribute
    // the program doesn't use. The caller can therefore match them by position.
    for (const std::string& name : request.attributes)
        build->attributeLocations.push_back(GL_VALUE(counters, glGetAttribLocation(linked, name.c_str())));
    program->program = linked;
    // A plain text search, so a mention in a GLSL comment counts too. That errs on the careful
    // side: StartsPair then declines to merge, and the two draws stay separate.
    program->readsFacing = std::strstr(request.pixelGlsl, "gl_FrontFacing") != nullptr;
    return true;
}

void Device::DeleteProgram(uint32_t program) {
    if (program == 0) return;
    // Held draws may still name this program, and they need it alive when they reach GL.
    FlushDraws();
    // With the program cleared, CanDraw refuses draws until another one is bound.
    if (bound_.program.program == program) bound_.program = ProgramBinding{};
    if (!context_->Use()) return;
    // GL may hand the same name out again. If the cache still took it for current, binding the new
    // program could be skipped.
    context_->cache.ForgetProgram(program);
    GL_CALL(&context_->counters, glDeleteProgram(program));
}

// Returns 0 if the context can't be made current. GL reads sampler 0 as no sampler object, so the
// texture's own parameters apply.
uint32_t Device::CreateSampler(const SamplerDesc& s) {
    if (!context_->Use()) return 0;
    GlCounters* counters = &context_->counters;
    GLuint sampler = 0;
    GL_CALL(counters, glGenSamplers(1, &sampler));
    // The filter names a mip mode in every case: linear minification without mip blending gives
    // GL_LINEAR_MIPMAP_NEAREST.
    const GLenum minFilter = s.minLinear ? (s.mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                         : (s.mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    GL_CALL(counters, glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter)));
    GL_CALL(counters, glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s.magLinear ? GL_LINEAR : GL_NEAREST));
    const GLenum wraps[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (int i = 0; i < 3; ++i)
        GL_CALL(counters,
                glSamplerParameteri(sampler, wraps[i], static_cast<GLint>(dialect::AddressMode(s.address[i]))));
    // The LOD range is held within GL's own defaults of -1000 and 1000, so a maxLod of the largest
    // float becomes 1000.
    GL_CALL(counters, glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, std::max(s.minLod, -1000.0f)));
    GL_CALL(counters, glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, std::min(s.maxLod, 1000.0f)));
    // A new sampler object has comparison off, so nothing needs sending in the other case.
    if (s.comparison) {
        GL_CALL(counters, glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE));
        GL_CALL(counters,
                glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(GlCompareFunc(s.compare))));
    }
    // LOD bias, border colour, anisotropy: where this GL has them.
    dialect::SamplerExtras(counters, sampler, s);
    return sampler;
}

void Device::DeleteSampler(uint32_t sampler) {
    if (sampler == 0) return;
    FlushDraws();
    // Goes through all units, not just those in use, so that a later draw can't pick up the
    // deleted name.
    for (TextureBinding& binding : bound_.textures)
        if (binding.sampler == sampler) binding.sampler = 0;
    if (!context_->Use()) return;
    context_->cache.ForgetSampler(sampler);
    GL_CALL(&context_->counters, glDeleteSamplers(1, &sampler));
}

void Device::CreateUniformBuffers(uint32_t count, uint32_t* buffers) {
    // Zeroed first, so without a context the caller gets zeros, which the other calls here take as
    // no buffer.
    std::fill(buffers, buffers + count, 0u);
    if (count == 0 || !context_->Use()) return;
    GL_CALL(&context_->counters, glGenBuffers(static_cast<GLsizei>(count), buffers));
}

void Device::DeleteUniformBuffers(uint32_t count, const uint32_t* buffers) {
    if (count == 0) return;
    FlushDraws();
    for (uint32_t i = 0; i < count; ++i) {
        for (GLuint& bound : bound_.uniformBuffers)
            if (bound == buffers[i]) bound = 0;
        // The recorded bytes must go with the name. A new buffer given the same name would
        // otherwise seem to hold them already, and its first upload could be skipped.
        uniforms_.Forget(buffers[i]);
    }
    if (!context_->Use()) return;
    for (uint32_t i = 0; i < count; ++i) context_->cache.ForgetBuffer(buffers[i]);
    GL_CALL(&context_->counters, glDeleteBuffers(static_cast<GLsizei>(count), buffers));
}

}  // namespace d3d10gl
