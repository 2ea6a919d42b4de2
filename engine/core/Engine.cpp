/*
 * Runs the life of a scene: builds it from a file, moves its components from Awake through to
 * OnDestroy, steps the clocks and frees what was destroyed. Components sit in a flat dispatch list
 * whose ready bits decide which callbacks a frame calls. refreshComponent, runPendingStarts and
 * destroyNow change a component's state and keep those bits in step. Destruction has two stages:
 * destroyNow runs the callbacks and empties the list entries, and memory is freed once no callback
 * can still be using it. Callbacks may re-enter nearly everything here, so lists that can grow are
 * walked by index and state is set before the call it describes.
 */
#include "engine/core/Engine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "engine/core/TextFile.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"

namespace kb {

double routineClockNow() { return Time::time(); }
uint64_t routineFrameNow() { return Time::frameCount(); }

Engine& Engine::get() {
    // Never destroyed: scene objects, routines and the handle table would otherwise be torn down
    // in an arbitrary order at process exit.
    static Engine* e = new Engine();
    return *e;
}

Engine::Engine() {
    // Room up front so that ordinary scenes seldom make these lists reallocate; they still grow
    // past it. The two pendingStart lists swap buffers, so both get the same room.
    owned_.reserve(1024);
    order_.reserve(1024);
    dispatch_.reserve(4096);
    pendingStart_.reserve(1024);
    pendingStartScratch_.reserve(1024);
    pendingDestroy_.reserve(64);
    graveyard_.reserve(64);
}

// Defined here, where PhysicsWorld is a complete type; the header only declares it, and the
// unique_ptr to it needs the full type to delete it.
Engine::~Engine() = default;

// ---------------------------------------------------------------- content

void Engine::setContentDir(const std::filesystem::path& dir) {
    contentDir_ = dir;
    // Cleared before reading, so a failure below leaves an empty list and a fresh fault instead of
    // the previous folder's scenes.
    buildList_.clear();
    buildListFault_.clear();
    std::filesystem::path buildFile = dir / "build.json";
    std::string text, why;
    if (!readTextFile(buildFile, text, why)) {
        buildListFault_ = fmt::format("{}: cannot be read ({})", buildFile.string(), why);
        log::error("content fault: {}", buildListFault_);
        return;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        buildListFault_ = fmt::format("{}: expected {{\"scenes\": [...]}}", buildFile.string());
        log::error("content fault: {}", buildListFault_);
        return;
    }
    // A scene's build index is its position among the accepted entries: in ["a.json", 5, "b.json"]
    // the 5 is skipped and b gets index 1.
    for (const auto& e : j["scenes"]) {
        SceneEntry s;
        if (e.is_string()) {
            s.file = dir / e.get<std::string>();
            s.name = s.file.stem().string();
        } else if (e.is_object() && e.contains("file") && e["file"].is_string()) {
            s.file = dir / e["file"].get<std::string>();
            s.name = e.value("name", s.file.stem().string());
        } else {
            log::error("content fault: {}: a scene entry is a path or {{\"name\", \"file\"}}", buildFile.string());
            continue;
        }
        buildList_.push_back(std::move(s));
    }
}

// Maps "props/Crate" to templates/props/Crate.json under the content folder. An absolute name or
// one with a ".." part gives an empty path, which instantiate reports as a missing template.
std::filesystem::path Engine::templateFile(std::string_view name) const {
    std::filesystem::path rel(name);
    // Template names come from content, but keep them inside the templates folder all the same.
    for (const auto& part : rel)
        if (part == ".." || rel.is_absolute()) return {};
    return contentDir_ / "templates" / (std::string(name) + ".json");
}

// ---------------------------------------------------------------- scenes

void Engine::requestLoad(std::string_view name) {
    pendingLoad_ = true;
    pendingName_ = std::string(name);
    // A negative index makes finishFrame load by name. There is one request slot, so a later
    // request replaces an earlier one.
    pendingIndex_ = -1;
}

void Engine::requestLoad(int buildIndex) {
    pendingLoad_ = true;
    pendingName_.clear();
    pendingIndex_ = buildIndex;
}

// Names must match exactly, and the first match wins: a later entry with the same name can be
// reached only by index.
bool Engine::loadScene(std::string_view name) {
    for (size_t k = 0; k < buildList_.size(); ++k)
        if (buildList_[k].name == name) return performLoad(buildList_[k].file, buildList_[k].name, static_cast<int>(k));
    log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return false;
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
        log::error("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                   buildList_.size());
        return false;
    }
    const SceneEntry& e = buildList_[static_cast<size_t>(buildIndex)];
    return performLoad(e.file, e.name, buildIndex);
}

// Asks the file system whether two paths are the same file, so another spelling of a listed path
// still gets its name and index. If the comparison fails it counts as no match, and the file loads
// with index -1 and the name found in the file.
bool Engine::loadSceneFile(const std::filesystem::path& file) {
    std::error_code ec;
    for (size_t k = 0; k < buildList_.size(); ++k)
        if (std::filesystem::equivalent(buildList_[k].file, file, ec))
            return performLoad(buildList_[k].file, buildList_[k].name, static_cast<int>(k));
    return performLoad(file, "", -1);
}

bool Engine::performLoad(const std::filesystem::path& file, const std::string& name, int index) {
    // Cleared first, so this load overrides an earlier request, while a request made by the new
    // scene's own Awake survives until the next frame end.
    pendingLoad_ = false;
    // Refuse a bad file before touching the running scene.
    std::vector<std::string> faults = validateSceneFile(file);
    if (!faults.empty()) {
        for (const std::string& f : faults) log::error("{}", f);
        return false;
    }
    unloadScene();
    sceneName_ = name;
    sceneIndex_ = index;
    if (loadHook_) loadHook_->beforeSceneBuild(name);
    beginCreation();
    SceneBuildResult r = buildSceneFile(file);
    if (sceneName_.empty()) sceneName_ = r.sceneName;
    endCreation();
    for (const std::string& f : r.faults) log::error("{}", f);
    // During a frame this is skipped and finishFrame frees the old scene later, because the caller
    // may be a component of that scene.
    if (canFreeNow()) freeGraveyard();
    return r.ok();
}

void Engine::unloadScene() {
    // Only roots are destroyed, since children go with them; a keep-alive root therefore keeps its
    // whole subtree. The size is read again each turn because OnDestroy may create objects.
    for (size_t k = 0; k < order_.size(); ++k) {
        GameObject* g = order_[k];
        if (g && !g->keepAlive_ && !g->parent()) destroyNow(g);
    }
    pendingDestroy_.clear();
}

GameObject* Engine::instantiate(std::string_view templateName) {
    std::filesystem::path file = templateFile(templateName);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        log::error("content fault: no resource template \"{}\"", templateName);
        return nullptr;
    }
    // If an outer creation is already open, endCreation only lowers the depth, and the new object
    // is returned before its Awake has run.
    beginCreation();
    SceneBuildResult r = buildSceneFile(file);
    endCreation();
    for (const std::string& f : r.faults) log::error("{}", f);
    return r.roots.empty() ? nullptr : r.roots.front();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, bool active) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->activeSelf_ = active;
    raw->activeInHierarchy_ = active;
    // One index serves both owned_ and order_, so the two must grow and be compacted together;
    // destroyNow uses it to find both entries.
    raw->index_ = owned_.size();
    owned_.push_back(std::move(go));
    order_.push_back(raw);
    if (creationDepth_ > 0) {
        raw->inCreation_ = true;
        createdInBatch_.push_back(raw);
    }
    return raw;
}

