// The template layer's own menu ("Menu"): plays the template level again, or goes on to the bus
// game's menu. Shows the template level number it would play.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class TemplateMenu : public kb::Component {
public:
    kb::Ref<kb::Text> Leveltext;
    std::string Levelscene = "TemplateLevel";
    std::string Busmenu = "Menupage";

    void Start() override;
    void Playlevel();
    void Busgame();

    static void reflect(kb::ClassBuilder<TemplateMenu>& c);
};
