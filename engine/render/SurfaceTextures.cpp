/*
 * Loads PNG surface textures by name on first request and keeps each result, failures included, in
 * one map until clear(). find() hands out pointers into that map, so none may be used after
 * clear(). The smoothing choice is applied at load and again to every loaded texture when it
 * changes. All but a cached lookup need a current GL context.
 */
#include "engine/render/SurfaceTextures.h"

#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace kb::render {

const SurfaceTexture* SurfaceTextures::find(const std::string& name) {
    auto it = byName_.find(name);
    // An id of 0 marks a failed load, so a missing file is read and warned about once, not on
    // every call.
    if (it != byName_.end()) return it->second.id ? &it->second : nullptr;
    SurfaceTexture t;
    auto file = Engine::get().contentDir() / "textures" / (name + ".png");
    int w = 0, h = 0, n = 0;
    // The 4 forces four channels whatever the file holds, matching the GL_RGBA upload below.
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!px) {
        log::warn("content fault: texture \"{}\" cannot be read from {}", name, file.string());
    } else {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glGenerateMipmap(GL_TEXTURE_2D);
        applyFilter(t.id);
        glBindTexture(GL_TEXTURE_2D, 0);
        stbi_image_free(px);
    }
    auto [pos, _] = byName_.emplace(name, t);
    return pos->second.id ? &pos->second : nullptr;
}

// Leaves the texture bound; callers unbind afterwards.
void SurfaceTextures::applyFilter(GLuint texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
}

void SurfaceTextures::setSmooth(bool smooth) {
    if (smooth == smooth_) return;
    smooth_ = smooth;
    for (const auto& [_, t] : byName_)
        if (t.id) applyFilter(t.id);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SurfaceTextures::clear() {
    for (auto& [_, t] : byName_)
        if (t.id) glDeleteTextures(1, &t.id);
    byName_.clear();
}

}  // namespace kb::render
