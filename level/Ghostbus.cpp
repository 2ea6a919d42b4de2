#include "level/Ghostbus.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/view/MeshRenderer.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "profile/GameSettings.h"

void Ghostbus::reflect(kb::ClassBuilder<Ghostbus>& c) {
    c.field("Gaptext", &Ghostbus::Gaptext)
        .field("Gapseconds", &Ghostbus::Gapseconds)
        .field("Alpha", &Ghostbus::Alpha)
        .field("Aheadcolor", &Ghostbus::Aheadcolor)
        .field("Behindcolor", &Ghostbus::Behindcolor)
        .field("Shown", &Ghostbus::Shown)
        .field("Lastgap", &Ghostbus::Lastgap);
}
KB_COMPONENT(Ghostbus)

namespace {
constexpr float kAskEverySeconds = 0.5f;  // while the track is being made
}  // namespace

double Ghostbus::Leveltime() const { return kb::Time::time() - start_; }

bool Ghostbus::Owns(const kb::GameObject& g) {
    const Ghostbus* self = Obj.get();
    const kb::GameObject* root = self ? self->root_.get() : nullptr;
    if (!root) return false;
    const kb::Transform* t = &g.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject() == root;
}

void Ghostbus::Awake() { Obj = this; }

void Ghostbus::OnDestroy() {
    if (kb::GameObject* root = root_.get()) kb::GameObject::destroy(root);
}

void Ghostbus::Start() {
    start_ = kb::Time::time();
    started_ = true;
    stopsSeen_.reserve(16);
    // Hidden by an empty text rather than a switched-off object: the world's hash counts which
    // objects are on, and the ghost must leave it as it is.
    if (kb::Text* t = Gaptext.get()) t->text.clear();
    wanted_ = readSetting(Setting::Ghosts) == 1 && static_cast<bool>(Findtrack);
    askForTrack();
}

void Ghostbus::askForTrack() {
    if (!wanted_ || haveTrack_) return;
    const int got = Findtrack(UIcontrol::Selectedlevelnumber, track_);
    if (got > 0 && !track_.empty()) haveTrack_ = true;
    else if (got < 0) wanted_ = false;
    askAgainIn_ = kAskEverySeconds;
}

// A copy of every part the live bus shows, placed as it sits on that bus: the ghost looks like
// the bus the player drives, whichever it is.
void Ghostbus::build() {
    CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!bus || root_.get()) return;
    kb::Transform& busRoot = bus->transform();
    const kb::Vec3 origin = busRoot.position();
    const kb::Quat toLocal = kb::conjugate(busRoot.rotation());
    kb::GameObject* root = kb::GameObject::create("Ghostbus");
    root_ = root;
    std::vector<kb::Transform*> open{&busRoot};
    while (!open.empty()) {
        kb::Transform* t = open.back();
        open.pop_back();
        for (kb::Transform* c : t->children()) open.push_back(c);
        kb::GameObject* part = t->gameObject();
        auto* shown = part->getComponent<kb::MeshRenderer>();
        if (!part->activeInHierarchy() || !shown || !shown->enabled()) continue;
        kb::GameObject* copy = kb::GameObject::create("Ghostpart");
        copy->transform().setParent(&root->transform(), false);
        copy->transform().setLocalPosition(toLocal * (t->position() - origin));
        copy->transform().setLocalRotation(toLocal * t->rotation());
        copy->transform().setLocalScale(t->lossyScale());
        auto* r = copy->addComponent<kb::MeshRenderer>();
        r->mesh = shown->mesh;
        r->model = shown->model;
        r->node = shown->node;
        r->texture = shown->texture;
        r->textureScale = shown->textureScale;
        r->castShadows = false;
        r->color = shown->color;
        r->color.a = Alpha;
    }
    Shown = true;
}

void Ghostbus::Update() {
    if (wanted_ && !haveTrack_) {
        askAgainIn_ -= kb::Time::unscaledDeltaTime();
        if (askAgainIn_ <= 0) askForTrack();
    }
    if (haveTrack_ && !root_.get()) build();
    watchRun();
    if (gapLeft_ > 0) {
        gapLeft_ -= kb::Time::unscaledDeltaTime();
        if (gapLeft_ <= 0)
            if (kb::Text* t = Gaptext.get()) t->text.clear();
    }
}

// Every run notes when it serves its stops and finishes, ghost or none, so that the run a track
// is made from and the run racing it take their times at the same moment of the frame.
void Ghostbus::watchRun() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return;
    while (stops_ < ui->Noofstopsreached) {
        ++stops_;
        stopsSeen_.push_back(Leveltime());
        if (haveTrack_) showGap(stops_);
    }
    if (ui->IsLevelcomplete && !finishShown_) {
        finishShown_ = true;
        finishSeen_ = Leveltime();
        if (haveTrack_ && track_.finishTime >= 0) {
            Lastgap = static_cast<float>(finishSeen_ - track_.finishTime);
            showGap(0);
        }
    }
}

void Ghostbus::showGap(int stop) {
    double gap = Lastgap;
    if (stop > 0 && !ghostGapAtStop(track_, stop, Leveltime(), gap)) return;
    Lastgap = static_cast<float>(gap);
    kb::Text* t = Gaptext.get();
    if (!t) return;
    char buf[32];
    // A tenth of a second is what a player can act on; "+0.0" would read as a tie either way.
    const double shownGap = std::round(gap * 10) / 10;
    std::snprintf(buf, sizeof buf, "GHOST %s%.1f S", shownGap > 0 ? "+" : shownGap < 0 ? "-" : "", std::fabs(shownGap));
    t->text = buf;
    t->color = gap > 0 ? Behindcolor : Aheadcolor;
    gapLeft_ = Gapseconds;
}

void Ghostbus::LateUpdate() {
    kb::GameObject* root = root_.get();
    if (!root || !haveTrack_) return;
    const GhostPose p = ghostPoseAt(track_, Leveltime());
    root->transform().setPositionAndRotation(p.position, p.rotation);
}
