// A scene or template file compiled into a plan: every object of the file (template instances
// expanded in place) with parents, transforms, component classes and field values already checked
// and references resolved to plan indices. Validation is compiling; building walks a plan, so a
// plan without faults always builds. Plans are cached per file (see compileFile).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Value.h"

namespace kb {
struct ClassInfo;
struct FieldInfo;
}  // namespace kb

namespace kb::scene {

struct PlanValue {
    enum class RefKind : uint8_t { None, Object, Component, Call };
    Value value;                      // scalars as set; Call: op name in s, argument in list
    RefKind ref = RefKind::None;
    int target = -1;                  // plan index of the referenced object
    const ClassInfo* cls = nullptr;   // Component/Call: the class looked up on the target
    std::vector<PlanValue> items;     // List elements
    bool isList = false;

    void offsetTargets(int by);
};

struct PlanField {
    const FieldInfo* field = nullptr;
    PlanValue value;
};

struct PlanComponent {
    const ClassInfo* cls = nullptr;   // null: the entry was faulty (kept so indices line up)
    std::vector<PlanField> fields;    // applied in order, so a later entry (an override) wins
    int enabled = -1;                 // -1: as constructed, else 0/1
};

struct PlanObject {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    Vec3 scale{1, 1, 1};
    int parent = -1;
    std::vector<PlanComponent> components;
};

// What a plan was made from. A file written moments before it was read may change again within
// the file system's clock tick, so for such a file the content is compared as well.
struct FileStamp {
    std::string path;
    bool exists = false;
    std::filesystem::file_time_type mtime{};
    uintmax_t size = 0;
    size_t hash = 0;
    mutable bool racy = false;  // cleared once the file is seen unchanged well after its last write
    bool fresh() const;
    static FileStamp of(const std::string& path, const std::string* content = nullptr);
};

struct Plan {
    std::string sceneName;
    std::vector<PlanObject> objects;
    // Every id an outside file may use: own ids, and "instance/localId" for parts of instances.
    std::unordered_map<std::string, int> ids;
    std::unordered_set<std::string> ambiguous;  // names shared by several objects without an id
    std::vector<std::string> faults;
    std::vector<FileStamp> deps;               // this file and every template it used
    std::filesystem::path contentDir;          // templates were looked up here

    int root() const;  // first object without a parent, -1 when none
    bool fresh() const;
};

// The plan of a file, from the cache when none of the files it was made from changed.
std::shared_ptr<const Plan> compileFile(const std::string& file);
void clearPlanCache();
// True while the file is being compiled (a template that contains itself).
bool isCompiling(const std::string& file);

// "file: object \"name\": field: what"
std::string faultLine(const std::string& file, const std::string& object, const std::string& field,
                      const std::string& what);

}  // namespace kb::scene
