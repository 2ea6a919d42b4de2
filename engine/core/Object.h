// Identity and weak handles for engine objects.
// Every GameObject and Component takes a slot in one table; destroying it bumps the slot's
// generation, so every handle to it reads empty from then on (generation 0 means none).
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace kb {

struct ObjectId {
    uint32_t slot = 0;
    uint32_t gen = 0;  // 0: no object
    bool operator==(const ObjectId&) const = default;
};

class ObjectTable {
public:
    static ObjectId allocate();
    static void release(ObjectId id);
    static bool alive(ObjectId id) {
        return id.gen != 0 && id.slot < gens().size() && gens()[id.slot] == id.gen;
    }

private:
    // Generation of each slot; slot 0 is never handed out. Inline: every handle read checks it.
    static std::vector<uint32_t>& gens() {
        static std::vector<uint32_t> v{0};
        return v;
    }
};

// Base of everything a handle can point at.
class Object {
public:
    Object() : id_(ObjectTable::allocate()) {}
    virtual ~Object() { markDestroyed(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }
    bool isAlive() const { return ObjectTable::alive(id_); }
    // Handles read empty from here on; memory may go later.
    void markDestroyed() {
        if (id_.gen != 0) {
            ObjectTable::release(id_);
            id_.gen = 0;
        }
    }

private:
    ObjectId id_;
};

// Weak handle: the live-object test is `if (auto* p = ref.get())`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p), id_(p ? p->objectId() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return p_ && ObjectTable::alive(id_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* p_ = nullptr;
    ObjectId id_;
};

}  // namespace kb
