// Modal message boxes, echoed to stderr so that a user who started the
// show from a terminal sees why it stopped.
#include "win32/message_box.h"

#include <cstdio>

#include "win32/box_prompt.h"
#include "win32/wide_text.h"

namespace platform {
namespace {

// Empty in the show; set and cleared by tests through SetMessageBoxHandler to
// answer boxes in place of the user. Read by every MessageBoxW/A.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

int RunMessageBox(HWND owner, MessageBoxRequest request) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    if (Handler()) return Handler()(request);
    return AskWithBox(owner, request);
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

const char* MessageBoxButtonLabel(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return "?";
    }
}

std::vector<int> MessageBoxButtons(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        default:
            return {IDOK};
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
