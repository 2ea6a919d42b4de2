/*
 * Guides the player to the next goal: each late frame it asks the zones for the goal, then
 * refreshes the counter, timetable, distance, arrow and missed notice from the bus's position.
 * Start has to collect the zones first, as goals, names and numbers all come from them. Goalmissed
 * is both a read-out and the memory missed() relies on from one frame to the next, so the order in
 * which LateUpdate clears and sets it matters.
 */
#include "level/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/CheckTrigger.h"
#include "level/Parkingslot.h"
#include "level/StopRemark.h"
#include "level/UIcontrol.h"
#include "profile/GameSettings.h"

void RouteGuide::reflect(kb::ClassBuilder<RouteGuide>& c) {
    c.field("Arrow", &RouteGuide::Arrow)
        .field("Distancetext", &RouteGuide::Distancetext)
        .field("Nametext", &RouteGuide::Nametext)
        .field("Countertext", &RouteGuide::Countertext)
        .field("Missednotice", &RouteGuide::Missednotice)
        .field("Missedtext", &RouteGuide::Missedtext)
        .field("Duetext", &RouteGuide::Duetext)
        .field("Alighttext", &RouteGuide::Alighttext)
        .field("Gettingoff", &RouteGuide::Gettingoff)
        .field("Goal", &RouteGuide::Goal)
        .field("Distance", &RouteGuide::Distance)
        .field("Bearing", &RouteGuide::Bearing)
        .field("Goalmissed", &RouteGuide::Goalmissed);
}
KB_COMPONENT(RouteGuide)

void RouteGuide::Start() {
    zones_.collect();
    units_ = readSetting(Setting::Units);
}

std::string RouteGuide::goalName(const kb::GameObject* goal) const {
    if (!goal) return "";
    if (!zones_.isStop(goal)) return "FINISH";
    return "BUS STOP " + std::to_string(zones_.stopNumber(goal));
}

// Between the two distances the previous answer stands, which keeps the notice from flickering: at
// 20 m a missed stop stays missed, and one being approached stays unmissed.
bool RouteGuide::missed(const kb::GameObject& stop, const kb::Vec3& at, float distance) const {
    if (distance < kBackWithin) return false;
    if (distance <= kMissedBeyond) return Goalmissed;
    if (zones_.servedAfter(&stop)) return true;
    // The stop's zone faces the way the route drives past it.
    const kb::Vec3 local = stop.transform().inverseTransformPoint(at);
    // Once missed, a stop stays so even if the bus leaves the street or circles back before it;
    // coming within 15 m clears it.
    return Goalmissed || (local.z > 0 && std::fabs(local.x) < kStreetHalfWidth);
}

void RouteGuide::setText(kb::Text* t, const char* s) {
    if (t && t->text != s) t->text = s;
}

void RouteGuide::writeTimetable(const kb::GameObject* goal, int number) {
    const UIcontrol* ui = UIcontrol::Obj.get();
    // Time left plus time taken gives the starting value even if seconds have already gone: 110
    // and 10 give 120. It is kept from then on, so a resume that refills the timer does not shift
    // the due times.
    if (ui && countdown_ < 0) countdown_ = ui->Timervalue + ui->Totaltimetaken;
    int due = -1;
    if (ui && number > 0 && countdown_ > 0)
        due = std::max(0, countdown_ - StopRemark::dueSeconds(number, ui->LevelTarget, countdown_));
    // shownDue_ starts at -2, so the first pass writes the text even when nothing is due (-1).
    if (due != shownDue_) {
        shownDue_ = due;
        char buf[24] = "";
        if (due >= 0) std::snprintf(buf, sizeof buf, "due %d:%02d", due / 60, due % 60);
        setText(Duetext.get(), buf);
    }
    Gettingoff = 0;
    const auto* slot = number > 0 && goal ? goal->getComponent<Parkingslot>() : nullptr;
    if (const CharactersHandler* group = CharactersHandler::Obj.get(); group && slot && slot->Boardinggroup > 0)
        Gettingoff = group->Ridingto(slot->Boardinggroup);
    // -1 blanks the line when the goal is no stop, while 0 says that nobody gets off.
    const int off = number > 0 ? Gettingoff : -1;
    if (off != shownOff_) {
        shownOff_ = off;
        char buf[24] = "";
        if (off == 0) std::snprintf(buf, sizeof buf, "NOBODY GETS OFF");
        else if (off == 1) std::snprintf(buf, sizeof buf, "1 GETS OFF");
        else if (off > 1) std::snprintf(buf, sizeof buf, "%d GET OFF", off);
        setText(Alighttext.get(), buf);
    }
}

