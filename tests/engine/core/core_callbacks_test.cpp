// Callback order: creation, Start, activation, enabled flags, and the order within one frame.
#include "tests/engine/core/core_test_support.h"

KB_COMPONENT_NAMED(kbtest::CoreProbe, CoreProbe);

using namespace kb;
using kbtest::CoreProbe;
using Events = std::vector<std::string>;

namespace {

// Registered, so its delayed calls resolve (through the base class's operations).
struct Staged : CoreProbe {
    Routine Tick() {
        co_await WaitForSeconds{0.01f};
        rec("routine");
    }
    void Start() override {
        rec("Start");
        // Ping and Tick's wait are both due 0.01 s from here. FrameOrder expects neither in the
        // frame that runs Start, though that frame lasts 0.02 s, and expects Ping ahead of the
        // routine in the next one.
        Invoke("Ping", 0.01f);
        StartCoroutine(Tick());
    }
    static void reflect(ClassBuilder<Staged>& c) { c.base<CoreProbe>(); }
};
KB_COMPONENT_NAMED(Staged, CoreStaged);

class Callbacks : public kbtest::EngineTest {};

TEST_F(Callbacks, FileCreationAwakesEveryObjectBeforeAnyStart) {
    engine().beginCreation();
    for (const char* n : {"a", "b", "c"}) GameObject::create(n)->addComponent<CoreProbe>();
    EXPECT_TRUE(take().empty()) << "no callback while the file is being wired";
    // Callbacks held since beginCreation run here, object by object in creation order: a gets
    // Awake and OnEnable before b gets Awake. It is Start that waits for all objects, not
    // OnEnable.
    engine().endCreation();
    EXPECT_EQ(take(), (Events{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable"}));
    engine().frame(0.01f);  // no fixed step yet
    EXPECT_EQ(take(), (Events{"a:Start", "b:Start", "c:Start", "a:Update", "b:Update", "c:Update", "a:LateUpdate",
                              "b:LateUpdate", "c:LateUpdate"}));
}

TEST_F(Callbacks, AddedOutsideCreationAwakesAndEnablesAtOnceStartsOnce) {
    probe("p");
    EXPECT_EQ(take(), (Events{"p:Awake", "p:OnEnable"}));
    // Three frames of 0.01 s pass the 0.02 s mark, so a FixedUpdate falls among the events; the
    // checks below count single names instead of comparing the whole list.
    for (int k = 0; k < 3; ++k) engine().frame(0.01f);
    Events e = take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "p:Start"), 1);
    EXPECT_EQ(e.front(), "p:Start");
    EXPECT_EQ(std::count(e.begin(), e.end(), "p:Update"), 3);
}

TEST_F(Callbacks, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    struct Spawner : Component {
        void Update() override {
            // The flag keeps the second frame from spawning another object, which would add a
            // second late:Awake to the list.
            if (!done) GameObject::create("late")->addComponent<CoreProbe>();
            done = true;
        }
        bool done = false;
    };
    GameObject::create("s")->addComponent<Spawner>();
    // The new object awakes inside the running Update loop, but its Start waits for the next
    // frame. Spawner is a plain Component and logs nothing, so the list holds only the events of
    // late.
    engine().frame(0.01f);
    EXPECT_EQ(take(), (Events{"late:Awake", "late:OnEnable"})) << "no Update or LateUpdate before its Start";
    engine().frame(0.01f);  // 0.02 s in all: the first fixed step
    EXPECT_EQ(take(), (Events{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

// Activation and enabled-flag changes, one case per row: the events each step gives.
struct ActivationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; what a row needs comes
    // in through the three arguments.
    void (*act)(GameObject* parent, GameObject* child, CoreProbe* childProbe);
    Events want;
};

TEST_F(Callbacks, ActivationTable) {
    // Events follow the effective state, an object's own flag combined with those of its parents
    // and the component's enabled flag. A child switched off by itself gives one OnDisable, then
    // stays silent while its parent goes off and on. Where both change, the parent comes first,
    // and on destruction both OnDisable calls come before the first OnDestroy.
    const ActivationCase cases[] = {
        {"deactivate self", [](GameObject*, GameObject* c, CoreProbe*) { c->setActive(false); }, {"child:OnDisable"}},
        {"deactivate parent", [](GameObject* p, GameObject*, CoreProbe*) { p->setActive(false); },
         {"parent:OnDisable", "child:OnDisable"}},
        {"deactivate then reactivate parent",
         [](GameObject* p, GameObject*, CoreProbe*) { p->setActive(false); p->setActive(true); },
         {"parent:OnDisable", "child:OnDisable", "parent:OnEnable", "child:OnEnable"}},
        {"parent toggled while child is off",
         [](GameObject* p, GameObject* c, CoreProbe*) { c->setActive(false); p->setActive(false); p->setActive(true); },
         {"child:OnDisable", "parent:OnDisable", "parent:OnEnable"}},
        {"active again is no change", [](GameObject*, GameObject* c, CoreProbe*) { c->setActive(true); }, {}},
        {"disable component", [](GameObject*, GameObject*, CoreProbe* cp) { cp->setEnabled(false); },
         {"child:OnDisable"}},
        {"disable then enable component",
         [](GameObject*, GameObject*, CoreProbe* cp) { cp->setEnabled(false); cp->setEnabled(true); },
         {"child:OnDisable", "child:OnEnable"}},
        {"disabled component, parent toggled",
         [](GameObject* p, GameObject*, CoreProbe* cp) { cp->setEnabled(false); p->setActive(false); p->setActive(true); },
         {"child:OnDisable", "parent:OnDisable", "parent:OnEnable"}},
        {"reparent under an inactive object",
         [](GameObject*, GameObject* c, CoreProbe*) {
             // The child's own active flag is not touched; it goes quiet because its new parent is
             // inactive.
             GameObject* off = GameObject::create("off", false);
             c->transform().setParent(&off->transform());
         },
         {"child:OnDisable"}},
        {"destroy parent now", [](GameObject* p, GameObject*, CoreProbe*) { GameObject::destroyImmediate(p); },
         {"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}},
    };
    for (const ActivationCase& tc : cases) {
        // The framework calls SetUp once per test, not per row. Calling it here gives each row its
        // own start, so objects named parent and child from the row before don't add to its
        // events.
        SetUp();
        CoreProbe* pp = probe("parent");
        CoreProbe* cp = probe("child", pp->gameObject());
        // Drops the Awake and OnEnable of both probes, leaving only what the row's action causes.
        take();
        tc.act(pp->gameObject(), cp->gameObject(), cp);
        EXPECT_EQ(take(), tc.want) << tc.name;
    }
}

TEST_F(Callbacks, CreatedInactiveAwakesOnFirstActivationOnly) {
    GameObject* g = GameObject::create("g", false);
    CoreProbe* p = g->addComponent<CoreProbe>();
    // A full 0.02 s, so the empty log rules out FixedUpdate as well as Start, Update and
    // LateUpdate.
    engine().frame(0.02f);
    EXPECT_TRUE(take().empty());
    g->setActive(true);
    EXPECT_EQ(take(), (Events{"g:Awake", "g:OnEnable"}));
    g->setActive(false);
    g->setActive(true);
    EXPECT_EQ(take(), (Events{"g:OnDisable", "g:OnEnable"})) << "Awake once";
    (void)p;
}

TEST_F(Callbacks, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    engine().beginCreation();
    CoreProbe* p = GameObject::create("d")->addComponent<CoreProbe>();
    // The flag must change before endCreation. Outside a creation block addComponent enables at
    // once, and OnEnable would already be in the log.
    p->setEnabled(false);
    engine().endCreation();
    engine().frame(0.02f);
    EXPECT_EQ(take(), (Events{"d:Awake"}));
    // OnEnable comes at once from this call; the Start still owed runs in the next frame, ahead of
    // that frame's fixed step.
    p->setEnabled(true);
    engine().frame(0.02f);
    EXPECT_EQ(take(), (Events{"d:OnEnable", "d:Start", "d:FixedUpdate", "d:Update", "d:LateUpdate"}));
}

TEST_F(Callbacks, NothingRunsOnAnInactiveObjectOrDisabledComponent) {
    CoreProbe* a = probe("a");
    CoreProbe* b = probe("b", a->gameObject());
    CoreProbe* c = probe("c");
    engine().frame(0.02f);
    take();
    // Only a's own flag changes. b keeps activeSelf true but is inactive in the hierarchy, which
    // is what the last three checks tell apart.
    a->gameObject()->setActive(false);  // a and its child b
    c->setEnabled(false);
    take();
    for (int k = 0; k < 5; ++k) engine().frame(0.02f);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(b->isActiveAndEnabled());
    EXPECT_FALSE(b->gameObject()->activeInHierarchy());
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

// A page that hides itself when created (the continue page does): no OnEnable until shown.
TEST_F(Callbacks, AwakeThatHidesItsObject) {
    struct SelfHiding : CoreProbe {
        // Runs before the page has been enabled, so hiding it gives neither OnEnable nor
        // OnDisable. Awake counts as done, and the later setActive(true) logs OnEnable alone.
        void Awake() override { rec("Awake"); gameObject()->setActive(false); }
    };
    engine().beginCreation();
    GameObject* page = GameObject::create("page");
    page->addComponent<SelfHiding>();
    GameObject::create("other")->addComponent<CoreProbe>();
    engine().endCreation();
    EXPECT_EQ(take(), (Events{"page:Awake", "other:Awake", "other:OnEnable"}));
    EXPECT_FALSE(page->activeSelf());
    page->setActive(true);
    EXPECT_EQ(take(), (Events{"page:OnEnable"}));
}

// Activation changed from inside OnEnable/OnDisable, several levels deep.
TEST_F(Callbacks, NestedActivationChanges) {
    // Each link passes its own change on from inside the callback, so one setActive on the first
    // object nests six levels deep. The objects are not parented to each other: each one's own
    // flag has to change, which the activeSelf checks confirm.
    struct Chain : Component {
        Ref<GameObject> next;
        void OnEnable() override { if (auto* n = next.get()) n->setActive(true); }
        void OnDisable() override { if (auto* n = next.get()) n->setActive(false); }
    };
    std::vector<GameObject*> objs;
    for (int k = 0; k < 6; ++k) objs.push_back(GameObject::create("n" + std::to_string(k)));
    for (int k = 0; k < 6; ++k) {
        Chain* c = objs[k]->addComponent<Chain>();
        // Set after addComponent, whose OnEnable has already run with next empty; that is why both
        // callbacks test the handle. The last object keeps an empty next and ends the chain.
        if (k + 1 < 6) c->next = objs[k + 1];
        objs[k]->addComponent<CoreProbe>();
    }
    take();
    objs[0]->setActive(false);
    for (GameObject* g : objs) EXPECT_FALSE(g->activeSelf()) << g->name;
    objs[0]->setActive(true);
    for (GameObject* g : objs) EXPECT_TRUE(g->activeInHierarchy()) << g->name;
    Events e = take();
    // The log also holds six OnDisable entries from the way down. Only the way up is counted, one
    // for each of the six objects, so a repeated or lost enable changes the total.
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const std::string& s) { return s.ends_with(":OnEnable"); }), 6);
}

// One frame, every stage in DESIGN's order.
TEST_F(Callbacks, FrameOrder) {
    struct Hooks : FixedStepHook, FrameHook {
        void fixedStep(float) override { kbtest::events().push_back("physics"); }
        void frameEnd() override { kbtest::events().push_back("frameEnd"); }
    } hooks;
    engine().addFixedStepHook(&hooks);
    engine().addFrameHook(&hooks);
    GameObject::create("s")->addComponent<Staged>();
    GameObject* doomed = GameObject::create("doomed");
    // With frame callbacks left out of its log, doomed shows only Start, OnDisable and OnDestroy,
    // and the order of the stages is read from s alone.
    doomed->addComponent<CoreProbe>()->recordFrames = false;
    take();
    engine().frame(0.02f);
    EXPECT_EQ(take(), (Events{"s:Start", "doomed:Start", "s:FixedUpdate", "physics", "s:Update", "s:LateUpdate",
                              "frameEnd"}));
    // Called between frames, yet nothing happens until the end of the next one, after the frameEnd
    // hook.
    GameObject::destroy(doomed);
    engine().frame(0.02f);
    EXPECT_EQ(take(), (Events{"s:FixedUpdate", "physics", "s:Update", "s:Ping", "s:routine", "s:LateUpdate",
                              "frameEnd", "doomed:OnDisable", "doomed:OnDestroy"}));
    // The engine was given the address of a local object, so both registrations must go before the
    // test returns.
    engine().removeFixedStepHook(&hooks);
    engine().removeFrameHook(&hooks);
}

TEST_F(Callbacks, DestroyAtFrameEndKeepsHandlesUntilThen) {
    // A local struct can't use the test's automatic variables, hence a static. It is cleared on
    // the next line because its value would carry over if the test ran again in the same process.
    static bool aliveAfterDestroy;
    aliveAfterDestroy = false;
    struct SelfDestroying : CoreProbe {
        void Update() override {
            GameObject::destroy(gameObject());
            aliveAfterDestroy = Ref<Component>(this).get() != nullptr && gameObject()->isAlive();
        }
    };
    auto* s = GameObject::create("s")->addComponent<SelfDestroying>();
    Ref<SelfDestroying> ref(s);
    Ref<GameObject> obj(s->gameObject());
    engine().frame(0.01f);
    EXPECT_TRUE(aliveAfterDestroy) << "still live for the rest of the frame";
    EXPECT_FALSE(ref) << "empty once the frame ended";
    EXPECT_FALSE(obj);
    EXPECT_EQ(GameObject::find("s"), nullptr);
}

// Changes made by an earlier component in the same loop take effect at once.
TEST_F(Callbacks, ChangesDuringTheUpdateLoopApplyAtOnce) {
    // Static so that Meddler can reach them. They are still empty when it is added and are filled
    // in below, before the first frame.
    static Ref<CoreProbe> disableMe, destroyMe, deactivateMe;
    struct Meddler : Component {
        void Update() override {
            if (auto* p = disableMe.get()) p->setEnabled(false);
            if (auto* p = destroyMe.get()) GameObject::destroyImmediate(p->gameObject());
            if (auto* p = deactivateMe.get()) p->gameObject()->setActive(false);
        }
    };
    // Created before its targets, so its Update comes first in the loop and their Update in this
    // same frame is still ahead. With a later place they would already have logged one.
    GameObject::create("m")->addComponent<Meddler>();
    disableMe = probe("disabled");
    destroyMe = probe("destroyed");
    deactivateMe = probe("deactivated");
    CoreProbe* bystander = probe("bystander");
    bystander->recordFrames = true;
    engine().frame(0.01f);  // Starts, then the meddler runs first
    Events e = take();
    for (const char* n : {"disabled", "destroyed", "deactivated"}) {
        EXPECT_EQ(std::count(e.begin(), e.end(), std::string(n) + ":Update"), 0) << n;
        EXPECT_EQ(std::count(e.begin(), e.end(), std::string(n) + ":LateUpdate"), 0) << n;
    }
    // The loop must go on past the entries that were disabled, destroyed or deactivated in front
    // of this one.
    EXPECT_EQ(std::count(e.begin(), e.end(), "bystander:Update"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "destroyed:OnDestroy"), 1);
    disableMe.reset();
    destroyMe.reset();
    deactivateMe.reset();
}

TEST_F(Callbacks, ComponentAddedToADestroyedObjectNeverRuns) {
    static Ref<CoreProbe> late;
    struct Undertaker : Component {
        void Update() override {
            // Taken before the destroy, so the following calls don't have to ask a destroyed
            // component for its object.
            GameObject* g = gameObject();
            GameObject::destroyImmediate(g);
            late = g->addComponent<CoreProbe>();  // memory stays until the frame ends
        }
    };
    GameObject::create("u")->addComponent<Undertaker>();
    engine().frame(0.01f);
    // The second frame gives a component that was only waiting for its Start the chance to run;
    // the log must still be empty after it.
    engine().frame(0.01f);
    EXPECT_FALSE(late);
    EXPECT_TRUE(take().empty());
}

}  // namespace
