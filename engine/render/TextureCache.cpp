/*
 * Loads named sprites into GL textures clamped at their edges, with the pixel size kept beside the
 * id, and needs a current GL context for loading and clearing.
 */
#include "engine/render/TextureCache.h"

#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace kb::render {

const Texture* TextureCache::sprite(const std::string& name) {
    auto it = byName_.find(name);
    // Id 0 marks a sprite that failed to load; it yields null with no second read or warning.
    if (it != byName_.end()) return it->second.id ? &it->second : nullptr;
    Texture t;
    auto file = Engine::get().contentDir() / "sprites" / (name + ".png");
    int n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &t.width, &t.height, &n, 4);
    if (!px) {
        log::warn("content fault: sprite \"{}\" cannot be read from {}", name, file.string());
    } else {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps filtering at a sprite's border from blending in the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        stbi_image_free(px);
    }
    // The pointer returned stays valid as more sprites are added, until clear.
    auto [pos, _] = byName_.emplace(name, t);
    return pos->second.id ? &pos->second : nullptr;
}

void TextureCache::clear() {
    for (auto& [_, t] : byName_)
        if (t.id) glDeleteTextures(1, &t.id);
    byName_.clear();
}

}  // namespace kb::render
