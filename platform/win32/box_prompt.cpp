// The desktop's boxes: SDL's own (X11, or zenity under Wayland).
#include "win32/box_prompt.h"

#include <SDL.h>

#include <cstdio>

#include "win32/message_box_child.h"
#include "win32/message_box_focus.h"
#include "win32/sdl_video.h"
#include "win32/window_registry.h"

namespace platform {
namespace {

Uint32 SdlIconFlags(UINT flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR:
            return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

int AskWithBox(HWND owner, const MessageBoxRequest& request) {
    const std::vector<int> ids = MessageBoxButtons(request.flags);
    const int returnId = MessageBoxDefaultButton(request.flags);
    const int escapeId = MessageBoxEscapeButton(request.flags);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int id : ids) {
        Uint32 buttonFlags = 0;
        if (id == returnId) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == escapeId) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({buttonFlags, id, MessageBoxButtonLabel(id)});
    }
    // A box without an owner still belongs above the show's window, which may
    // cover the whole display.
    WindowRecord* parent = FindLiveWindow(owner);
    if (!parent) parent = NewestLiveWindow();
    SDL_MessageBoxData data{};
    data.flags = SdlIconFlags(request.flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = parent && parent->visible ? parent->sdlWindow : nullptr;
    // Under Wayland SDL asks through zenity; a box without a parent may also
    // fall back to X11 (XWayland) where zenity is missing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "wayland") == 0) data.window = nullptr;
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    // No display: nobody can answer, so the default answer stands (and no
    // helper such as zenity is started only to fail).
    if (!SDL_WasInit(SDL_INIT_VIDEO) && (NoDisplayNamed() || VideoUnavailable())) return returnId;
    int chosen = -1;
    BoxChildDiesWithShow tied;
    BoxTakesFocus focus(request.caption);
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        // No display could be reached: the default answer stands. With a
        // display but no box, nobody was asked: the answer is the one that
        // changes nothing.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return returnId;
        std::fprintf(stderr, "(the box gave no answer: %s; taken as %s)\n", SDL_GetError(),
                     MessageBoxButtonLabel(escapeId));
        return escapeId;
    }
    // Closed without a button: dismissed.
    return chosen < 0 ? escapeId : chosen;
}

}  // namespace platform
