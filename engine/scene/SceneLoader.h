// Scene and template files (JSON): validation of a whole file, then building its objects.
// The file format is described in content/README.md.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class GameObject;
struct Value;

struct SceneBuildResult {
    std::string sceneName;             // the file's "name"
    std::vector<std::string> faults;   // "file: object \"name\": field: what is wrong"
    std::vector<GameObject*> roots;    // objects of the file without a parent, in file order
    bool ok() const { return faults.empty(); }
};

// Every fault of the file, or none. Reads templates it names from the engine's content folder.
std::vector<std::string> validateSceneFile(const std::filesystem::path& file);

// Validates, then (only when there is no fault) creates every object of the file in the current
// scene. Callers wrap this in Engine::beginCreation/endCreation so callbacks run after wiring.
SceneBuildResult buildSceneFile(const std::filesystem::path& file);

// The value a scene file gives a field of its first component of a type, without building the
// scene: a table kept in scene data can be read where that scene is not loaded. False when the
// file has faults, has no such component or does not set the field, or the value references
// objects (those exist only in a built scene).
bool readSceneField(const std::filesystem::path& file, std::string_view type, std::string_view field, Value& out);

// Checked files are kept, and reread only when one of the files they were made from changes;
// this drops them all.
void clearSceneFileCache();

}  // namespace kb
