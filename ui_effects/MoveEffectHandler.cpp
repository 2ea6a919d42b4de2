#include "ui_effects/MoveEffectHandler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

KB_ENUM(eMOVE_MODE, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3})

void MoveEffectHandler::reflect(kb::ClassBuilder<MoveEffectHandler>& c) {
    c.field("_moveMode", &MoveEffectHandler::_moveMode)
        .field("moveTime", &MoveEffectHandler::moveTime)
        .field("moveDelay", &MoveEffectHandler::moveDelay)
        .field("defaultValue", &MoveEffectHandler::defaultValue)
        .field("_InitialPosition", &MoveEffectHandler::_InitialPosition);
}
KB_COMPONENT(MoveEffectHandler)

void MoveEffectHandler::OnEnable() {
    kb::GameObject& go = *gameObject();
    kb::Transform& tr = go.transform();
    kb::Vec3 d = _InitialPosition;
    if (kb::dot(d, d) < 1e-10f) _InitialPosition = tr.localPosition();
    kb::Tweens::stop(go);
    tr.setLocalPosition(_InitialPosition);

    const kb::Vec3 world = tr.position();
    float start = 0;
    kb::TweenAxis axis = kb::TweenAxis::y;
    switch (_moveMode) {
        case eMOVE_MODE::Up: start = world.y + defaultValue; break;
        case eMOVE_MODE::Down: start = world.y - defaultValue; break;
        case eMOVE_MODE::Left: start = world.x - defaultValue; axis = kb::TweenAxis::x; break;
        case eMOVE_MODE::Right: start = world.x + defaultValue; axis = kb::TweenAxis::x; break;
        default: return;
    }
    kb::Tweens::moveFrom(go, axis, start, moveTime, moveDelay, true, EaseType::easeInOutBack);
}
