// Modal message boxes on SDL, echoed to stderr so that a user who started the
// show from a terminal sees why it stopped.
#include "win32/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "win32/message_box_child.h"
#include "win32/message_box_focus.h"
#include "win32/sdl_video.h"
#include "win32/wide_text.h"
#include "win32/window_registry.h"

namespace platform {
namespace {

// Empty in the show; set and cleared by tests through SetMessageBoxHandler to
// answer boxes in place of the user. Read by every MessageBoxW/A.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

const char* ButtonLabel(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDYES: return "Yes";
        case IDNO: return "No";
        default: return "?";
    }
}

Uint32 SdlIconFlags(UINT flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
        default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

int ShowSdlBox(HWND owner, const MessageBoxRequest& request) {
    const std::vector<int> ids = MessageBoxButtons(request.flags);
    const int returnId = MessageBoxDefaultButton(request.flags);
    const int escapeId = MessageBoxEscapeButton(request.flags);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int id : ids) {
        Uint32 buttonFlags = 0;
        if (id == returnId) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == escapeId) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({buttonFlags, id, ButtonLabel(id)});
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
        std::fprintf(stderr, "(the box gave no answer: %s; taken as %s)\n", SDL_GetError(), ButtonLabel(escapeId));
        return escapeId;
    }
    // Closed without a button: dismissed.
    return chosen < 0 ? escapeId : chosen;
}

int RunMessageBox(HWND owner, MessageBoxRequest request) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    if (Handler()) return Handler()(request);
    return ShowSdlBox(owner, request);
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

std::vector<int> MessageBoxButtons(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        default: return {IDOK};
    }
}

int MessageBoxDefaultButton(UINT flags) {
    const std::vector<int> ids = MessageBoxButtons(flags);
    const size_t index = (flags & MB_DEFMASK) >> 8;
    // A default beyond the last button falls back to the first, as on Win32.
    return index < ids.size() ? ids[index] : ids[0];
}

int MessageBoxEscapeButton(UINT flags) {
    const std::vector<int> ids = MessageBoxButtons(flags);
    for (int id : ids)
        if (id == IDCANCEL) return id;
    for (int id : ids)
        if (id == IDNO) return id;
    return ids[0];
}

}  // namespace platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    // Win32 titles a box without a caption "Error".
    return platform::RunMessageBox(
        owner, {caption ? platform::WideToUtf8(caption) : "Error", platform::WideToUtf8(text), type});
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return platform::RunMessageBox(
        owner, {caption ? platform::AnsiToUtf8(caption) : "Error", platform::AnsiToUtf8(text), type});
}
