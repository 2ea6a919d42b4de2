/*
 * Exposes the focus and quit flags to reflection as static fields, so no instance is needed.
 */
#include "engine/core/Application.h"

#include "engine/reflect/Reflect.h"

namespace kb {

void Application::reflect(ClassBuilder<Application>& c) { 
    c.staticField("focused", &Application::focused_).staticField("quitRequested", &Application::quitRequested_);
}

}  // namespace kb

KB_CLASS_NAMED(kb::Application, Application);
