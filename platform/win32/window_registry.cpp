#include "win32/window_registry.h"

#include <memory>
#include <vector>

#include "win32/wide_text.h"

namespace platform {
namespace {

// Win32 hands out string atoms from 0xC000 up.
constexpr WORD kFirstAtom = 0xC000;

// Grown by RegisterClassExW, shrunk by UnregisterClassW; window thread only.
std::vector<WindowClassRecord>& Classes() {
    static std::vector<WindowClassRecord> classes;
    return classes;
}

// Records are never freed: a handle must stay distinguishable after its window died.
// Grown by CreateWindowExW; DestroyWindow marks a record dead. Window thread only.
std::vector<std::unique_ptr<WindowRecord>>& Windows() {
    static std::vector<std::unique_ptr<WindowRecord>> windows;
    return windows;
}

bool IsAtom(LPCWSTR nameOrAtom) { return reinterpret_cast<UINT_PTR>(nameOrAtom) < 0x10000; }

}  // namespace

WindowClassRecord* FindWindowClass(LPCWSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    for (auto& c : Classes()) {
        if (IsAtom(nameOrAtom) ? c.atom == reinterpret_cast<UINT_PTR>(nameOrAtom)
                               : WideEqualsIgnoreCase(c.name, nameOrAtom))
            return &c;
    }
    return nullptr;
}

WindowClassRecord* AddWindowClass(const std::wstring& name, WNDPROC procedure, UINT style) {
    static WORD nextAtom = kFirstAtom;
    if (nextAtom == 0) return nullptr;  // atom space used up
    auto& classes = Classes();
    classes.push_back({nextAtom++, name, procedure, style});
    return &classes.back();
}

bool RemoveWindowClass(LPCWSTR nameOrAtom) {
    WindowClassRecord* found = FindWindowClass(nameOrAtom);
    if (!found) return false;
    auto& classes = Classes();
    classes.erase(classes.begin() + (found - classes.data()));
    return true;
}

WindowRecord* AddWindow() {
    auto& windows = Windows();
    auto record = std::make_unique<WindowRecord>();
    // Handles look like small aligned values, so they never collide with null.
    record->handle = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x10000 + windows.size() * 0x10));
    windows.push_back(std::move(record));
    return windows.back().get();
}

WindowRecord* FindLiveWindow(HWND window) {
    if (!window) return nullptr;
    for (auto& w : Windows())
        if (w->handle == window) return w->alive ? w.get() : nullptr;
    return nullptr;
}

WindowRecord* FindLiveWindowBySdlId(uint32_t sdlWindowId) {
    if (sdlWindowId == 0) return nullptr;
    for (auto& w : Windows())
        if (w->alive && w->sdlWindowId == sdlWindowId) return w.get();
    return nullptr;
}

WindowRecord* NewestLiveWindow() {
    auto& windows = Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->alive) return it->get();
    return nullptr;
}

bool ClassHasLiveWindows(const std::wstring& className) {
    for (auto& w : Windows())
        if (w->alive && WideEqualsIgnoreCase(w->className, className.c_str())) return true;
    return false;
}

}  // namespace platform
