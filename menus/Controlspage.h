// The controls page, from the settings page: a row for each keyboard action with its key. The
// player picks a row and presses the key to put it on; Escape leaves it as it was. A key another
// action has is swapped with it, and the notice line names that action and where it went. The
// keys are stored in the profile at once (profile/KeyBindings) and used by the next key press.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Controlspage : public kb::Component {
public:
    kb::Ref<kb::GameObject> Page;
    std::vector<kb::Ref<kb::Text>> Labeltexts;  // row k: action k's name
    std::vector<kb::Ref<kb::Text>> Keytexts;    // row k: its key
    kb::Ref<kb::Text> Noticetext;

    int Waitingrow = -1;  // read-out: the row waiting for its key, or -1

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void Open();
    void Close();
    void Pick(int row);
    void Resetdefaults();
    void Refresh();

    static void reflect(kb::ClassBuilder<Controlspage>& c);

private:
    void notice(const std::string& text);
    void keyChosen(std::string_view key);
};
