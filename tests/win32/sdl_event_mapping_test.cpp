/*
 * Feeds hand-filled SDL events to MessageFromSdlEvent and compares the resulting message with a
 * table. No window is opened and no event queue is involved, so each row tests the translation
 * alone. Rows that expect WM_NULL stand for events that must yield no message.
 */
#include <gtest/gtest.h>

#include "win32/sdl_event_mapping.h"

namespace {

// Never used as a real window: the mapping is expected to copy it into the message, and the test
// only compares it.
const HWND kWindow = reinterpret_cast<HWND>(0x1230);

// Fields not set here stay zero, the window id among them; the target window is passed to the
// mapping separately.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Other(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct MappingCase {
    const char* label;
    SDL_Event event;
    UINT message;  // WM_NULL: no message
    WPARAM wParam;
    LPARAM lParam;
};

TEST(SdlEventMapping, EventsBecomeTheMessagesAWindowExpects) {
    // The low bits hold a repeat count of 1, bit 30 says the key was already down, and bit 31 that
    // it is being released. A first press is therefore 1, a held key 0x40000001 and a release
    // 0xC0000001.
    const LPARAM down = 1, repeat = 1 | (LPARAM{1} << 30), up = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    // Bit 29 says that Alt is held. F10 alone is a system key too, but without this bit.
    const LPARAM alt = LPARAM{1} << 29;
    // Letters arrive from SDL as lowercase codes and leave as uppercase virtual keys, with or
    // without Shift. Left and right modifiers share one code, and keypad Enter equals Return.
    // Holding Alt turns WM_KEYDOWN and WM_KEYUP into their WM_SYS forms. A close request on the
    // window becomes WM_CLOSE, while SDL_QUIT maps to nothing.
    const MappingCase cases[] = {
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), WM_KEYDOWN, VK_ESCAPE, down},
        {"escape released", Key(SDL_KEYUP, SDLK_ESCAPE), WM_KEYUP, VK_ESCAPE, up},
        {"held key repeats", Key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 1), WM_KEYDOWN, VK_ESCAPE, repeat},
        {"left", Key(SDL_KEYDOWN, SDLK_LEFT), WM_KEYDOWN, VK_LEFT, down},
        {"up", Key(SDL_KEYDOWN, SDLK_UP), WM_KEYDOWN, VK_UP, down},
        {"right", Key(SDL_KEYDOWN, SDLK_RIGHT), WM_KEYDOWN, VK_RIGHT, down},
        {"down", Key(SDL_KEYDOWN, SDLK_DOWN), WM_KEYDOWN, VK_DOWN, down},
        {"letter a is 'A'", Key(SDL_KEYDOWN, SDLK_a), WM_KEYDOWN, 'A', down},
        {"letter z is 'Z'", Key(SDL_KEYDOWN, SDLK_z), WM_KEYDOWN, 'Z', down},
        {"shifted letter is still 'Q'", Key(SDL_KEYDOWN, SDLK_q, KMOD_LSHIFT), WM_KEYDOWN, 'Q', down},
        {"digit 0", Key(SDL_KEYDOWN, SDLK_0), WM_KEYDOWN, '0', down},
        {"digit 9", Key(SDL_KEYDOWN, SDLK_9), WM_KEYDOWN, '9', down},
        {"space", Key(SDL_KEYDOWN, SDLK_SPACE), WM_KEYDOWN, VK_SPACE, down},
        {"return", Key(SDL_KEYDOWN, SDLK_RETURN), WM_KEYDOWN, VK_RETURN, down},
        {"keypad enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER), WM_KEYDOWN, VK_RETURN, down},
        {"keypad 0", Key(SDL_KEYDOWN, SDLK_KP_0), WM_KEYDOWN, VK_NUMPAD0, down},
        {"keypad 9", Key(SDL_KEYDOWN, SDLK_KP_9), WM_KEYDOWN, VK_NUMPAD0 + 9, down},
        {"F1", Key(SDL_KEYDOWN, SDLK_F1), WM_KEYDOWN, VK_F1, down},
        {"F12", Key(SDL_KEYDOWN, SDLK_F12), WM_KEYDOWN, VK_F12, down},
        {"right shift", Key(SDL_KEYDOWN, SDLK_RSHIFT), WM_KEYDOWN, VK_SHIFT, down},
        {"left ctrl", Key(SDL_KEYDOWN, SDLK_LCTRL), WM_KEYDOWN, VK_CONTROL, down},
        {"alt itself", Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), WM_SYSKEYDOWN, VK_MENU, down | alt},
        {"alt+x", Key(SDL_KEYDOWN, SDLK_x, KMOD_RALT), WM_SYSKEYDOWN, 'X', down | alt},
        {"alt+x released", Key(SDL_KEYUP, SDLK_x, KMOD_LALT), WM_SYSKEYUP, 'X', up | alt},
        {"F10 is a system key", Key(SDL_KEYDOWN, SDLK_F10), WM_SYSKEYDOWN, VK_F1 + 9, down},
        {"key without a virtual code", Key(SDL_KEYDOWN, SDLK_MUTE), WM_NULL, 0, 0},
        {"desktop close request", Window(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0, 0},
        {"window shown", Window(SDL_WINDOWEVENT_SHOWN), WM_NULL, 0, 0},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), WM_NULL, 0, 0},
        {"application quit", Other(SDL_QUIT), WM_NULL, 0, 0},
        {"mouse motion", Other(SDL_MOUSEMOTION), WM_NULL, 0, 0},
        {"text input", Other(SDL_TEXTINPUT), WM_NULL, 0, 0},
    };
    for (const auto& c : cases) {
        MSG msg;
        const bool mapped = platform::MessageFromSdlEvent(c.event, kWindow, &msg);
        ASSERT_EQ(mapped, c.message != WM_NULL) << c.label;
        // Without a mapping `msg` was never given values by this test, so there is nothing to
        // compare.
        if (!mapped) continue;
        EXPECT_EQ(msg.hwnd, kWindow) << c.label;
        EXPECT_EQ(msg.message, c.message) << c.label;
        EXPECT_EQ(msg.wParam, c.wParam) << c.label;
        EXPECT_EQ(msg.lParam, c.lParam) << c.label;
    }
}

}  // namespace
