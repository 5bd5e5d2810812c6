#include <string>

#include "win32/window_mode.h"

namespace platform {
namespace {
// Set by the program before the show starts; read where windows are made.
std::string appId;
AppIcon appIcon;
}  // namespace

void UseAppIdentity(const char* id, const AppIcon& icon) {
    appId = id ? id : "";
    appIcon = icon.rgba && icon.width > 0 && icon.height > 0 ? icon : AppIcon{};
}

const char* AppId() { return appId.empty() ? nullptr : appId.c_str(); }

const AppIcon& AppIconOf() { return appIcon; }

}  // namespace platform
