// Building a checked plan into scene objects.
#include "engine/scene/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/ScenePlan.h"

namespace kb {

namespace {

using scene::PlanValue;

// Matches through isA, so a component of a derived class satisfies a request for its base. The
// first match in the object's component order wins, null slots are skipped, and null comes back
// when nothing matches.
Component* componentOf(GameObject* g, const ClassInfo* cls) {
    for (const auto& c : g->components())
        if (c && c->classInfo() && c->classInfo()->isA(cls)) return c.get();
    return nullptr;
}

// Turns a checked plan value into a runtime one, recursing through lists. objs must be indexed
// exactly like the plan's objects, because target is used as a direct index into it. It may be
// empty only when no target is set anywhere in the value.
Value realise(const PlanValue& pv, const std::vector<GameObject*>& objs) {
    if (pv.isList) {
        Value v;
        v.kind = Kind::List;
        v.list.reserve(pv.items.size());
        for (const PlanValue& item : pv.items) v.list.push_back(realise(item, objs));
        return v;
    }
    GameObject* target = pv.target >= 0 ? objs[static_cast<size_t>(pv.target)] : nullptr;
    switch (pv.ref) {
        case PlanValue::RefKind::None: return pv.value;
        case PlanValue::RefKind::Object: return Value::ofObject(target);
        case PlanValue::RefKind::Component: return Value::ofComponent(componentOf(target, pv.cls));
        // The copy keeps the op name and arguments already stored in the plan value. Only the
        // component and its object are filled in here, since they exist per build while the plan
        // is shared.
        case PlanValue::RefKind::Call: {
            Value v = pv.value;
            v.component = componentOf(target, pv.cls);
            v.object = target;
            return v;
        }
    }
    return pv.value;
}

}  // namespace

namespace {

// Guards the call to realise with an empty object list: a target at any depth of a nested list
// would index past its end.
bool referencesObjects(const PlanValue& pv) {
    if (pv.ref != PlanValue::RefKind::None || pv.target >= 0) return true;
    for (const PlanValue& item : pv.items)
        if (referencesObjects(item)) return true;
    return false;
}

}  // namespace

bool readSceneField(const std::filesystem::path& file, std::string_view type, std::string_view field, Value& out) {
    std::shared_ptr<const scene::Plan> plan = scene::compileFile(file.string());
    if (!plan->faults.empty()) return false;
    for (const scene::PlanObject& o : plan->objects)
        for (const scene::PlanComponent& c : o.components) {
            // The class name must match exactly, so a derived class is not found by its base's
            // name. The first matching component settles the answer, even if a later one sets the
            // field.
            if (!c.cls || c.cls->name != type) continue;
            // Later entries (overrides) win, as when the scene is built.
            const scene::PlanField* found = nullptr;
            // No early exit, so the last entry is kept: with speed set to 5 by a template and then
            // to 8 by an override, found ends on the 8.
            for (const scene::PlanField& f : c.fields)
                if (f.field && f.field->name == field) found = &f;
            if (!found || referencesObjects(found->value)) return false;
            out = realise(found->value, {});
            return true;
        }
    return false;
}

std::vector<std::string> validateSceneFile(const std::filesystem::path& file) {
    return scene::compileFile(file.string())->faults;
}

SceneBuildResult buildSceneFile(const std::filesystem::path& file) {
    SceneBuildResult r;
    // Holding the shared pointer keeps the plan alive through the build, even if the cache drops
    // or replaces its entry meanwhile.
    std::shared_ptr<const scene::Plan> plan = scene::compileFile(file.string());
    r.sceneName = plan->sceneName;
    r.faults = plan->faults;
    // Leaves before beginCreation, so a faulty file creates nothing and the begin/end pair stays
    // balanced.
    if (!r.ok()) return r;

    Engine& engine = Engine::get();
    engine.beginCreation();
    const size_t n = plan->objects.size();
    std::vector<GameObject*> objs(n);
    for (size_t k = 0; k < n; ++k) {
        const scene::PlanObject& o = plan->objects[k];
        GameObject* g = engine.createObject(o.name, o.active);
        g->tag = o.tag;
        g->layer = o.layer;
        g->transform().setLocalPosition(o.position);
        g->transform().setLocalEulerAngles(o.rotation);
        g->transform().setLocalScale(o.scale);
        objs[k] = g;
    }
    // Parenting waits until every object exists, so a parent may stand later in the plan than its
    // child.
    for (size_t k = 0; k < n; ++k) {
        int p = plan->objects[k].parent;
        if (p >= 0) objs[k]->transform().setParent(&objs[static_cast<size_t>(p)]->transform(), false);
        else r.roots.push_back(objs[k]);
    }
    // Every component exists before any field is set, so references find their targets.
    std::vector<std::vector<Component*>> comps(n);
    // A null is pushed for an entry without a class, so comps[k][m] still lines up with
    // components[m] in the next loop.
    for (size_t k = 0; k < n; ++k)
        for (const scene::PlanComponent& pc : plan->objects[k].components)
            comps[k].push_back(pc.cls ? objs[k]->addComponent(*pc.cls) : nullptr);
    for (size_t k = 0; k < n; ++k) {
        const scene::PlanObject& o = plan->objects[k];
        for (size_t m = 0; m < o.components.size(); ++m) {
            Component* c = comps[k][m];
            if (!c) continue;
            for (const scene::PlanField& f : o.components[m].fields)
                if (!f.field->set(c, realise(f.value, objs)))
                    r.faults.push_back(scene::faultLine(file.string(), o.name, o.components[m].cls->name + "." +
                                                                                f.field->name,
                                                        "the value was refused when it was set"));
            // Applied after the fields; -1 leaves the state the constructor chose.
            if (o.components[m].enabled >= 0) c->setEnabled(o.components[m].enabled == 1);
        }
    }
    if (!r.ok()) {
        // Checked values are never refused; should one be, leave nothing half built behind.
        for (GameObject* g : r.roots) engine.destroyImmediate(g);
        // The roots were just destroyed, so the result must not hand out their pointers.
        r.roots.clear();
    }
    engine.endCreation();
    return r;
}

void clearSceneFileCache() { scene::clearPlanCache(); }

}  // namespace kb
