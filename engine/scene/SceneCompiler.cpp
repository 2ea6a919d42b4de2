/*
 * Compiles a scene or template document into a flat plan of objects, components and field values,
 * collecting faults as it goes instead of stopping at the first. run works in two passes: collect
 * creates the objects and component slots and registers ids, then resolve fills in fields, parents
 * and overrides, which may name objects further down the file. A template instance is a copy of
 * the template's own compiled plan, with its indices shifted to their new place. Objects are known
 * by their index in plan_.objects throughout. Faults carry the current entry's number, and finish
 * has to follow run to sort them into the plan.
 */
#include "engine/scene/SceneCompiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace kb::scene {

using nlohmann::json;

namespace {

// Ids name objects in references ("#id", "#id:Type", "#inst/part"), so they keep clear of that syntax.
const char* badIdReason(const std::string& id) {
    // Null means the id is acceptable.
    if (id.empty()) return "an id may not be empty";
    // An id like "lamp/bulb" would read as the part "bulb" of an instance "lamp".
    if (id.find_first_of("/:#") != std::string::npos) return "an id may not contain '/', ':' or '#'";
    return nullptr;
}

}  // namespace

const ClassInfo* findComponentClass(const std::string& name) {
    const ClassInfo* cls = TypeRegistry::get().find(name);
    if (!cls) return nullptr;
    if (cls->isComponent()) return cls;
    // An abstract base registered on its own (a collider base) is a component class too.
    for (const ClassInfo* c : TypeRegistry::get().all())
        if (c != cls && c->isComponent() && c->isA(cls)) return cls;
    // Null covers both an unregistered name and a registered class that no component derives from.
    // A base class that passes can name a component in an override, while collectComponents
    // refuses it if it has no create.
    return nullptr;
}

std::string describeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list of " + std::to_string(j.size());
        case json::value_t::string: {
            std::string s = j.dump();
            // Long strings are cut to 45 characters plus the dots, so one value cannot swamp a
            // fault line.
            if (s.size() > 48) s = s.substr(0, 45) + "...";
            return "string " + s;
        }
        default: return "number " + j.dump();
    }
}

std::string faultLine(const std::string& file, const std::string& object, const std::string& field,
                      const std::string& what) {
    return fmt::format("{}: object \"{}\": {}: {}", file, object, field, what);
}

void Compiler::fault(const std::string& object, const std::string& field, const std::string& what) {
    faults_.emplace_back(current_, faultLine(file_, object, field, what));
}

// Takes a finished line as it is, which lets a template's faults keep the file and object they
// were found in.
void Compiler::note(std::string line) { faults_.emplace_back(current_, std::move(line)); }

