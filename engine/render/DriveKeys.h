// The keyboard's driving keys, in one table. The window turns SDL key state into kb::Input
// through it every frame; a key going down is also handed to kb::pressKey by its SDL name, which
// switches the camera and presses the button listing that key as a shortcut.
#pragma once

#include <SDL2/SDL_scancode.h>

#include "engine/core/Input.h"

namespace kb::render {

enum class KeyAction { Throttle, Brake, SteerLeft, SteerRight, Handbrake, None };

struct KeyBinding {
    SDL_Scancode scancode;
    Key key;          // the engine's key-state slot
    KeyAction action;
};

inline constexpr KeyBinding kKeyBindings[] = {
    {SDL_SCANCODE_W, Key::W, KeyAction::Throttle},
    {SDL_SCANCODE_UP, Key::Up, KeyAction::Throttle},
    {SDL_SCANCODE_S, Key::S, KeyAction::Brake},
    {SDL_SCANCODE_DOWN, Key::Down, KeyAction::Brake},
    {SDL_SCANCODE_A, Key::A, KeyAction::SteerLeft},
    {SDL_SCANCODE_LEFT, Key::Left, KeyAction::SteerLeft},
    {SDL_SCANCODE_D, Key::D, KeyAction::SteerRight},
    {SDL_SCANCODE_RIGHT, Key::Right, KeyAction::SteerRight},
    {SDL_SCANCODE_SPACE, Key::Space, KeyAction::Handbrake},
    {SDL_SCANCODE_C, Key::C, KeyAction::None},
    {SDL_SCANCODE_P, Key::P, KeyAction::None},
    {SDL_SCANCODE_ESCAPE, Key::Escape, KeyAction::None},
    {SDL_SCANCODE_RETURN, Key::Return, KeyAction::None},
    {SDL_SCANCODE_M, Key::M, KeyAction::None},
};

}  // namespace kb::render
