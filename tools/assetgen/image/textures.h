#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"

namespace assetgen {

// Glow sprites for the four emitters, kind 1 to 4: a soft round light on black
// that reaches exact black well inside the border. Effects.fx reads a black
// corner as "a light" and gives each glow its depth band by its mean colour:
// amber, blue, magenta, green for kinds 1 to 4, the order the show draws them.
Image MakeGlowSprite(int kind);

// The finale's star: hot core, halo and thin rays on black; white, so that
// Effects.fx tells it from the glows.
Image MakeStarSprite();

// Surfaces, below, must have some light in their corners: Effects.fx would
// draw one with a black corner as a light.

// The picture on the first scene's cube: a landscape, sky at the top.
Image MakeLandscape();

// The floor tile, repeated 50 times each way: it must wrap without seams.
Image MakeFloorTile();

// The face of every field cube: a framed panel.
Image MakePanel();

struct TextureFile {
    std::string name;
    int width = 0;
    int height = 0;
    bool sprite = false;  // drawn additively: its border must decode to pure black
    std::vector<std::uint8_t> jpeg;
};

// The show's texture file names, in the order MakeTextureFiles makes them.
const std::vector<std::string>& TextureNames();

// One texture by file name, encoded. False with a message for an unknown name
// or when encoding fails.
bool MakeTextureFile(const std::string& name, TextureFile& file, std::string& error);

// All eight textures, encoded.
bool MakeTextureFiles(std::vector<TextureFile>& files, std::string& error);

}  // namespace assetgen