void Compiler::run(const json& doc) {
    // The file's stem is the default name, "harbor" for "harbor.json", until a valid "name"
    // replaces it.
    plan_.sceneName = std::filesystem::path(file_).stem().string();
    if (!doc.is_object()) {
        note(file_ + ": top level: expected {\"name\": ..., \"objects\": [...]}, got " +
                               describeJson(doc));
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "name") {
            if (it->is_string()) plan_.sceneName = it->get<std::string>();
            else note(file_ + ": name: expected a string, got " + describeJson(*it));
        } else if (it.key() != "objects") {
            // Unknown keys are reported, but the objects are still compiled, so one run shows as
            // many faults as it can.
            note(file_ + ": " + it.key() + ": unknown key");
        }
    }
    auto objs = doc.find("objects");
    if (objs == doc.end()) return;  // an empty scene
    if (!objs->is_array()) {
        note(file_ + ": objects: expected a list of objects, got " + describeJson(*objs));
        return;
    }
    entries_.reserve(objs->size());
    // Templates are the files under a "templates" folder (scenes never are).
    const bool isTemplate = file_.find("/templates/") != std::string::npos;
    // True for a template whose single object is itself an instance; collectInstance then also
    // registers the inner template's part ids without a prefix.
    singleInstance_ = isTemplate && objs->size() == 1 && (*objs)[0].is_object() && (*objs)[0].contains("template");
    for (size_t k = 0; k < objs->size(); ++k) {
        // Faults raised from here on belong to entry k, which is what finish sorts by.
        current_ = static_cast<int>(k);
        collect((*objs)[k], k);
    }

    // Ids are published once all entries are collected, because a later entry can make an earlier
    // name ambiguous or claim it as an explicit id.
    for (auto& [id, idx] : explicitIds_) plan_.ids[id] = idx;
    for (auto& [id, idx] : implicitIds_)
        if (!plan_.ambiguous.count(id)) plan_.ids.emplace(id, idx);  // an explicit id wins
    // A name shared by several objects is no longer ambiguous if one object has it as its id: with
    // two objects named "Door" and a third whose id is "Door", the third is meant.
    for (auto it = plan_.ambiguous.begin(); it != plan_.ambiguous.end();)
        it = explicitIds_.count(*it) ? plan_.ambiguous.erase(it) : std::next(it);

    for (size_t k = 0; k < entries_.size(); ++k) {
        current_ = entries_[k].order;
        resolve(entries_[k]);
    }
    // Comes last because it needs the parents of all objects to be set.
    checkCycles();
}

void Compiler::finish() {
    // In file order, whichever pass found them.
    std::stable_sort(faults_.begin(), faults_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Equal lines are kept once. Two instances of the same faulty template, for example, both pass
    // on that template's faults.
    for (auto& f : faults_)
        if (std::find(plan_.faults.begin(), plan_.faults.end(), f.second) == plan_.faults.end())
            plan_.faults.push_back(std::move(f.second));
    faults_.clear();
}

// ---------------------------------------------------------------- pass 1

void Compiler::registerId(const std::string& id, int index, bool explicitId, const std::string& objName) {
    if (explicitId) {
        // The first object keeps a duplicated explicit id, and the second is a fault at once.
        if (!explicitIds_.emplace(id, index).second) fault(objName, "id", fmt::format("duplicate id \"{}\"", id));
        return;
    }
    // A repeated name is no fault in itself; it is only marked, and lookup complains if something
    // refers to it.
    if (!implicitIds_.emplace(id, index).second) plan_.ambiguous.insert(id);
}

void Compiler::collect(const json& j, size_t k) {
    Entry e;
    e.json = &j;
    e.order = static_cast<int>(k);
    // Messages call the entry "objects[3]" until a usable name or id is found.
    e.name = fmt::format("objects[{}]", k);
    if (!j.is_object()) {
        fault(e.name, "entry", "expected an object, got " + describeJson(j));
        // No entry is stored, so the second pass does not see this item and it gets no object in
        // the plan.
        return;
    }
    std::string id, name;
    bool hasId = false, hasName = false;
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
            hasName = true;
        } else {
            fault(e.name, "name", "expected a string, got " + describeJson(*it));
        }
    }
    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string()) {
            fault(hasName ? name : e.name, "id", "expected a string, got " + describeJson(*it));
        } else if (const char* why = badIdReason(it->get<std::string>())) {
            // The object is still compiled without its bad id and can be found by its name, if it
            // has one.
            fault(hasName ? name : e.name, "id", fmt::format("\"{}\": {}", it->get<std::string>(), why));
        } else {
            id = it->get<std::string>();
            hasId = true;
        }
    }
    if (hasName) e.name = name;
    else if (hasId) e.name = id;

    // The key other files and this one use for the object: its id, else its name.
    std::string idKey = hasId ? id : (hasName ? name : std::string());

    if (j.contains("template")) {
        if (!collectInstance(j, e, hasId ? id : std::string())) {
            // Stands in for the broken instance so references to it raise no second fault.
            e.index = static_cast<int>(plan_.objects.size());
            plan_.objects.push_back(PlanObject{});
            plan_.objects.back().name = e.name;
            broken_.insert(e.index);
            // With "lamp/" recorded, a reference to "lamp/bulb" is known to point into the broken
            // instance, and lookup stays quiet about it.
            if (!idKey.empty()) brokenPrefixes_.push_back(idKey + "/");
        }
        if (!idKey.empty()) registerId(idKey, e.index, hasId, e.name);
        entries_.push_back(std::move(e));
        return;
    }

    if (!hasName && !hasId) e.name = "GameObject";
    e.index = static_cast<int>(plan_.objects.size());
    plan_.objects.emplace_back();
    plan_.objects.back().name = e.name;
    if (auto it = j.find("components"); it != j.end())
        collectComponents(*it, e, plan_.objects.back(), "components");
    if (!idKey.empty()) registerId(idKey, e.index, hasId, e.name);
    entries_.push_back(std::move(e));
}

