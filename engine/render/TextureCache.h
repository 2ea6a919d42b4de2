// Sprite textures from content/sprites/<name>.png, loaded through stb_image on first use and
// kept for the life of the window. A sprite that cannot be loaded is logged once and drawn as
// its plain colour.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace kb::render {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

class TextureCache {
public:
    const Texture* sprite(const std::string& name);
    void clear();

private:
    std::unordered_map<std::string, Texture> byName_;
};

}  // namespace kb::render
