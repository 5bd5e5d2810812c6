// The limit a scene can reach: the same triangles, textures and shading as the
// show's frame, drawn with the fewest GL calls into a framebuffer of the render
// size (the show's 800 x 600 unless told) and blitted to a window of the
// show's size, fitted and filtered as Present must.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene_content.h"

namespace scene_bench {

class MinimalRenderer {
public:
    MinimalRenderer() = default;
    ~MinimalRenderer();
    MinimalRenderer(const MinimalRenderer&) = delete;
    MinimalRenderer& operator=(const MinimalRenderer&) = delete;

    // Window (of the show's drawable size), GL 3.3 core context, program and
    // framebuffer of `width` x `height`; false with a reason. The new context
    // is left current.
    bool Create(int windowWidth, int windowHeight, int width, int height, std::string* error);
    // Makes this context current on the calling thread.
    bool MakeCurrent();
    // Textures of `content`, decoded from the files in the working directory.
    bool Load(const SceneContent& content, std::string* error);

    // One whole frame: clear, upload, draw, blit, swap. GL calls are counted.
    void DrawFrame(const SceneContent& content);
    // The samples `content` passes, drawn once into the framebuffer (no blit).
    uint64_t CountFragments(const SceneContent& content);
    // What one blit of the framebuffer to the window adds to a sample count.
    uint64_t CountBlitFragments();
    // The framebuffer, RGBA, top row first.
    std::vector<uint8_t> ReadPicture();

    uint64_t GlCalls() const { return calls_; }
    uint64_t Draws() const { return draws_; }
    void ResetCounts() { calls_ = draws_ = 0; }
    const char* Renderer() const;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The show's own size, whose aspect the window's picture keeps.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

private:
    void Draw(const SceneContent& content);
    void Blit();

    bool sdlVideo_ = false;
    void* window_ = nullptr;
    void* context_ = nullptr;
    int windowWidth_ = kWidth, windowHeight_ = kHeight;
    int width_ = kWidth, height_ = kHeight;
    // Present's steps down to the window: a texture and framebuffer each.
    std::vector<uint32_t> stepTextures_, stepFramebuffers_;
    std::vector<int> stepSizes_;  // width, height of each
    uint32_t program_ = 0, wvpLocation_ = 0, alphaCutLocation_ = 0;
    uint32_t framebuffer_ = 0, color_ = 0, depth_ = 0;
    uint32_t vertexArray_ = 0, vertexBuffer_ = 0, sampler_ = 0, query_ = 0;
    std::map<std::string, uint32_t> textures_;
    uint64_t calls_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace scene_bench