void Engine::beginCreation() { ++creationDepth_; }

void Engine::endCreation() {
    // Only the outermost end wires the batch; an end without a begin is ignored.
    if (creationDepth_ == 0 || --creationDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // Taken out of the member first, so an Awake that instantiates a template fills and wires a
    // batch of its own.
    batch.swap(createdInBatch_);
    // Cleared for the whole batch before any callback: refreshComponent ignores objects still in
    // creation, so an Awake could not otherwise activate a later object of the file.
    for (GameObject* g : batch) g->inCreation_ = false;
    // Awake and OnEnable, object by object in file order, once everything is wired.
    ++wiring_;
    // An Awake may destroy a later object of the batch. While wiring_ is above zero canFreeNow is
    // false, so its pointer can still be asked whether it is alive.
    for (GameObject* g : batch) {
        if (!g->isAlive()) continue;
        for (size_t k = 0; k < g->components_.size(); ++k) {
            Component* c = g->components_[k].get();
            c->OnCreated();
            refreshComponent(c);
        }
    }
    --wiring_;
}

void Engine::registerComponent(Component* c) {
    if (!c->gameObject_->isAlive()) {
        // Added to an object already destroyed: it never runs and its handles read empty.
        c->destroyed_ = true;
        c->markDestroyed();
        return;
    }
    c->dispatchIndex_ = static_cast<int>(dispatch_.size());
    // Ready is 0 until Start is due, so frame loops pass over the new slot. Slots are in
    // registration order, which is therefore the order of Update calls.
    dispatch_.push_back(DispatchSlot{c, 0});
    if (c->gameObject_->inCreation_) return;  // endCreation wires it with its file
    ++wiring_;
    c->OnCreated();
    refreshComponent(c);
    --wiring_;
}

// Brings a component in line with its object's active state and its own enabled flag; calling it
// with nothing changed does nothing. A disabled component on an active object gets Awake but not
// OnEnable.
void Engine::refreshComponent(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* g = c->gameObject_;
    if (g->inCreation_ || g->pendingDestroy_) return;
    if (g->activeInHierarchy_ && !c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run twice.
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    bool shouldLive = g->activeInHierarchy_ && c->enabled_ && !g->pendingDestroy_;
    if (shouldLive && !c->live_) {
        c->live_ = true;
        syncDispatch(c);
        // Turning a component off and on before its Start queues it twice; runPendingStarts skips
        // the second entry because started_ is set by then.
        if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
        c->OnEnable();
    } else if (!shouldLive && c->live_) {
        c->live_ = false;
        syncDispatch(c);
        c->OnDisable();
    }
}

void Engine::syncDispatch(Component* c) {
    size_t k = static_cast<size_t>(c->dispatchIndex_);
    if (c->dispatchIndex_ < 0 || k >= dispatch_.size() || dispatch_[k].c != c) return;
    // With Update (1) and LateUpdate (2) overridden the slot holds 3 while the component is live
    // and started, and 0 otherwise. Every change to live_ or started_ must be followed by this
    // call, or the frame loops act on the old state.
    dispatch_[k].ready = c->live_ && c->started_ && !c->destroyed_ ? c->callbacks_ : 0;
}

void Engine::onActivationChanged(GameObject* root) {
    // Callbacks below may change activation again (nested calls); each nesting level has its own
    // list, reached by index because a deeper level may grow activationScratch_.
    const size_t depth = activationDepth_++;
    if (depth >= activationScratch_.size()) activationScratch_.emplace_back();
    activationScratch_[depth].clear();
    root->refreshActiveInHierarchy(activationScratch_[depth]);
    for (size_t k = 0; k < activationScratch_[depth].size(); ++k) {
        GameObject* g = activationScratch_[depth][k];
        // A callback for an earlier object may have destroyed this one; activationDepth_ holds
        // back the freeing meanwhile.
        if (!g->isAlive()) continue;
        for (size_t m = 0; m < g->components_.size(); ++m) {
            Component* c = g->components_[m].get();
            // Routines stop with their object's deactivation.
            if (!g->activeInHierarchy_) scheduler_.stopRoutines(c);
            refreshComponent(c);
        }
    }
    activationScratch_[depth].clear();
    --activationDepth_;
}

void Engine::destroy(GameObject* go) {
    if (!go || !go->isAlive() || go->pendingDestroy_) return;
    pendingDestroy_.push_back(go);
}

void Engine::destroyImmediate(GameObject* go) {
    if (!go || !go->isAlive()) return;
    destroyNow(go);
    if (canFreeNow()) freeGraveyard();
}

void Engine::collectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    // Parent before children, so destroyNow calls a parent's OnDisable and OnDestroy ahead of its
    // children's.
    out.push_back(go);
    for (Transform* c : go->transform_.children()) collectSubtree(c->gameObject(), out);
}

void Engine::destroyNow(GameObject* go) {
    if (!go->isAlive()) return;
    std::vector<GameObject*> subtree;
    collectSubtree(go, subtree);
    // Marks the whole subtree before any callback, so refreshComponent cannot wake or enable part
    // of it while it is being torn down.
    for (GameObject* g : subtree) g->pendingDestroy_ = true;
    // Index loops: a callback may add a component to an object being destroyed.
    for (GameObject* g : subtree)
        for (size_t m = 0; m < g->components_.size(); ++m) {
            Component* c = g->components_[m].get();
            if (c->live_) {
                c->live_ = false;
                syncDispatch(c);
                c->OnDisable();
            }
        }
    for (GameObject* g : subtree)
        for (size_t m = 0; m < g->components_.size(); ++m) {
            Component* c = g->components_[m].get();
            // OnDestroy pairs with Awake: a component whose object was never active gets neither.
            // All OnDisable calls of the subtree come before the first OnDestroy.
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            c->live_ = false;
            scheduler_.stopRoutines(c);
            scheduler_.noteDestroyed();
            // The slot is emptied, not erased, because a frame loop may be walking dispatch_ by
            // index; compactLists closes the gap later.
            if (c->dispatchIndex_ >= 0 && static_cast<size_t>(c->dispatchIndex_) < dispatch_.size() &&
                dispatch_[static_cast<size_t>(c->dispatchIndex_)].c == c)
                dispatch_[static_cast<size_t>(c->dispatchIndex_)] = DispatchSlot{nullptr, 0};
            c->markDestroyed();
        }
    // Only the top object is unhooked, as its parent lives on; links inside the subtree go
    // together.
    go->transform_.detachFromParent();
    for (GameObject* g : subtree) {
        g->markDestroyed();
        order_[g->index_] = nullptr;
        graveyard_.push_back(std::move(owned_[g->index_]));
    }
    needsCompact_ = true;
}

void Engine::freeGraveyard() { graveyard_.clear(); }

void Engine::reset() {
    // Destroying comes first, so whatever OnDisable and OnDestroy schedule or request is dropped
    // by the clearing below. The content folder, build list and hooks are kept.
    for (size_t k = 0; k < order_.size(); ++k)
        if (order_[k] && !order_[k]->parent()) destroyNow(order_[k]);
    pendingDestroy_.clear();
    freeGraveyard();
    compactLists();
    scheduler_.clear();
    pendingStart_.clear();
    createdInBatch_.clear();
    creationDepth_ = 0;
    pendingLoad_ = false;
    pendingName_.clear();
    pendingIndex_ = -1;
    inFrame_ = false;
    wiring_ = 0;
    activationDepth_ = 0;
    fixedAccumulator_ = 0;
    sceneName_.clear();
    sceneIndex_ = -1;
    Time::state() = TimeState{};
}

// ---------------------------------------------------------------- frames

void Engine::runPendingStarts() {
    // Starts may enable more components; keep going until none is waiting.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        pendingStartScratch_.clear();
        pendingStartScratch_.swap(pendingStart_);
        for (const Ref<Component>& r : pendingStartScratch_) {
            Component* c = r.get();
            // A component disabled before its Start is dropped here, and refreshComponent queues
            // it again when it next goes live, as started_ is still false.
            if (!c || c->destroyed_ || c->started_ || !c->live_) continue;
            c->started_ = true;
            syncDispatch(c);  // ready for the frame's callbacks from here on
            c->Start();
        }
    }
    pendingStartScratch_.clear();
}

