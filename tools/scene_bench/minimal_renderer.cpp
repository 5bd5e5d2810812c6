/*
 * Draws SceneContent batches through one small GL program and counts its own calls as it goes.
 * Create builds the window, context and fixed GL state once and leaves the program, vertex array,
 * buffer and sampler bound, so Draw changes only what differs between batches. Load must have seen
 * a content before it is drawn, because Draw looks textures up by file name. A frame runs Draw
 * into an offscreen framebuffer, Blit down to the window, then the swap. The query methods reuse
 * Draw and Blit, so they advance the call and draw counters as well.
 */
#include "minimal_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <turbojpeg.h>

#include <fstream>
#include <iterator>

#include "d3d10/tools.h"

namespace scene_bench {
namespace {

// Effects.fx by hand: WVP on row vectors (the D3DX array read as a GL
// column-major matrix is its transpose), one linear-wrap texture, and its
// pixel shader's whole work: a light (black corner texel) drops its dark
// texels and writes a depth of its own. Without that work the limit would be
// that of a cheaper picture: a shader writing depth is shaded before its depth
// test. Blended draws discard alpha below one half, as the layer does for
// alpha-to-coverage.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 WVP;
out vec2 uv;
out float worldZ;
void main() {
    gl_Position = WVP * vec4(position, 1.0);
    uv = texCoord;
    worldZ = position.z;
}
)";
// The texel at uv 0,0 decides whether a texture is a light, and level 16, clamped to the smallest
// mipmap, gives its mean colour. A greyish mean lets brighter texels come nearer. Other means get
// a band of depth 0.004 thick: BandOf gives 0 to 3 and drawnLater stays between 0 and 1, so bands
// never overlap. A green mean is band 3, and at position.z = 0 its depth is 1 - 0.004 * 3.5 =
// 0.986, in front of band 0 at 0.998. The order of the ifs in BandOf matters, since later ones
// override earlier ones.
const char* const kFragmentShader = R"(#version 330 core
in vec2 uv;
in float worldZ;
uniform sampler2D DiffuseMap;
uniform float alphaCut;
out vec4 color;
float Brightest(vec3 c) { return max(c.r, max(c.g, c.b)); }
float BandOf(vec3 mean) {
    float band = 0.0;
    if (mean.b > mean.g) band = 2.0;
    if (mean.b >= mean.r) band = 1.0;
    if (mean.g >= mean.r && mean.g >= mean.b) band = 3.0;
    return band;
}
void main() {
    vec4 c = texture(DiffuseMap, uv);
    float depth = gl_FragCoord.z;
    if (Brightest(textureLod(DiffuseMap, vec2(0.0), 0.0).rgb) < 0.5 / 255.0) {
        float light = Brightest(c.rgb);
        if (light <= 2.0 / 255.0) discard;
        vec3 mean = textureLod(DiffuseMap, vec2(0.5), 16.0).rgb;
        float nearness = 1.0 - gl_FragCoord.z;
        if (Brightest(mean) - min(mean.r, min(mean.g, mean.b)) < 0.5 * Brightest(mean)) {
            depth = 1.0 - nearness * (0.00001 + light * light * light);
        } else {
            float drawnLater = 0.5 - atan(worldZ * 0.1) * 0.31830988;
            depth = 1.0 - 0.004 * (BandOf(mean) + drawnLater);
        }
    }
    if (c.a < alphaCut) discard;
    color = c;
    gl_FragDepth = depth;
}
)";

// Returns 0 on failure, with the compiler's log in error and the shader already deleted; Create
// stops at the first 0, so the message is that of the stage that failed.
GLuint Compile(GLenum stage, const char* source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A file that cannot be opened reads as zero bytes and fails like a corrupt one, with the same
// message. On failure the outputs may already be partly written.
bool DecodeJpeg(const std::string& path, std::vector<uint8_t>* rgba, int* width, int* height, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tjhandle tj = tjInitDecompress();
    int subsampling = 0, colorspace = 0;
    // The chain stops at the first failure, so the header is parsed only with data and a
    // decompressor at hand. The size limits are checked before the resize below: 16384 x 16384 x 4
    // bytes is 1 GiB at most.
    bool ok = !bytes.empty() && tj != nullptr &&
              tjDecompressHeader3(tj, bytes.data(), bytes.size(), width, height, &subsampling, &colorspace) == 0 &&
              *width > 0 && *height > 0 && *width <= 16384 && *height <= 16384;
    if (ok) {
        rgba->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4);
        // Pitch 0 means tightly packed rows, which matches the buffer size above and the upload in
        // Load.
        ok = tjDecompress2(tj, bytes.data(), bytes.size(), rgba->data(), *width, 0, *height, TJPF_RGBA, 0) == 0;
    }
    if (tj) tjDestroy(tj);
    if (!ok) *error = "cannot decode " + path;
    return ok;
}

}  // namespace