// Copies a template's compiled objects into this plan and registers their ids. False means a fault
// has been reported and no object was added, so collect can put its own empty object in place.
bool Compiler::collectInstance(const json& j, Entry& e, const std::string& explicitId) {
    const json& t = j["template"];
    if (!t.is_string()) {
        fault(e.name, "template", "expected a template name, got " + describeJson(t));
        return false;
    }
    std::string tplName = t.get<std::string>();
    std::filesystem::path path = Engine::get().templateFile(tplName);
    if (tplName.empty() || path.empty()) {
        fault(e.name, "template", fmt::format("bad template name \"{}\"", tplName));
        return false;
    }
    std::string tplFile = path.string();
    // Has to come before compileFile, or a template that contains itself would be compiled inside
    // itself again.
    if (isCompiling(tplFile)) {
        fault(e.name, "template", fmt::format("template \"{}\" contains itself", tplName));
        return false;
    }
    std::shared_ptr<const Plan> tpl = compileFile(tplFile);
    // Taken over before the checks below, so the plan lists the template's files even when the
    // instance fails.
    plan_.deps.insert(plan_.deps.end(), tpl->deps.begin(), tpl->deps.end());
    if (tpl->deps.empty() || !tpl->deps.front().exists) {
        fault(e.name, "template", fmt::format("no template \"{}\" ({})", tplName, tplFile));
        return false;
    }
    if (!tpl->faults.empty()) {
        // The template's own faults are passed on first, then one more names the instance that
        // uses it.
        for (const std::string& f : tpl->faults) note(f);
        fault(e.name, "template", fmt::format("template \"{}\" has faults", tplName));
        return false;
    }
    int root = tpl->root();
    if (root < 0) {
        fault(e.name, "template", fmt::format("template \"{}\" has no objects", tplName));
        return false;
    }

    e.tpl = tpl;
    // The shift for all copied indices. With 10 objects already in the plan, template object 2
    // becomes 12 and a parent of 0 becomes 10.
    e.base = static_cast<int>(plan_.objects.size());
    for (const PlanObject& o : tpl->objects) {
        plan_.objects.push_back(o);
        PlanObject& c = plan_.objects.back();
        // A negative parent means none and must stay so.
        if (c.parent >= 0) c.parent += e.base;
        // References inside field values are template indices too; without the shift they would
        // point at unrelated objects of this plan.
        for (PlanComponent& comp : c.components)
            for (PlanField& f : comp.fields) f.value.offsetTargets(e.base);
    }
    e.index = e.base + root;
    // This reference stays valid to the end of the method, because nothing below adds to
    // plan_.objects.
    PlanObject& rootObj = plan_.objects[static_cast<size_t>(e.index)];
    // The instance's name replaces that of the template's root; without one the root keeps its
    // own.
    if (j.contains("name") && j["name"].is_string()) rootObj.name = j["name"].get<std::string>();
    e.name = rootObj.name;

    // The parts are reachable from outside as "instance/localId".
    std::string prefix = !explicitId.empty() ? explicitId
                         : (j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "");
    // collect will report the repeated id itself. Registering the parts as well would add a fault
    // for each of them.
    bool dupInstance = !explicitId.empty() && explicitIds_.count(explicitId);
    if (!prefix.empty() && !dupInstance) {
        // Parts under an instance id count as explicit. Under a mere name they are implicit, so
        // two instances named "Lamp" make "Lamp/bulb" ambiguous instead of faulty.
        for (const auto& [local, idx] : tpl->ids) registerId(prefix + "/" + local, e.base + idx, !explicitId.empty(), e.name);
        for (const std::string& amb : tpl->ambiguous) plan_.ambiguous.insert(prefix + "/" + amb);
    }
    // A file that is only an instance of another template (a variant with a few overrides) keeps
    // that template's part ids, so whoever overrides the variant's parts needs no prefix.
    if (singleInstance_)
        for (const auto& [local, idx] : tpl->ids) registerId(local, e.base + idx, false, e.name);

    // Marks where the instance's own components start, behind those copied from the template, so
    // that resolve can find them again.
    e.firstExtra = rootObj.components.size();
    if (auto it = j.find("components"); it != j.end()) collectComponents(*it, e, rootObj, "components");
    return true;
}

