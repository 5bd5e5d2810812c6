// The browser's boxes: a dialog of the page (Module.showBox in web/show.js).
// The show's loop waits for the answer as it waits for a desktop box, while
// Asyncify hands the browser back its event loop: the page keeps drawing its
// dialog, and the music, mixed in SDL's audio callback, keeps playing.
#include "win32/box_prompt.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace platform {

// buttons: "id label" lines. The page answers with a button's id; a page
// without dialogs answers `fallback`.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_ASYNC_JS(int, show_ask_page, (const char* caption, const char* text, const char* buttons, int returnId,
                                  int escapeId, int error),
{
    const box = {
        caption: UTF8ToString(caption),
        text: UTF8ToString(text),
        buttons: UTF8ToString(buttons).split("\n").filter((line) => line).map((line) => {
            const space = line.indexOf(" ");
            return { id: Number(line.slice(0, space)), label: line.slice(space + 1) };
        }),
        returnId: returnId,
        escapeId: escapeId,
        error: error !== 0,
    };
    if (typeof Module.showBox !== "function") return returnId;
    try {
        return await Module.showBox(box);
    } catch (e) {
        console.error("show: the box could not be shown:", e);
        return escapeId;
    }
});
// clang-format on

int AskWithBox(HWND, const MessageBoxRequest& request) {
    std::string buttons;
    for (int id : MessageBoxButtons(request.flags))
        buttons += std::to_string(id) + " " + MessageBoxButtonLabel(id) + "\n";
    const bool error = (request.flags & MB_ICONMASK) == MB_ICONERROR || (request.flags & MB_TYPEMASK) == MB_OK;
    return show_ask_page(request.caption.c_str(), request.text.c_str(), buttons.c_str(),
                         MessageBoxDefaultButton(request.flags), MessageBoxEscapeButton(request.flags), error ? 1 : 0);
}

}  // namespace platform
