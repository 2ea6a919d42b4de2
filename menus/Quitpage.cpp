/*
 * Opens and closes the quit dialog by activating its object, and ends the application on
 * confirmation.
 */
#include "menus/Quitpage.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "menus/Menupage.h"

void Quitpage::reflect(kb::ClassBuilder<Quitpage>& c) {
    c.field("Dialog", &Quitpage::Dialog)
        .op("Askquit", &Quitpage::Askquit)
        .op("Confirmquit", &Quitpage::Confirmquit)
        .op("Cancelquit", &Quitpage::Cancelquit);
}
KB_COMPONENT(Quitpage);

void Quitpage::Awake() {
    // Starts the dialog closed, whatever state the scene left it in.
    if (kb::GameObject* d = Dialog.get()) d->setActive(false);
}

void Quitpage::Askquit() {
    // The sound comes from the menu page; without one the dialog still opens, silently.
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
    if (kb::GameObject* d = Dialog.get()) d->setActive(true);
}

void Quitpage::Confirmquit() {
    kb::log::debug("Quit from the main menu");
    kb::Application::quit();
}

void Quitpage::Cancelquit() {
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
    if (kb::GameObject* d = Dialog.get()) d->setActive(false);
}