// Creates the component slots without their fields, so that in the second pass hasComponent can
// already answer for objects later in the file.
void Compiler::collectComponents(const json& list, Entry& e, PlanObject& obj, const std::string& label) {
    if (!list.is_array()) {
        fault(e.name, label, "expected a list of components, got " + describeJson(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string at = fmt::format("{}[{}]", label, i);
        PlanComponent pc;
        if (!c.is_object()) {
            fault(e.name, at, "expected a component {\"type\": ...}, got " + describeJson(c));
        } else if (!c.contains("type") || !c["type"].is_string()) {
            fault(e.name, at, "missing \"type\" (a component type name)");
        } else {
            std::string type = c["type"].get<std::string>();
            const ClassInfo* cls = findComponentClass(type);
            if (!cls) fault(e.name, at, fmt::format("unknown component type \"{}\"", type));
            else if (!cls->create) fault(e.name, at, fmt::format("\"{}\" cannot be added to an object", type));
            else pc.cls = cls;
        }
        // A rejected component still gets a slot, with no class, so that slot numbers match list
        // positions in resolveComponents.
        obj.components.push_back(std::move(pc));
    }
}

// ---------------------------------------------------------------- pass 2

void Compiler::resolve(Entry& e) {
    // A broken instance has only an empty object here, and reading its other keys would raise
    // faults that follow from the first.
    if (e.index < 0 || broken_.count(e.index)) return;
    const json& j = *e.json;
    PlanObject& obj = plan_.objects[static_cast<size_t>(e.index)];
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = *it;
        // These were dealt with in the first pass.
        if (key == "id" || key == "name" || key == "template") continue;
        if (key == "parent") {
            if (v.is_null()) continue;
            if (!v.is_string()) {
                fault(e.name, "parent", "expected an object id, got " + describeJson(v));
                continue;
            }
            std::string pid = v.get<std::string>();
            // Both "#lamp" and "lamp" name the same parent.
            if (!pid.empty() && pid.front() == '#') pid.erase(0, 1);
            int p = lookup(pid, e, "parent");
            // lookup has already reported the problem, or found that it was reported earlier.
            if (p < 0) continue;
            if (p == e.index) fault(e.name, "parent", "an object cannot be its own parent");
            else obj.parent = p;
        } else if (key == "components") {
            // A value that is not a list was reported by collectComponents, so it is passed over
            // here.
            if (v.is_array()) resolveComponents(v, e, e.tpl ? e.firstExtra : 0);
        } else if (key == "overrides" && e.tpl) {
            resolveOverrides(v, e);
        } else if (!objectKey(key, v, e, obj, key)) {
            fault(e.name, key, e.tpl ? "unknown key of a template instance" : "unknown key");
        }
    }
}

// Handles the keys that plain objects, instances and overridden parts share. A known key with a
// bad value still returns true, because its fault is already reported; false means only that the
// key is not one of these.
bool Compiler::objectKey(const std::string& key, const json& v, Entry& e, PlanObject& obj, const std::string& label) {
    if (key == "active") {
        if (v.is_boolean()) obj.active = v.get<bool>();
        else fault(e.name, label, "expected true or false, got " + describeJson(v));
    } else if (key == "tag") {
        if (v.is_string()) obj.tag = v.get<std::string>();
        else fault(e.name, label, "expected a string, got " + describeJson(v));
    } else if (key == "layer") {
        // The range is checked in 64 bits before narrowing: 4294967297 could otherwise wrap to 1
        // and pass for a layer.
        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31) obj.layer = v.get<int>();
        else fault(e.name, label, "expected a layer number 0..31, got " + describeJson(v));
    } else if (key == "position") {
        vec3(v, obj.position, e, label);
    } else if (key == "rotation") {
        vec3(v, obj.rotation, e, label);
    } else if (key == "scale") {
        vec3(v, obj.scale, e, label);
    } else {
        return false;
    }
    return true;
}

