/*
 * Builds a small GL program that draws position-and-texcoord vertices in one tint, optionally
 * multiplied by a texture, and hands it to the device as recorded bindings. CreateFixedProgram
 * compiles, links and makes the tint buffer; UseFixedProgram then records program and buffer for
 * the next draw, and SetFixedTint rewrites the buffer's contents. Uniform binding point 0 is what
 * ties the shader's block to that buffer in all of them. DestroyFixedProgram takes both off the
 * device before deleting their names.
 */
#include "d3d10/fixed_program.h"

#include <cstdio>

#include "d3d10/device.h"
#include "d3d10/gl_bridge.h"
#include "d3d10/gl_dialect.h"

namespace d3d10gl {

namespace {

// After the dialect's prologue (version, precision, D3D_CLIP).
const char* const kVertexShader = R"(in vec3 position;
in vec2 texcoord;
out vec2 uv;
void main() {
    uv = texcoord;
    gl_Position = D3D_CLIP(vec4(position, 1.0));
}
)";

const char* const kFragmentShader = R"(layout(std140) uniform FixedTint {
    vec4 tint;
    vec4 options;  // x: multiply by the texture
};
uniform sampler2D map;
uniform float alphaToCoverage;
in vec2 uv;
out vec4 color;
void main() {
    vec4 c = tint;
    if (options.x > 0.5) c *= texture(map, uv);
    if (alphaToCoverage > 0.5 && c.a < 0.5) discard;
    color = c;
}
)";

GLuint Compile(GlCounters* counters, GLenum stage, const char* source) {
    GLuint shader = GL_VALUE(counters, glCreateShader(stage));
    // The prologue goes first because GLSL allows only comments and white space before #version.
    // Null lengths tell GL that both strings are null-terminated.
    const char* const parts[2] = {dialect::GlslPrologue(), source};
    GL_CALL(counters, glShaderSource(shader, 2, parts, nullptr));
    GL_CALL(counters, glCompileShader(shader));
    GLint ok = GL_FALSE;
    GL_CALL(counters, glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
    if (ok != GL_TRUE) {
        char log[1024] = {};
        GL_CALL(counters, glGetShaderInfoLog(shader, sizeof log, nullptr, log));
        std::fprintf(stderr, "fixed program: %s\n", log);
        GL_CALL(counters, glDeleteShader(shader));
        return 0;
    }
    return shader;
}

}  // namespace

bool CreateFixedProgram(ID3D10Device* device, FixedProgram* program) {
    auto* ours = dynamic_cast<Device*>(device);
    if (ours == nullptr || program == nullptr || !ours->Context().Use()) return false;
    GlCounters* counters = &ours->Context().counters;
    GLuint vertex = Compile(counters, GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(counters, GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint linked = 0;
    if (vertex != 0 && fragment != 0) {
        linked = GL_VALUE(counters, glCreateProgram());
        GL_CALL(counters, glAttachShader(linked, vertex));
        GL_CALL(counters, glAttachShader(linked, fragment));
        // Locations take effect only at the next link, so they are bound before glLinkProgram; the
        // signature below counts on position at 0 and texcoord at 1.
        GL_CALL(counters, glBindAttribLocation(linked, 0, "position"));
        GL_CALL(counters, glBindAttribLocation(linked, 1, "texcoord"));
        GL_CALL(counters, glLinkProgram(linked));
        GLint ok = GL_FALSE;
        GL_CALL(counters, glGetProgramiv(linked, GL_LINK_STATUS, &ok));
        if (ok != GL_TRUE) {
            GL_CALL(counters, glDeleteProgram(linked));
            linked = 0;
        }
    }
    // Runs on success and failure alike, so a stage that compiled alone is released too. A shader
    // still attached to the program is only marked here and goes when the program does.
    if (vertex != 0) GL_CALL(counters, glDeleteShader(vertex));
    if (fragment != 0) GL_CALL(counters, glDeleteShader(fragment));
    if (linked == 0) return false;

    // The sampler is given no unit: uniforms start at 0 after linking, so a textured draw reads
    // texture unit 0.
    GLuint block = GL_VALUE(counters, glGetUniformBlockIndex(linked, "FixedTint"));
    GL_CALL(counters, glUniformBlockBinding(linked, block, 0));
    program->binding.program = linked;
    program->binding.alphaToCoverageLocation = GL_VALUE(counters, glGetUniformLocation(linked, "alphaToCoverage"));
    program->binding.readsFacing = false;
    program->signature = EncodeInputSignature({{"POSITION", 0, 0, 3}, {"TEXCOORD", 0, 1, 2}});
    GL_CALL(counters, glGenBuffers(1, &program->tintBuffer));
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Fills the new buffer, so that a draw made before the caller's first SetFixedTint is plain
    // white.
    SetFixedTint(device, *program, kWhite, false);
    return true;
}

void DestroyFixedProgram(ID3D10Device* device, FixedProgram* program) {
    auto* ours = dynamic_cast<Device*>(device);
    if (ours == nullptr || program == nullptr || !ours->Context().Use()) return;
    GlContext& context = ours->Context();
    ours->FlushDraws();
    ours->SetProgram(nullptr);
    ours->SetUniformBuffer(0, 0);
    if (program->tintBuffer != 0) context.DeleteBuffer(program->tintBuffer, 0);
    // The cache forgets the name before it is deleted, since GL may give the same name to a later
    // program.
    if (program->binding.program != 0) {
        context.cache.ForgetProgram(program->binding.program);
        GL_CALL(&context.counters, glDeleteProgram(program->binding.program));
    }
    *program = FixedProgram{};
}

void UseFixedProgram(ID3D10Device* device, const FixedProgram& program) {
    GlDevice* gl = AsGlDevice(device);
    if (gl == nullptr) return;
    gl->SetProgram(&program.binding);
    gl->SetUniformBuffer(0, program.tintBuffer);
}

void SetFixedTint(ID3D10Device* device, const FixedProgram& program, const float rgba[4], bool textured) {
    GlDevice* gl = AsGlDevice(device);
    if (gl == nullptr) return;
    // Matches the std140 block: tint at byte 0, options at byte 16, 32 bytes in all.
    const float block[8] = {rgba[0], rgba[1], rgba[2], rgba[3], textured ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    gl->UploadUniformBuffer(program.tintBuffer, block, sizeof block);
}

}  // namespace d3d10gl
