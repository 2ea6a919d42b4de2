// Shared fixture for the physics tests: a clean engine and layer table per test, bodies and
// colliders made in code, and a probe that records trigger and collision reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"

namespace kbtest {

inline std::vector<std::string>& physicsEvents() {
    static std::vector<std::string> v;
    return v;
}

// Records "<own object>:<Callback>:<other object>" for every report it gets.
class ContactProbe : public kb::Component {
public:
    void OnTriggerEnter(kb::Collider& o) override { rec("enter", o.gameObject()->name); }
    void OnTriggerStay(kb::Collider& o) override { rec("stay", o.gameObject()->name); }
    void OnTriggerExit(kb::Collider& o) override { rec("exit", o.gameObject()->name); }
    void OnCollisionEnter(kb::Collision& c) override {
        rec("hit", c.gameObject ? c.gameObject->name : "?");
        lastNormal = c.normal;
    }
    void OnCollisionStay(kb::Collision& c) override {
        if (stays) rec("touch", c.gameObject ? c.gameObject->name : "?");
    }
    kb::Vec3 lastNormal;
    bool stays = false;  // lasting contacts are reported every step: off unless a test asks
    void rec(const char* what, const std::string& other) {
        physicsEvents().push_back(gameObject()->name + ":" + what + ":" + other);
    }
    static void reflect(kb::ClassBuilder<ContactProbe>&) {}
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean() {
        kb::Engine::get().reset();
        kb::Input::reset();
        kb::Physics::resetLayerCollisions();
        kb::Physics::gravity = {0, -9.81f, 0};
        physicsEvents().clear();
    }

    // Frames of exactly one fixed step each.
    static void steps(int n) {
        for (int k = 0; k < n; ++k) kb::Engine::get().frame(kb::Time::fixedDeltaTime());
    }
    static kb::GameObject* staticBox(const char* name, kb::Vec3 pos, kb::Vec3 size, bool trigger = false) {
        kb::GameObject* g = kb::GameObject::create(name);
        g->transform().setPosition(pos);
        auto* box = g->addComponent<kb::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        // Size is read when a collider comes alive: re-enable to apply it.
        box->setEnabled(false);
        box->setEnabled(true);
        return g;
    }
    static kb::Rigidbody* sphereBody(const char* name, kb::Vec3 pos, float radius = 0.5f, bool gravity = true) {
        kb::GameObject* g = kb::GameObject::create(name);
        g->transform().setPosition(pos);
        auto* rb = g->addComponent<kb::Rigidbody>();
        rb->setUseGravity(gravity);
        auto* s = g->addComponent<kb::SphereCollider>();
        s->radius = radius;
        s->setEnabled(false);
        s->setEnabled(true);
        return rb;
    }
};

}  // namespace kbtest