void Engine::frame(float realDt) {
    if (!(realDt > 0)) realDt = 0;  // negative or NaN frame times: the clocks stand still
    inFrame_ = true;
    TimeState& t = Time::state();
    ++t.frameCount;
    t.unscaledDeltaTime = realDt;
    t.unscaledTime += realDt;
    t.deltaTime = realDt * t.timeScale;
    t.time += t.deltaTime;

    runPendingStarts();
    fixedAccumulator_ += t.deltaTime;
    const double step = t.fixedDeltaTime;
    // With a 0.02 step, a 0.05 frame runs two steps and carries 0.01; the next 0.05 makes 0.06 and
    // runs three. The 1e-7 lets a sum that rounding left just short of a step still count.
    while (t.deltaTime > 0 && step > 0 && fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        t.inFixedStep = true;
        t.fixedTime += step;
        // Ready is read just before each call, so a component disabled earlier in the loop is
        // skipped.
        for (size_t k = 0; k < dispatch_.size(); ++k)
            if (dispatch_[k].ready & kHasFixedUpdate) dispatch_[k].c->FixedUpdate();
        if (physics_) {
            physics_->fixedStep(static_cast<float>(step));
            releasePhysicsIfIdle();
        }
        for (size_t k = 0; k < fixedHooks_.size(); ++k) fixedHooks_[k]->fixedStep(static_cast<float>(step));
        t.inFixedStep = false;
    }
    // The tolerance above can overshoot by a hair, so the debt is set back to zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // Fixed updates and contact reports may have enabled components; these start now, in time for
    // this frame's Update.
    runPendingStarts();
    for (size_t k = 0; k < dispatch_.size(); ++k)
        if (dispatch_[k].ready & kHasUpdate) dispatch_[k].c->Update();
    if (t.deltaTime > 0) scheduler_.run(t.time, t.frameCount);
    for (size_t k = 0; k < dispatch_.size(); ++k)
        if (dispatch_[k].ready & kHasLateUpdate) dispatch_[k].c->LateUpdate();
    for (size_t k = 0; k < frameHooks_.size(); ++k) frameHooks_[k]->frameEnd();
    finishFrame();
}