void Compiler::resolveComponents(const json& list, Entry& e, size_t first) {
    PlanObject& obj = plan_.objects[static_cast<size_t>(e.index)];
    // Pairs list item i with slot first + i. If the template's root has 3 components, the
    // instance's first own component is slot 3.
    for (size_t i = 0; i < list.size() && first + i < obj.components.size(); ++i) {
        PlanComponent& comp = obj.components[first + i];
        if (comp.cls && list[i].is_object()) resolveFields(list[i], e, comp, comp.cls->name, true);
    }
}

void Compiler::resolveFields(const json& fields, Entry& e, PlanComponent& comp, const std::string& label,
                             bool skipType) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A component entry carries its class under "type", which is no field. An override names
        // the class in its key instead, so there "type" is looked up like any other field.
        if (skipType && it.key() == "type") continue;
        std::string at = label + "." + it.key();
        // The class's own fields are looked up first, so a listed "enabled" field takes precedence
        // over the general switch below.
        const FieldInfo* f = comp.cls->findField(it.key());
        if (!f) {
            // Every component can be switched off in scene data, whether or not it lists the field.
            if (it.key() == "enabled") {
                if (it->is_boolean()) comp.enabled = it->get<bool>() ? 1 : 0;
                else fault(e.name, at, "expected true or false, got " + describeJson(*it));
            } else {
                fault(e.name, at, "unknown field");
            }
            continue;
        }
        PlanField pf;
        pf.field = f;
        // Fields are appended, not replaced: after an override the list can hold the same field
        // twice, the template's value first and the override's behind it. A value that does not
        // convert is left out.
        if (value(*f->type, *it, pf.value, e, at)) comp.fields.push_back(std::move(pf));
    }
}

