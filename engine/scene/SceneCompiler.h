// Compiles one parsed scene or template file into a Plan (internal to the scene loader).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/ScenePlan.h"

namespace kb {
struct TypeDesc;
}

namespace kb::scene {

class Compiler {
public:
    Compiler(std::string file, Plan& plan) : file_(std::move(file)), plan_(plan) {}
    void run(const nlohmann::json& doc);
    // Moves the faults into the plan, in file order.
    void finish();

private:
    // One entry of the file's "objects" list.
    struct Entry {
        const nlohmann::json* json = nullptr;
        int order = 0;               // position in the file's list
        int index = -1;              // the plan object this entry stands for (an instance: its root)
        std::string name;            // for messages
        std::shared_ptr<const Plan> tpl;  // a template instance
        int base = 0;                // an instance: where its parts start in the plan
        size_t firstExtra = 0;       // an instance: index of its own first component on the root
    };

    // Pass 1: objects, component classes and ids, so that pass 2 can resolve any reference.
    void collect(const nlohmann::json& j, size_t k);
    bool collectInstance(const nlohmann::json& j, Entry& e, const std::string& idKey);
    void collectComponents(const nlohmann::json& list, Entry& e, PlanObject& obj, const std::string& label);
    void registerId(const std::string& id, int index, bool explicitId, const std::string& objName);
    // Pass 2: parents, transforms, field values, overrides.
    void resolve(Entry& e);
    void resolveComponents(const nlohmann::json& list, Entry& e, size_t first);
    void resolveFields(const nlohmann::json& fields, Entry& e, PlanComponent& comp, const std::string& label,
                       bool skipType);
    void resolveOverrides(const nlohmann::json& overrides, Entry& e);
    // An object key (active, tag, ...) onto a plan object; false when the key is not one.
    bool objectKey(const std::string& key, const nlohmann::json& v, Entry& e, PlanObject& obj,
                   const std::string& label);
    void checkCycles();

    // Values. Each reports its own faults under `label` and returns false on any.
    bool value(const TypeDesc& t, const nlohmann::json& j, PlanValue& out, Entry& e, const std::string& label);
    bool reference(const TypeDesc& t, const nlohmann::json& j, PlanValue& out, Entry& e, const std::string& label);
    bool call(const nlohmann::json& j, PlanValue& out, Entry& e, const std::string& label);
    bool vec3(const nlohmann::json& j, Vec3& out, Entry& e, const std::string& label);
    // The plan index for an id; -1 after reporting why not; -2 for a part of an instance that is
    // already reported faulty.
    int lookup(const std::string& id, Entry& e, const std::string& label);
    // The first component of plan object `target` whose class is (or derives from) cls.
    bool hasComponent(int target, const ClassInfo* cls) const;

    void fault(const std::string& object, const std::string& field, const std::string& what);
    void note(std::string line);  // a fault line made elsewhere (a template's own)

    std::string file_;
    Plan& plan_;
    std::vector<Entry> entries_;
    std::vector<std::pair<int, std::string>> faults_;  // (entry, line)
    int current_ = -1;
    std::unordered_map<std::string, int> explicitIds_;
    std::unordered_map<std::string, int> implicitIds_;
    bool singleInstance_ = false;  // the file is one template instance: a variant of that template
    // Stand-ins for instances whose template is missing or faulty, and the "id/" prefixes of their
    // parts: references into them are not reported again.
    std::unordered_set<int> broken_;
    std::vector<std::string> brokenPrefixes_;
};

// A registered component class (abstract bases included) by name, or null.
const ClassInfo* findComponentClass(const std::string& name);

// Shown in messages: `string "abc"`, `number 3`, `object`, ...
std::string describeJson(const nlohmann::json& j);

}  // namespace kb::scene
