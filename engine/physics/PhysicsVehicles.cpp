// A body with wheels drives as a Bullet raycast vehicle, rebuilt whenever its wheels change.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace kb {

void PhysicsWorld::Impl::rebuildVehicle(BodyState& b) {
    b.wheelsDirty = false;
    if (b.vehicle) {
        world.removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    for (WheelState* w : b.wheels) w->index = -1;
    if (b.wheels.empty()) return;
    std::sort(b.wheels.begin(), b.wheels.end(),
              [](const WheelState* x, const WheelState* y) { return x->serial < y->serial; });
    if (!b.raycaster) {
        auto caster = std::make_unique<PerVehicleRaycaster>();
        caster->world = &world;
        caster->gate = &wheelGate;
        caster->step = &steps;
        caster->body = &b;
        b.raycaster = std::move(caster);
    }
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    Transform& bt = b.rb->gameObject()->transform();
    for (size_t k = 0; k < b.wheels.size(); ++k) {
        WheelCollider& w = *b.wheels[k]->w;
        Vec3 hardWorld = w.gameObject()->transform().transformPoint(w.center);
        Vec3 hardLocal = bt.inverseTransformPoint(hardWorld) - b.com;
        float rest = std::max(0.01f, w.suspensionDistance);
        btWheelInfo& info = b.vehicle->addWheel(toBt(hardLocal), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                                std::max(0.01f, w.radius), tuning, hardLocal.z > 0);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.suspensionDamping;
        info.m_wheelsDampingRelaxation = w.suspensionDamping * 1.2f;
        info.m_frictionSlip = w.friction;
        info.m_rollInfluence = 0.1f;
        info.m_maxSuspensionTravelCm = rest * 100;
        info.m_maxSuspensionForce = 1e9f;
        b.wheels[k]->index = static_cast<int>(k);
    }
    b.vehicle->resetSuspension();
    world.addAction(b.vehicle.get());
    b.body->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::applyWheelInputs(BodyState& b, float dt) {
    if (!b.vehicle) return;
    static_cast<PerVehicleRaycaster*>(b.raycaster.get())->next = 0;
    const btScalar mass = b.body->getInvMass() > 0 ? 1 / b.body->getInvMass() : 0;
    const int n = b.vehicle->getNumWheels();
    const btVector3 fwd = b.body->getWorldTransform().getBasis().getColumn(2);
    const btScalar along = btFabs(b.body->getLinearVelocity().dot(fwd));
    for (WheelState* ws : b.wheels) {
        WheelCollider& w = *ws->w;
        ws->layer = ws->go->layer;
        if (ws->index < 0) continue;
        const float r = std::max(0.01f, w.radius);
        b.vehicle->setSteeringValue(w.steerAngle * kDeg2Rad, ws->index);
        // Grip follows the ground under the tyre (a drivetrain lowers it on grass).
        b.vehicle->getWheelInfo(ws->index).m_frictionSlip = w.friction;
        if (w.brakeTorque > 0) {
            // Bullet stops each wheel's contact as if it carried the whole body, so left alone
            // four braking wheels overshoot near rest and the body shudders; share the stopping
            // impulse out, with a floor that still holds the body against a modest slope.
            btScalar want = btScalar(w.brakeTorque) / r * dt;
            btScalar share = mass * btMax(along, btScalar(0.2f * 9.81f * dt)) / btScalar(btMax(1, n));
            b.vehicle->applyEngineForce(0, ws->index);
            b.vehicle->setBrake(btMin(want, share), ws->index);
        } else {
            b.vehicle->applyEngineForce(w.motorTorque / r, ws->index);
            b.vehicle->setBrake(0, ws->index);
        }
    }
}

// ---- wheel read-outs ----

btWheelInfo* wheelInfoOf(const WheelState* ws) {
    // The returned pointer lies inside the vehicle, so it must not be kept across a rebuild.
    if (!ws || !ws->body || !ws->body->vehicle || ws->index < 0 || ws->index >= ws->body->vehicle->getNumWheels())
        return nullptr;
    return &ws->body->vehicle->getWheelInfo(ws->index);
}

}  // namespace kb