void Compiler::resolveOverrides(const json& overrides, Entry& e) {
    if (!overrides.is_object()) {
        fault(e.name, "overrides", "expected {\"<part id>\": {\"<Type>\": {\"field\": value}}}, got " +
                                       describeJson(overrides));
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& local = it.key();
        std::string at = "overrides." + local;
        // Part ids are the template's own, so the key is "bulb" here, not "lamp/bulb".
        auto found = e.tpl->ids.find(local);
        if (found == e.tpl->ids.end()) {
            fault(e.name, at,
                  e.tpl->ambiguous.count(local)
                      ? fmt::format("several parts are named \"{}\" in the template; give them ids", local)
                      : fmt::format("the template has no part \"{}\"", local));
            continue;
        }
        if (!it->is_object()) {
            fault(e.name, at, "expected {\"<Type>\": {\"field\": value}}, got " + describeJson(*it));
            continue;
        }
        // Changes the copy in this plan; the compiled template, which other instances may share,
        // stays as it was.
        PlanObject& part = plan_.objects[static_cast<size_t>(e.base + found->second)];
        for (auto kv = it->begin(); kv != it->end(); ++kv) {
            std::string kat = at + "." + kv.key();
            if (kv.key() == "name") {
                if (kv->is_string()) part.name = kv->get<std::string>();
                else fault(e.name, kat, "expected a string, got " + describeJson(*kv));
                continue;
            }
            // Object keys are tried before component types, so "layer" or "active" under a part
            // sets the part itself.
            if (objectKey(kv.key(), *kv, e, part, kat)) continue;
            const ClassInfo* cls = findComponentClass(kv.key());
            if (!cls) {
                fault(e.name, kat, fmt::format("unknown component type \"{}\"", kv.key()));
                continue;
            }
            // Matches the class or one derived from it, so a base type can be named. If several
            // components match, the first one gets the override.
            auto comp = std::find_if(part.components.begin(), part.components.end(),
                                     [&](const PlanComponent& c) { return c.cls && c.cls->isA(cls); });
            if (comp == part.components.end()) {
                fault(e.name, kat, fmt::format("part \"{}\" has no {}", local, kv.key()));
                continue;
            }
            if (!kv->is_object()) {
                fault(e.name, kat, "expected {\"field\": value}, got " + describeJson(*kv));
                continue;
            }
            resolveFields(*kv, e, *comp, kat, false);
        }
    }
}

void Compiler::checkCycles() {
    const int n = static_cast<int>(plan_.objects.size());
    // The largest number sorts these faults behind those of the entries.
    current_ = std::numeric_limits<int>::max();
    for (int i = 0; i < n; ++i) {
        int p = plan_.objects[static_cast<size_t>(i)].parent;
        // The step limit matters when the walk enters a loop that does not contain object i: with
        // 3 under 1, 1 under 2 and 2 under 1, a walk from 3 never comes back to 3. The loop is
        // reported from its own members.
        for (int steps = 0; p >= 0 && steps <= n; ++steps) {
            if (p == i) {
                fault(plan_.objects[static_cast<size_t>(i)].name, "parent", "the parent chain loops back to this object");
                // Cutting the link opens the loop, so its other members reach an end and the loop
                // is reported once.
                plan_.objects[static_cast<size_t>(i)].parent = -1;
                break;
            }
            p = plan_.objects[static_cast<size_t>(p)].parent;
        }
    }
}

// ---------------------------------------------------------------- lookups

int Compiler::lookup(const std::string& id, Entry& e, const std::string& label) {
    // Explicit ids win. Ambiguity is tested before the implicit ids, because that map still holds
    // the first object with the shared name. Returns -1 after reporting a fault and -2 when the
    // cause was reported before.
    if (auto it = explicitIds_.find(id); it != explicitIds_.end()) return it->second;
    if (plan_.ambiguous.count(id)) {
        fault(e.name, label, fmt::format("\"{}\" names several objects; give the one meant an id", id));
        return -1;
    }
    if (auto it = implicitIds_.find(id); it != implicitIds_.end()) return it->second;
    for (const std::string& prefix : brokenPrefixes_)
        if (id.rfind(prefix, 0) == 0) return -2;  // inside a faulty instance, already reported
    fault(e.name, label, fmt::format("no object with id \"{}\"", id));
    return -1;
}

bool Compiler::hasComponent(int target, const ClassInfo* cls) const {
    // The components of a broken instance are unknown, so the answer is yes, to raise no second
    // fault.
    if (broken_.count(target)) return true;
    for (const PlanComponent& c : plan_.objects[static_cast<size_t>(target)].components)
        if (c.cls && (!cls || c.cls->isA(cls))) return true;
    return false;
}

}  // namespace kb::scene
