/*
 * Builds the level from the static selections in UIcontrol and then waits for the cargo to run
 * out. Awake finds the start point, switches on the level's group and spawns the bus; Start places
 * the bus, aims the camera and arms the watch; Update asks for the fail screen when GoodsCount is
 * no longer positive. Awake zeroes GoodsCount, so cargo has to be counted in before the first
 * armed Update or the level fails at once.
 */
#include "level/Leveltarget.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "vehicle/ChaseCamera.h"

void Leveltarget::reflect(kb::ClassBuilder<Leveltarget>& c) {
    c.field("Levels", &Leveltarget::Levels)
        .field("Playerpositions", &Leveltarget::Playerpositions)
        .field("Playerobj", &Leveltarget::Playerobj)
        .field("Mapbaseset", &Leveltarget::Mapbaseset)
        .field("count", &Leveltarget::count)
        .staticField("Instantiateplayerobj", &Leveltarget::Instantiateplayerobj)
        .staticField("GoodsCount", &Leveltarget::GoodsCount)
        .field("isGameStart", &Leveltarget::isGameStart);
}
KB_COMPONENT(Leveltarget);

void Leveltarget::Awake() {
    // With nothing to follow, the camera falls back to the bus of the current level.
    kb::ChaseCamera::setFallbackTarget([] { return Instantiateplayerobj.get(); });
    GoodsCount = 0;
    isGameStart = false;

    const int level = UIcontrol::Selectedlevelnumber;
    const std::string startName = "Playerpos" + std::to_string(level);
    for (size_t i = 0; i < Playerpositions.size(); ++i) {
        // No break: with duplicate names the last one wins.
        kb::GameObject* p = Playerpositions[i].get();
        // With no matching name count keeps the value it had, so the start point at that index is
        // used.
        if (p && p->name == startName) count = static_cast<int>(i);
    }

    const std::string groupName = "Level" + std::to_string(level);
    for (auto& group : Levels) {
        kb::GameObject* g = group.get();
        // Groups are only switched on here; the others must already be inactive in the scene.
        if (g && g->name == groupName) g->setActive(true);
    }

    kb::log::debug("Selectedbus:==={}", UIcontrol::Selectedbus);
    // The bus number is part of the resource name: selection 3 spawns TRUCK_3.
    Instantiateplayerobj = kb::Resources::instantiate("TRUCK_" + std::to_string(UIcontrol::Selectedbus));
}

void Leveltarget::Start() {
    // When no CheckTrigger is registered, the Playerobj set in the scene stays in use.
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) Playerobj = bus->gameObject();

    kb::GameObject* player = Playerobj.get();
    // The range check also covers an empty list, where even index 0 is out of bounds; the bus then
    // stays where it spawned.
    kb::GameObject* start =
        count >= 0 && count < static_cast<int>(Playerpositions.size()) ? Playerpositions[count].get() : nullptr;
    if (player && start) {
        player->transform().setPosition(start->transform().position());
        player->transform().setEulerAngles(start->transform().eulerAngles());
        // The start point is the pose a crash before the first save point returns to, whichever
        // of the two first-frame steps ran first.
        if (auto* bus = player->getComponent<CheckTrigger>()) {
            // Read back after the move above, so the order matters: earlier, this would save the
            // spawn pose.
            bus->Savepos = player->transform().position();
            bus->Saverot = player->transform().eulerAngles();
        }
    }

    if (kb::ChaseCamera* cam = kb::ChaseCamera::instance(); cam && player) cam->setTarget(player);

    if (kb::GameObject* map = Mapbaseset.get()) map->setActive(true);
    isGameStart = true;
}

void Leveltarget::Update() {
    if (!isGameStart || GoodsCount > 0) return;
    // Disarmed before the call is queued, so later frames with no cargo do not queue it again.
    isGameStart = false;
    if (UIcontrol* ui = UIcontrol::Obj.get()) ui->Invoke(&UIcontrol::ShowLevelFail, 2);
}
