// main() hands over to the show's WinMain, as the Windows loader would.
#include <string>

#include "win32/windows.h"

namespace {
// Any address serves as the instance handle: nothing dereferences it.
char instanceMarker;
}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceMarker);
    return WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
