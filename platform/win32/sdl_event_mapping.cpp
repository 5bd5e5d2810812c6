/*
 * Turns one SDL event into at most one Win32 message. Key events go through the key table first,
 * and a key the table does not know drops the whole event. Of the window events only the close
 * request gets through. Nothing is kept between calls, so modifiers and repeats are read from the
 * event itself.
 */
#include "win32/sdl_event_mapping.h"

namespace platform {

// The ranges rest on both sides numbering their keys in the same order. SDL's letters are
// lowercase codes and Win32's are uppercase, so SDLK_c gives 'A' + 2 = 'C'.
UINT VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    // SDL puts keypad 0 after keypad 9, so the range starts at 1 and 0 has its own case below.
    // Keypad 5 gives VK_NUMPAD0 + 1 + 4.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        // Left and right modifiers share one code; the side is lost.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_CAPSLOCK:
            return VK_CAPITAL;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_KP_0:
            return VK_NUMPAD0;
        case SDLK_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDLK_KP_PLUS:
            return VK_ADD;
        case SDLK_KP_MINUS:
            return VK_SUBTRACT;
        case SDLK_KP_PERIOD:
            return VK_DECIMAL;
        case SDLK_KP_DIVIDE:
            return VK_DIVIDE;
        default:
            return 0;
    }
}

// `msg` is cleared and partly filled even when the result is false, so its content counts only on
// true.
bool MessageFromSdlEvent(const SDL_Event& event, HWND window, MSG* msg) {
    *msg = MSG{};
    msg->hwnd = window;
    msg->time = event.common.timestamp;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const UINT key = VirtualKeyFromSdl(event.key.keysym.sym);
            if (key == 0) return false;
            const bool down = event.type == SDL_KEYDOWN;
            // Alt, and F10 on its own, make system keys on Win32.
            const bool system = (event.key.keysym.mod & KMOD_ALT) != 0 || key == VK_F1 + 9;
            msg->message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
            msg->wParam = key;
            // lParam: repeat count 1; bit 29 Alt held; bit 30 key was down; bit 31 release.
            LPARAM flags = 1;
            // A first press gives 1, a repeat 0x40000001, and a release with Alt held 0xE0000001.
            if (event.key.keysym.mod & KMOD_ALT) flags |= LPARAM{1} << 29;
            if (!down || event.key.repeat) flags |= LPARAM{1} << 30;
            if (!down) flags |= LPARAM{1} << 31;
            msg->lParam = flags;
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
            msg->message = WM_CLOSE;
            return true;
        default:
            return false;
    }
}

}  // namespace platform
