/*
 * Maps each texture file name to the function that paints it and encodes the result as JPEG. One
 * table drives the name list, the lookup by name and the full run, so a new texture needs only a
 * row there.
 */
#include <string>

#include "image/jpeg_encoder.h"
#include "image/textures.h"

namespace assetgen {
namespace {

constexpr int kQuality = 90;

struct Maker {
    const char* name;
    bool sprite;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    Image (*make)();
};

const Maker kMakers[] = {
    {"chinito.jpg", false, MakeLandscape},
    {"c1.jpg", false, MakeFloorTile},
    {"w8.jpg", false, MakePanel},
    {"f1.jpg", true, [] { return MakeGlowSprite(1); }},
    {"f2.jpg", true, [] { return MakeGlowSprite(2); }},
    {"f3.jpg", true, [] { return MakeGlowSprite(3); }},
    {"f4.jpg", true, [] { return MakeGlowSprite(4); }},
    {"sirius-5.jpg", true, MakeStarSprite},
};

}  // namespace

const std::vector<std::string>& TextureNames() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Maker& m : kMakers) n.emplace_back(m.name);
        return n;
    }();
    return names;
}

bool MakeTextureFile(const std::string& name, TextureFile& file, std::string& error) {
    for (const Maker& m : kMakers) {
        if (name != m.name) continue;
        const Image image = m.make();
        file.name = name;
        file.width = image.Width();
        file.height = image.Height();
        file.sprite = m.sprite;
        // The name, size and sprite flag are already set here, so a failed encode leaves file
        // partly filled.
        if (!EncodeJpeg(image, kQuality, file.jpeg, error)) {
            error = name + ": " + error;
            return false;
        }
        return true;
    }
    error = "no texture is called " + name;
    return false;
}

bool MakeTextureFiles(std::vector<TextureFile>& files, std::string& error) {
    // Drops earlier contents. On failure the entries before the failing one stay complete and
    // those after it stay default.
    files.assign(TextureNames().size(), {});
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!MakeTextureFile(TextureNames()[i], files[i], error)) return false;
    return true;
}

}  // namespace assetgen
