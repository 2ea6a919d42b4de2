// Named references to content assets (audio clips, sprites, models) and bound operation calls.
// Scene data names an asset by its file stem under content/audio or content/sprites.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

namespace kb {

class Component;
struct OpInfo;

template <class Tag>
struct Asset {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Asset&) const = default;
};

struct AudioClipTag { static constexpr const char* kAssetType = "AudioClip"; };
struct SpriteTag { static constexpr const char* kAssetType = "Sprite"; };
struct ModelTag { static constexpr const char* kAssetType = "Model"; };
struct TextureTag { static constexpr const char* kAssetType = "Texture"; };
using AudioClip = Asset<AudioClipTag>;
using Sprite = Asset<SpriteTag>;
using ModelAsset = Asset<ModelTag>;  // content/models/<name>.glb
using TextureAsset = Asset<TextureTag>;  // content/textures/<name>.png

// "#id:Type.Operation" with an optional argument, as a UI button binds it.
struct CallBinding {
    Ref<Component> target;
    // Or a static slot (AdManager.Instance), read at each call: the binding reaches whatever
    // the slot holds then, such as a facade kept alive from another scene.
    const StaticInfo* slot = nullptr;
    const OpInfo* op = nullptr;
    std::vector<Value> arg;  // empty or one element
    // Runs the operation when its target is alive; false when it is not.
    bool call() const;
};

}  // namespace kb
