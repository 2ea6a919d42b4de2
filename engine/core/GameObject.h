// A scene node: name, tag, layer, activation, a transform and components.
// GameObjects are owned by the engine; create them with GameObject::create or the scene loader
// and remove them with destroy (end of frame) or destroyImmediate.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kb {

class Component;
struct ClassInfo;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new root object in the current scene; active unless told otherwise.
    static GameObject* create(std::string name = "GameObject", bool active = true);
    // Removed at the end of the frame: then OnDisable, OnDestroy, and from then on its handles
    // (and those of its children and components) read empty.
    static void destroy(GameObject* go);
    // The same at once, with its children.
    static void destroyImmediate(GameObject* go);
    // First active object with this name / tag, in scene order.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }

    // Survives scene loads (only root objects are kept; a child is made a root first).
    void setKeepAlive();
    bool keepAlive() const { return keepAlive_; }

    template <class T>
    T* addComponent();
    Component* addComponent(const ClassInfo& cls);  // null when the class is not a component

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* p = componentAs<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* p = componentAs<T>(c.get())) out.push_back(p);
    }
    // Depth first, this object included.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent())
            if (auto* p = g->getComponent<T>()) return p;
        return nullptr;
    }
    Component* getComponentByClass(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends the callback to every component of this object.
    template <class Fn>
    void forEachComponent(Fn&& fn) {
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) fn(*components_[i]);
    }

    // The callbacks (CallbackFlag) some component this object has had overrides: the union, never
    // narrowed when a component goes (a report then is sent for nothing, as before).
    uint32_t partCallbacks() const { return partCallbacks_; }

    bool pendingDestroy() const { return pendingDestroy_; }
    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string n);
    void attach(std::unique_ptr<Component> c, uint32_t callbackFlags, const ClassInfo* cls);
    void onHierarchyChanged();
    void refreshActiveInHierarchy(std::vector<GameObject*>& changed);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t partCallbacks_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAlive_ = false;
    bool pendingDestroy_ = false;
    bool inCreation_ = false;  // built inside begin/endCreation: no callbacks yet
    size_t index_ = 0;         // slot in the engine's object list
};

}  // namespace kb

#include "engine/core/Component.h"

namespace kb {

template <class T>
T* GameObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    attach(std::move(c), callbackFlagsOf<T>(), ClassSlot<T>::info);
    return raw;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = getComponent<T>()) return p;
    for (Transform* c : transform_.children())
        if (auto* p = c->gameObject()->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (Transform* c : transform_.children()) c->gameObject()->getComponentsInChildren<T>(out, includeInactive);
}

}  // namespace kb
