/*
 * Passes its settings to slideIn on each enable; slideIn fills _InitialPosition the first time and
 * reuses it as home afterwards.
 */
#include "ui_effects/MoveEffectHandler.h"

#include "engine/core/GameObject.h"
#include "ui_effects/SlideIn.h"

void MoveEffectHandler::reflect(kb::ClassBuilder<MoveEffectHandler>& c) {
    c.field("_moveMode", &MoveEffectHandler::_moveMode)
        .field("moveTime", &MoveEffectHandler::moveTime)
        .field("moveDelay", &MoveEffectHandler::moveDelay)
        .field("defaultValue", &MoveEffectHandler::defaultValue)
        .field("_InitialPosition", &MoveEffectHandler::_InitialPosition);
}
KB_COMPONENT(MoveEffectHandler);

void MoveEffectHandler::OnEnable() {
    // The mode is passed as a bare number, so the enumerators must keep the order slideIn expects:
    // Up 0 to Right 3.
    slideIn(*gameObject(), _InitialPosition, static_cast<int>(_moveMode), defaultValue, moveTime, moveDelay, true,
            kb::EaseType::easeInOutBack);
}
