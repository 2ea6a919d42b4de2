// "Quit the game?" on the main menu: the main page's QUIT button (and Escape there, where there
// is no page to go back to) opens it; YES quits, NO (or Escape again) closes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class Quitpage : public kb::Component {
public:
    kb::Ref<kb::GameObject> Dialog;

    void Awake() override;
    void Askquit();
    void Confirmquit();
    void Cancelquit();

    static void reflect(kb::ClassBuilder<Quitpage>& c);
};
