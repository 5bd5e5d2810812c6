/*
 * Makes a hidden window with a GL context just to read the size limits, then takes both down
 * again. A failure at any step leaves the result at 0.
 */
#include "gl_size_limit.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace capture {

int GlSizeLimit() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    // The same kind of context the device asks for, so that the limits are its.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    int limit = 0;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
            glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
            // Fills two values, the largest width and height. Both enter the minimum because the
            // result is one side that must hold in either direction.
            glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
            limit = std::min({texture, renderbuffer, viewport[0], viewport[1]});
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return limit;
}

}  // namespace capture