void RouteGuide::LateUpdate() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!bus) return;
    const kb::Transform& busTr = bus->transform();
    const kb::Vec3 at = busTr.position();
    kb::GameObject* goal = zones_.nextGoal(at);
    const bool changed = Goal.get() != goal;
    Goal = goal;
    char buf[48];
    // The panel comes and goes with the dashboard (hidden while boarding and on the end screens).
    if (const UIcontrol* ui = UIcontrol::Obj.get())
        if (const kb::GameObject* dash = ui->Canvasdashboard.get())
            if (transform().localScale().x != dash->transform().localScale().x)
                transform().setLocalScale(dash->transform().localScale());

    // The counter names the goal's own place on the route, also when it is a stop left behind.
    const int number = zones_.stopNumber(goal);
    if (number > 0) std::snprintf(buf, sizeof buf, "STOP %d OF %d", number, zones_.stopCount());
    else std::snprintf(buf, sizeof buf, "FINISH");
    setText(Countertext.get(), buf);
    // Cleared before missed() reads it, or a new stop 20 m away would inherit the last one's
    // state.
    if (changed) Goalmissed = false;
    writeTimetable(goal, number);

    kb::GameObject* arrow = Arrow.get();
    kb::GameObject* notice = Missednotice.get();
    // With every zone served there is nothing to point at, so the arrow, notice and texts are
    // cleared here.
    if (!goal) {
        Goalmissed = false;
        if (notice && notice->activeSelf()) notice->setActive(false);
        Distance = 0;
        Bearing = 0;
        if (arrow && arrow->activeSelf()) arrow->setActive(false);
        setText(Distancetext.get(), "");
        setText(Nametext.get(), "");
        return;
    }
    if (arrow && !arrow->activeSelf()) arrow->setActive(true);
    const kb::Vec3 d = goal->transform().position() - at;
    Distance = std::sqrt(d.x * d.x + d.z * d.z);
    // The goal in the bus's frame: x to its right, y ahead.
    const float rad = busTr.eulerAngles().y * kb::kDeg2Rad;
    // Turns the world offset by the bus's heading. Facing +x (90 degrees) with the goal 10 m along
    // +x gives x = 0 and y = 10, a bearing of 0.
    const float x = d.x * std::cos(rad) - d.z * std::sin(rad);
    const float y = d.x * std::sin(rad) + d.z * std::cos(rad);
    Bearing = std::atan2(x, y) * kb::kRad2Deg;
    // A goal to the right has a positive bearing, and the arrow leans right on a negative turn.
    if (arrow) arrow->transform().setLocalEulerAngles({0, 0, -Bearing});

    distanceText(Distance, units_, buf, sizeof buf);
    setText(Distancetext.get(), buf);
    // The name strings are built only when the goal changes, not each frame.
    if (changed) {
        const std::string name = goalName(goal);
        setText(Nametext.get(), name.c_str());
        setText(Missedtext.get(), (name + " MISSED: TURN BACK").c_str());
    }
    // The finish has number 0, so it is never reported as missed.
    Goalmissed = number > 0 && missed(*goal, at, Distance);
    if (notice && notice->activeSelf() != Goalmissed) notice->setActive(Goalmissed);
}