// Every GL call of a frame goes through here, so that it is counted.
#define GL(call) (++calls_, call)

// Works after a Create that failed halfway, since each step is released only if it was reached. GL
// names belong to a context, so this one must be current before they are deleted; then the context
// goes before its window, and the window before SDL's video subsystem.
MinimalRenderer::~MinimalRenderer() {
    if (context_ && MakeCurrent()) {
        glDeleteFramebuffers(static_cast<GLsizei>(stepFramebuffers_.size()), stepFramebuffers_.data());
        glDeleteTextures(static_cast<GLsizei>(stepTextures_.size()), stepTextures_.data());
    }
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// To be called once, before any other method. A false return can leave the window and context in
// place for the destructor to release.
bool MinimalRenderer::Create(int windowWidth, int windowHeight, int width, int height, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    width_ = width;
    height_ = height;
    SDL_Window* window =
        SDL_CreateWindow("minimal", 0, 0, windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    window_ = window;
    context_ = window ? SDL_GL_CreateContext(window) : nullptr;
    // The version and extension queries need a current context, which SDL_GL_CreateContext
    // provides; the test on context_ therefore comes first. Clip control is core from GL 4.5 and
    // an extension before that.
    if (!context_ || !(epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))) {
        *error = std::string("no GL 3.3 core context with clip control: ") + SDL_GetError();
        return false;
    }
    // With interval 0 a swap does not wait for the display's refresh, which would otherwise set
    // the frame time.
    SDL_GL_SetSwapInterval(0);

    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        *error = "the minimal program does not link";
        return false;
    }
    glUseProgram(program_);
    wvpLocation_ = glGetUniformLocation(program_, "WVP");
    alphaCutLocation_ = glGetUniformLocation(program_, "alphaCut");
    // Unit 0 is the unit that the sampler is bound to below and that Draw binds textures on.
    glUniform1i(glGetUniformLocation(program_, "DiffuseMap"), 0);

    // The device's target: RGBA8 colour, D24S8 depth, D3D's row order and depth range.
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the minimal framebuffer is incomplete";
        return false;
    }
    // The upper-left origin puts the picture's top in row 0, so ReadPicture needs no flip and Blit
    // has to make one. Depth from 0 to 1 matches matrices built for D3D.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glViewport(0, 0, width_, height_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_CLAMP);  // the objects' states turn depth clipping off
    glCullFace(GL_BACK);

    // A core profile cannot draw without a vertex array object. It and the buffer stay bound from
    // here on, and Draw relies on that.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // One vertex is five floats, x y z u v: 20 bytes, with the texture coordinates after the first
    // 12. This must match the layout of SceneContent::vertices.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));

    // A bound sampler object overrides the filter and wrap settings of the textures themselves,
    // which is why Load sets none. Repeat is needed for coordinates beyond 1, such as the floor's
    // 50.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindSampler(0, sampler_);
    glGenQueries(1, &query_);

    // The steps Present takes from this size down to the window.
    const d3d10gl::PixelRect fit = d3d10gl::FitInside(kWidth, kHeight, windowWidth_, windowHeight_);
    // Step i keeps its width at stepSizes_[2 * i] and its height right after it. Blit walks the
    // three lists in this order, so they must grow together.
    for (const d3d10gl::PixelSize& step : d3d10gl::FilterSteps(width_, height_, fit.width, fit.height)) {
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, step.width, step.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        stepTextures_.push_back(texture);
        stepFramebuffers_.push_back(framebuffer);
        stepSizes_.push_back(step.width);
        stepSizes_.push_back(step.height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // GL holds an error until it is read, so this one check covers the calls above. The comma
    // expression sets the message and yields false.
    return glGetError() == GL_NO_ERROR || (*error = "GL error while setting up", false);
}

bool MinimalRenderer::MakeCurrent() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

// Textures are kept by file name, so loading another scene decodes only the names not seen yet. On
// failure the ones already loaded stay usable.
bool MinimalRenderer::Load(const SceneContent& content, std::string* error) {
    for (const Batch& b : content.batches) {
        if (textures_.count(b.texture)) continue;
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        if (!DecodeJpeg(b.texture, &rgba, &width, &height, error)) return false;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Top row first, as D3D has it: v = 0 is the first row in both.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Both the sampler's minifying filter and the shader's mean colour read the mipmaps.
        glGenerateMipmap(GL_TEXTURE_2D);
        textures_[b.texture] = texture;
    }
    return true;
}

// Batches are drawn in list order, which matters for blending. One closed, opaque batch costs 5
// calls for setup, 5 for its state and 6 for its two passes: 16 calls, 2 draws.
void MinimalRenderer::Draw(const SceneContent& content) {
    GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_));
    // A blended last batch leaves alpha writes off, and glClear obeys the colour mask, so the mask
    // is opened before clearing.
    GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GL(glClearColor(0, 0, 0, 1));
    GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    // Fresh storage each frame lets the driver keep the old data for draws still in flight instead
    // of waiting for them.
    GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(content.vertices.size() * sizeof(float)),
                    content.vertices.data(), GL_STREAM_DRAW));
    // State is set only where it differs from the batch before.
    const Batch* last = nullptr;
    for (const Batch& b : content.batches) {
        if (!last || b.texture != last->texture) GL(glBindTexture(GL_TEXTURE_2D, textures_[b.texture]));
        GL(glUniformMatrix4fv(wvpLocation_, 1, GL_FALSE, b.wvp));
        if (!last || b.blended != last->blended) {
            if (b.blended) {
                GL(glEnable(GL_BLEND));
                // Colour becomes source x alpha + destination x factor: 0.4 at full alpha over 0.2
                // with factor 0.75 gives 0.55. The mask below keeps the destination's alpha,
                // whatever the alpha factors say.
                GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_CONSTANT_COLOR, GL_ONE, GL_ZERO));
                GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE));
                GL(glUniform1f(alphaCutLocation_, 0.5f));
            } else {
                GL(glDisable(GL_BLEND));
                GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
                GL(glUniform1f(alphaCutLocation_, 0.0f));
            }
        }
        // Set for each blended batch, because the factor can change while the blended flag does
        // not.
        if (b.blended) GL(glBlendColor(b.factor[0], b.factor[1], b.factor[2], b.factor[3]));
        draws_ += b.closed ? 2 : 1;
        if (b.closed) {
            // Back faces are culled in both passes and only the winding that counts as front is
            // switched, so a triangle is drawn in one pass or the other, not in both.
            GL(glEnable(GL_CULL_FACE));
            GL(glFrontFace(GL_CCW));
            GL(glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount)));
            GL(glFrontFace(GL_CW));
            GL(glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount)));
            GL(glDisable(GL_CULL_FACE));
        } else {
            GL(glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount)));
        }
        last = &b;
    }
}

