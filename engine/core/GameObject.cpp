/*
 * Passes creation, destruction and activation changes to the engine, whose object list the
 * searches also walk. An object's effective activation is its own flag combined with its parent's
 * effective one, recomputed down the tree by refreshActiveInHierarchy. Both ways of adding a
 * component end in attach, which takes ownership and registers it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace kb {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, bool active) {
    return Engine::get().createObject(std::move(name), active);
}

void GameObject::destroy(GameObject* go) { Engine::get().destroy(go); }
void GameObject::destroyImmediate(GameObject* go) { Engine::get().destroyImmediate(go); }

GameObject* GameObject::find(std::string_view n) {
    for (GameObject* g : Engine::get().objects())
        if (g && !g->pendingDestroy_ && g->activeInHierarchy_ && g->name == n) return g;
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view t) {
    for (GameObject* g : Engine::get().objects())
        if (g && !g->pendingDestroy_ && g->activeInHierarchy_ && g->tag == t) return g;
    return nullptr;
}

void GameObject::findAllWithTag(std::string_view t, std::vector<GameObject*>& out) {
    // Matches are appended; what `out` already holds stays.
    for (GameObject* g : Engine::get().objects())
        if (g && !g->pendingDestroy_ && g->activeInHierarchy_ && g->tag == t) out.push_back(g);
}

GameObject* GameObject::parent() const {
    Transform* p = transform_.parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::get().onActivationChanged(this);
}

void GameObject::setKeepAlive() {
    if (transform_.parent()) transform_.setParent(nullptr, true);
    keepAlive_ = true;
}

void GameObject::onHierarchyChanged() { Engine::get().onActivationChanged(this); }

void GameObject::refreshActiveInHierarchy(std::vector<GameObject*>& changed) {
    GameObject* p = parent();
    // Reads the parent's stored result, so parents must be refreshed before children: under an
    // inactive parent, a child with activeSelf_ true still gets false.
    bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    // Children are visited even when this object did not change, and each lands in `changed` after
    // its parent.
    for (Transform* c : transform_.children()) c->gameObject()->refreshActiveInHierarchy(changed);
}

Component* GameObject::addComponent(const ClassInfo& cls) {
    if (!cls.create) return nullptr;
    std::unique_ptr<Component> c(cls.create());
    Component* raw = c.get();
    attach(std::move(c), cls.callbacks, &cls);
    return raw;
}

void GameObject::attach(std::unique_ptr<Component> c, uint32_t callbackFlags, const ClassInfo* cls) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->callbacks_ = callbackFlags;
    raw->class_ = cls;
    raw->classIndex_ = cls ? cls->index : 0;
    // Flags are merged, so 0b01 followed by 0b10 gives 0b11.
    partCallbacks_ |= callbackFlags;
    components_.push_back(std::move(c));
    // Comes last, so the engine receives a component that already has its owner, flags and class
    // and sits in the list.
    Engine::get().registerComponent(raw);
}

// The first match in the order of adding wins, and a component of a derived class counts through
// isA; an unregistered name gives null.
Component* GameObject::getComponentByClass(std::string_view className) const {
    const ClassInfo* want = TypeRegistry::get().find(className);
    if (!want) return nullptr;
    for (auto& c : components_)
        if (c && c->classInfo() && c->classInfo()->isA(want)) return c.get();
    return nullptr;
}

}  // namespace kb
