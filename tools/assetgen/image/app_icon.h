#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"

namespace assetgen {

// The desktop icon, made of the show's own textures: the first scene's
// landscape on a face with rounded corners, the finale's star shining over it.
// Rows of R, G, B, A bytes, `size` pixels square; the corners are transparent.
std::vector<std::uint8_t> ComposeIcon(const Image& landscape, const Image& star, int size);

struct IconFile {
    int size = 0;
    std::string path;  // under the output folder: icons/<size>x<size>/show.png
    std::vector<std::uint8_t> png;
};

// The icon at the sizes the desktop looks for.
const std::vector<int>& IconSizes();
std::vector<IconFile> MakeIconFiles();

}  // namespace assetgen