// Leaves the window bound for drawing and framebuffer_ or the last step for reading, so Draw and
// ReadPicture bind framebuffer_ again.
void MinimalRenderer::Blit() {
    // Row 0 is the top here and the bottom in the window. A window of another
    // size gets the picture scaled and centred, as the show's does, through
    // the same steps when it is larger.
    const d3d10gl::PixelRect fit = d3d10gl::FitInside(kWidth, kHeight, windowWidth_, windowHeight_);
    GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_));
    int width = width_, height = height_;
    for (size_t i = 0; i < stepTextures_.size(); ++i) {
        GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, stepFramebuffers_[i]));
        GL(glBlitFramebuffer(0, 0, width, height, 0, 0, stepSizes_[2 * i], stepSizes_[2 * i + 1], GL_COLOR_BUFFER_BIT,
                             GL_LINEAR));
        GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, stepFramebuffers_[i]));
        width = stepSizes_[2 * i];
        height = stepSizes_[2 * i + 1];
    }
    // After the steps the picture may already have the fitted size; then it is copied texel for
    // texel, without filtering.
    const bool sameSize = fit.width == width && fit.height == height;
    GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
    if (!d3d10gl::FitCoversWindow(fit, windowWidth_, windowHeight_)) GL(glClear(GL_COLOR_BUFFER_BIT));
    // The target's y runs from high to low, which turns the picture over. A fit of 960 x 720 at
    // 160, 0 is written from (160, 720) to (1120, 0).
    GL(glBlitFramebuffer(0, 0, width, height, fit.x, fit.y + fit.height, fit.x + fit.width, fit.y, GL_COLOR_BUFFER_BIT,
                         sameSize ? GL_NEAREST : GL_LINEAR));
}

void MinimalRenderer::DrawFrame(const SceneContent& content) {
    Draw(content);
    Blit();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// Overlapping triangles count each time they pass the depth test, while discarded fragments and
// the clear add nothing. Reading the result blocks until the GPU has finished, so this does not
// belong inside a timed stretch.
uint64_t MinimalRenderer::CountFragments(const SceneContent& content) {
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    Draw(content);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 samples = 0;
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
    return samples;
}

uint64_t MinimalRenderer::CountBlitFragments() {
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    Blit();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 samples = 0;
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
    return samples;
}

std::vector<uint8_t> MinimalRenderer::ReadPicture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The string is owned by GL and must not be freed; this context has to be current.
const char* MinimalRenderer::Renderer() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

}  // namespace scene_bench
