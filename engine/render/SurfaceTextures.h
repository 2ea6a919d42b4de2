// Surface textures from content/textures/<name>.png: tiling, mipmapped, loaded through stb_image
// on first use and kept for the life of the window. One that cannot be read is logged once and
// the surface is drawn in its plain colour.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace kb::render {

struct SurfaceTexture {
    GLuint id = 0;
};

class SurfaceTextures {
public:
    const SurfaceTexture* find(const std::string& name);
    void clear();
    // Trilinear (two mipmap levels blended a pixel) or the nearest level alone; for every
    // texture, those loaded and those to come.
    void setSmooth(bool smooth);

private:
    void applyFilter(GLuint texture) const;
    std::unordered_map<std::string, SurfaceTexture> byName_;
    bool smooth_ = true;
};

}  // namespace kb::render