void Engine::finishFrame() {
    // Destroying may destroy more (OnDestroy); take the list in rounds.
    while (!pendingDestroy_.empty()) {
        GameObject* g = pendingDestroy_.back();
        pendingDestroy_.pop_back();
        // An object that already went during this drain, queued twice or as another's child, is
        // still held in graveyard_, so it can be asked and skipped.
        if (g->isAlive()) destroyNow(g);
    }
    // Cleared before the load, so performLoad may free the old scene's memory straight away.
    inFrame_ = false;
    if (pendingLoad_) {
        pendingLoad_ = false;
        if (pendingIndex_ >= 0) loadScene(pendingIndex_);
        else loadScene(pendingName_);
    }
    freeGraveyard();
    if (needsCompact_) compactLists();
}

// Closes the gaps left by destroyNow, keeping the order: [A, null, C] becomes [A, C] and C's index
// goes from 2 to 1. Positions shift, so it must not run while a loop is walking these lists.
void Engine::compactLists() {
    needsCompact_ = false;
    size_t w = 0;
    for (size_t k = 0; k < owned_.size(); ++k) {
        if (!owned_[k]) continue;
        if (w != k) owned_[w] = std::move(owned_[k]);
        owned_[w]->index_ = w;
        order_[w] = owned_[w].get();
        ++w;
    }
    owned_.resize(w);
    order_.resize(w);
    w = 0;
    for (size_t k = 0; k < dispatch_.size(); ++k) {
        if (!dispatch_[k].c) continue;
        dispatch_[w] = dispatch_[k];
        dispatch_[w].c->dispatchIndex_ = static_cast<int>(w);
        ++w;
    }
    dispatch_.resize(w);
}

PhysicsWorld& Engine::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
    return *physics_;
}

void Engine::releasePhysicsIfIdle() {
    if (physics_ && physics_->idle()) physics_.reset();
}

void Engine::addFixedStepHook(FixedStepHook* h) { fixedHooks_.push_back(h); }
void Engine::removeFixedStepHook(FixedStepHook* h) {
    // Hooks are not owned, so an owner must remove its hook before deleting it. All entries for
    // the pointer go, and an unknown pointer changes nothing.
    fixedHooks_.erase(std::remove(fixedHooks_.begin(), fixedHooks_.end(), h), fixedHooks_.end());
}
void Engine::addFrameHook(FrameHook* h) { frameHooks_.push_back(h); }
void Engine::removeFrameHook(FrameHook* h) {
    frameHooks_.erase(std::remove(frameHooks_.begin(), frameHooks_.end(), h), frameHooks_.end());
}

}  // namespace kb
