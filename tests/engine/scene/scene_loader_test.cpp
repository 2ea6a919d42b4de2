// Scene files: every fault of a bad file reported exactly and nothing of it created; references,
// lists, enumerations and operation bindings of a good file wired before any callback runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/engine/scene/scene_test_support.h"

// The scene files in these tests refer to components by these names, as in "type":
// "SceneTestProbe", so the loader has to be able to find each of the three types by its string.
KB_COMPONENT(SceneTestLabel);
KB_COMPONENT(SceneTestProbe);
KB_COMPONENT(SceneTestButton);

namespace {

namespace fs = std::filesystem;
using kb::GameObject;

// One faulty scene text together with the complete list of messages it must produce. The list is
// compared as a whole, so a missing, extra or reordered message fails the test.
struct BadFile {
    const char* what;
    // Not owned: the pointer refers either to a string literal or to a text held by keep in
    // badFiles(), which has to stay in place while the case is used.
    const char* json;
    std::vector<std::string> faults;  // "F" stands for the file's path
};

// One object "A" with one probe component whose fields are the given JSON members.
std::string probe(const std::string& fields, const std::string& more = "") {
    // The fields text follows a comma inside the component, so it must hold at least one member or
    // the JSON would be malformed. The more text goes directly after object "A" and must therefore
    // begin with its own comma.
    return R"({ "objects": [ { "id": "a", "name": "A", "components": [ { "type": "SceneTestProbe", )" + fields +
           " } ] }" + more + " ] }";
}

// Starts with the comma that probe() needs for a second object. B carries a SceneTestProbe and no
// SceneTestLabel, which the cases about a missing or mismatched label component depend on.
const std::string kProbeB = R"(, { "id": "b", "name": "B", "components": [ { "type": "SceneTestProbe" } ] })";

// Messages name an object by its name, or else by its id, or else by its position. The instance of
// the missing template is therefore reported as "x", and one with neither name nor id as
// "objects[0]". An instance of a template that loads is reported under the template's own object
// name, as with "Busstop".
std::vector<BadFile> badFiles() {
    // Faults inside a template are reported with the template's own path, so this text must match
    // the path the loader prints for it.
    static const std::string tplDir = (fs::path(KB_TEST_DATA_DIR) / "scenes" / "content" / "templates").string();
    // Static so that the character pointers handed out below remain valid after this function has
    // returned its cases.
    static std::vector<std::string> keep;  // owns the generated JSON texts
    auto text = [](std::string s) { keep.push_back(std::move(s)); return keep.back().c_str(); };
    // Must run before the first text() call and leave room for every generated text. If the vector
    // grew, its strings would move, and a short string stores its characters inside itself, so
    // pointers already handed out would dangle. Raise the number if the generated texts could pass
    // 64.
    keep.reserve(64);
    // Checking goes on after a fault, and keys are reported in alphabetical order, not file order:
    // the bad transform is written rotation, layer, active but reported active, layer, rotation.
    // List elements follow their index. A faulty template gives two messages, one for the template
    // file and one for the object using it. A child placed under a part of a missing template adds
    // no message of its own, so one mistake is not reported twice.
    return {
        {"malformed JSON", "{ \"objects\": [\n  { \"name\": \"A\", }\n] }",
         {"F: line 2, column 18: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"}},
        {"not a scene", "[1, 2]", {"F: top level: expected {\"name\": ..., \"objects\": [...]}, got a list of 2"}},
        {"unknown top-level key", R"({ "objcts": [] })", {"F: objcts: unknown key"}},
        {"unknown component type", R"({ "objects": [ { "name": "A", "components": [ { "type": "SceneTestProbee" } ] } ] })",
         {"F: object \"A\": components[0]: unknown component type \"SceneTestProbee\""}},
        {"component without a type", R"({ "objects": [ { "name": "A", "components": [ { "count": 1 } ] } ] })",
         {"F: object \"A\": components[0]: missing \"type\" (a component type name)"}},
        {"unknown field", text(probe(R"("cuont": 3)")), {"F: object \"A\": SceneTestProbe.cuont: unknown field"}},
        {"unknown object key", R"({ "objects": [ { "name": "A", "positon": [0, 0, 0] } ] })",
         {"F: object \"A\": positon: unknown key"}},
        {"string for an int", text(probe(R"("count": "three")")),
         {"F: object \"A\": SceneTestProbe.count: expected int, got string \"three\""}},
        {"fraction for an int", text(probe(R"("count": 2.5)")),
         {"F: object \"A\": SceneTestProbe.count: expected int, got number 2.5"}},
        {"int out of range", text(probe(R"("count": 3000000000)")),
         {"F: object \"A\": SceneTestProbe.count: expected int, got number 3000000000"}},
        // Numbers beyond the double range (the parser's own limit) and beyond the float range.
        {"number beyond the double range", "{ \"objects\": [\n  { \"name\": \"A\", \"position\": [0, 1e400, 0] } ] }",
         {"F: line 2, column 34: malformed JSON: number overflow parsing '1e400'"}},
        {"numbers beyond the float range",
         R"({ "objects": [ { "name": "A", "position": [1e39, 0, 0], "components": [ { "type": "SceneTestProbe",
              "offset": [0, -1e39, 0] } ] } ] })",
         {"F: object \"A\": SceneTestProbe.offset: expected 3-vector, got a list of 3",
          "F: object \"A\": position: expected [x, y, z], got a list of 3"}},
        {"number for a bool", text(probe(R"("flag": 1)")),
         {"F: object \"A\": SceneTestProbe.flag: expected bool, got number 1"}},
        {"short vector", text(probe(R"("offset": [1, 2])")),
         {"F: object \"A\": SceneTestProbe.offset: expected 3-vector, got a list of 2"}},
        {"bad transform", R"({ "objects": [ { "name": "A", "rotation": [0, "90", 0], "layer": 32, "active": "yes" } ] })",
         {"F: object \"A\": active: expected true or false, got string \"yes\"",
          "F: object \"A\": layer: expected a layer number 0..31, got number 32",
          "F: object \"A\": rotation: expected [x, y, z], got a list of 3"}},
        {"bad enum name", text(probe(R"("mood": "Furious")")),
         {"F: object \"A\": SceneTestProbe.mood: bad enum name \"Furious\" for SceneTestMood (one of: Calm, Angry)"}},
        {"enum number that is no value", text(probe(R"("mood": 3)")),
         {"F: object \"A\": SceneTestProbe.mood: bad enum value 3 for SceneTestMood (one of: Calm, Angry)"}},
        {"bad list element", text(probe(R"("numbers": [1, "two", 3], "moods": ["Calm", "Sleepy"])")),
         {"F: object \"A\": SceneTestProbe.moods[1]: bad enum name \"Sleepy\" for SceneTestMood (one of: Calm, Angry)",
          "F: object \"A\": SceneTestProbe.numbers[1]: expected int, got string \"two\""}},
        {"reference without #", text(probe(R"("target": "b")", kProbeB)),
         {"F: object \"A\": SceneTestProbe.target: expected a reference \"#id\" (or null), got string \"b\""}},
        {"dangling reference", text(probe(R"("target": "#nowhere", "stops": ["#b", "#gone"])", kProbeB)),
         {"F: object \"A\": SceneTestProbe.stops[1]: no object with id \"gone\"",
          "F: object \"A\": SceneTestProbe.target: no object with id \"nowhere\""}},
        {"object lacks the component", text(probe(R"("label": "#b")", kProbeB)),
         {"F: object \"A\": SceneTestProbe.label: object \"B\" has no SceneTestLabel"}},
        {"reference of the wrong component type", text(probe(R"("label": "#b:SceneTestProbe")", kProbeB)),
         {"F: object \"A\": SceneTestProbe.label: \"#b:SceneTestProbe\" is a SceneTestProbe, not a SceneTestLabel"}},
        {"unknown type in a reference", text(probe(R"("target": "#b:Nothing")", kProbeB)),
         {"F: object \"A\": SceneTestProbe.target: unknown component type \"Nothing\" in \"#b:Nothing\""}},
        {"bad bindings",
         R"({ "objects": [ { "id": "a", "name": "A", "components": [ { "type": "SceneTestProbe" },
              { "type": "SceneTestButton", "onClick": [ "#a:SceneTestProbe.Jump", ["#a:SceneTestProbe.Add", "x"],
                "#a:SceneTestProbe.Add", ["#a:SceneTestProbe.Bump", 1], "#a.Bump", "#a:SceneTestButton.Bump",
                "#z:SceneTestProbe.Bump", ["#a:SceneTestProbe.Add", 99999999999] ] } ] } ] })",
         {"F: object \"A\": SceneTestButton.onClick[0]: SceneTestProbe has no operation \"Jump\"",
          "F: object \"A\": SceneTestButton.onClick[1]: SceneTestProbe.Add takes an int, got string \"x\"",
          "F: object \"A\": SceneTestButton.onClick[2]: SceneTestProbe.Add needs an argument (an int)",
          "F: object \"A\": SceneTestButton.onClick[3]: SceneTestProbe.Bump takes no argument",
          "F: object \"A\": SceneTestButton.onClick[4]: expected \"#id:Type.Operation\", \"Class.Slot.Operation\" or [one of them, argument], got string \"#a.Bump\"",
          "F: object \"A\": SceneTestButton.onClick[5]: SceneTestButton has no operation \"Bump\"",
          "F: object \"A\": SceneTestButton.onClick[6]: no object with id \"z\"",
          "F: object \"A\": SceneTestButton.onClick[7]: SceneTestProbe.Add takes an int, got number 99999999999"}},
        {"bad bindings through a static slot",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "SceneTestButton", "onClick": [
              "Nobody.Obj.Bump", "SceneTestProbe.Nothing.Bump", "SceneTestProbe.Total.Bump", "SceneTestProbe.Obj.Jump",
              "SceneTestProbe.Obj", ["SceneTestProbe.Obj.Add", "x"] ] } ] } ] })",
         {"F: object \"A\": SceneTestButton.onClick[0]: no static slot \"Nobody.Obj\" in \"Nobody.Obj.Bump\"",
          "F: object \"A\": SceneTestButton.onClick[1]: no static slot \"SceneTestProbe.Nothing\" in \"SceneTestProbe.Nothing.Bump\"",
          "F: object \"A\": SceneTestButton.onClick[2]: SceneTestProbe.Total holds no component (int)",
          "F: object \"A\": SceneTestButton.onClick[3]: SceneTestProbe has no operation \"Jump\"",
          "F: object \"A\": SceneTestButton.onClick[4]: expected \"#id:Type.Operation\", \"Class.Slot.Operation\" or [one of them, argument], got string \"SceneTestProbe.Obj\"",
          "F: object \"A\": SceneTestButton.onClick[5]: SceneTestProbe.Add takes an int, got string \"x\""}},
        {"binding to a component the object lacks",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "SceneTestButton", "onClick": [ "#A:SceneTestProbe.Bump" ] } ] } ] })",
         {"F: object \"A\": SceneTestButton.onClick[0]: object \"A\" has no SceneTestProbe"}},
        {"duplicate id", R"({ "objects": [ { "id": "a", "name": "First" }, { "id": "a", "name": "Second" } ] })",
         {"F: object \"Second\": id: duplicate id \"a\""}},
        {"id with reference syntax", R"({ "objects": [ { "id": "a/b", "name": "A" } ] })",
         {"F: object \"A\": id: \"a/b\": an id may not contain '/', ':' or '#'"}},
        {"unknown parent", R"({ "objects": [ { "name": "A", "parent": "level9" } ] })",
         {"F: object \"A\": parent: no object with id \"level9\""}},
        {"ambiguous name", R"({ "objects": [ { "name": "Wheel" }, { "name": "Wheel" }, { "name": "Hub", "parent": "Wheel" } ] })",
         {"F: object \"Hub\": parent: \"Wheel\" names several objects; give the one meant an id"}},
        {"parent loop", R"({ "objects": [ { "id": "a", "parent": "b" }, { "id": "b", "parent": "a" } ] })",
         {"F: object \"a\": parent: the parent chain loops back to this object"}},
        {"missing template", R"({ "objects": [ { "template": "Nowhere", "id": "x" }, { "name": "Y", "parent": "x/part" } ] })",
         {"F: object \"x\": template: no template \"Nowhere\" (" + tplDir + "/Nowhere.json)"}},
        {"template outside the templates folder", R"({ "objects": [ { "template": "../refs", "id": "x" } ] })",
         {"F: object \"x\": template: bad template name \"../refs\""}},
        {"faulty template", R"({ "objects": [ { "template": "Broken", "id": "x" } ] })",
         {tplDir + "/Broken.json: object \"Shell\": SceneTestProbe.count: expected int, got string \"many\"",
          "F: object \"x\": template: template \"Broken\" has faults"}},
        {"template that contains itself", R"({ "objects": [ { "template": "Loop" } ] })",
         {tplDir + "/Loop.json: object \"again\": template: template \"Loop\" contains itself",
          "F: object \"objects[0]\": template: template \"Loop\" has faults"}},
        {"bad overrides",
         R"({ "objects": [ { "template": "Stop", "id": "s", "colour": 1,
              "overrides": { "nowhere": {}, "marker": { "SceneTestProbe": { "count": 1 }, "SceneTestLabel": { "txt": "x" } },
                             "root": { "SceneTestProbe": { "target": "#marker" } } } } ] })",
         {"F: object \"Busstop\": colour: unknown key of a template instance",
          "F: object \"Busstop\": overrides.marker.SceneTestLabel.txt: unknown field",
          "F: object \"Busstop\": overrides.marker.SceneTestProbe: part \"marker\" has no SceneTestProbe",
          "F: object \"Busstop\": overrides.nowhere: the template has no part \"nowhere\"",
          // Overrides are written in the using file: its ids, and "s/marker" for the part.
          "F: object \"Busstop\": overrides.root.SceneTestProbe.target: no object with id \"marker\""}},
        {"unknown part of an instance", R"({ "objects": [ { "template": "Stop", "id": "s" }, { "name": "Y", "parent": "s/nothing" } ] })",
         {"F: object \"Y\": parent: no object with id \"s/nothing\""}},
    };
}

// Adds a scratch folder to the scene fixture, so that tests can write small scene files there and
// load them, alongside the ready-made files under data().
class SceneLoaderTest : public kbtest::SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        // The process id in the folder name keeps test processes that run at the same time from
        // writing into each other's files.
        dir_ = fs::temp_directory_path() / ("kb_scene_loader_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Removes the folder with whatever the test wrote, so tests need not delete their own
        // files.
        fs::remove_all(dir_);
        SceneFileTest::TearDown();
    }
    fs::path dir_;
};

// Each bad text goes through two entry points, validation alone and a real build, and both must
// report the same messages. The build must also leave the number of live objects unchanged.
TEST_F(SceneLoaderTest, BadFilesListEveryFaultAndCreateNothing) {
    int n = 0;
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.what);
        // The running number gives each case its own path, so no case can be answered from a file
        // read earlier.
        fs::path file = dir_ / ("bad" + std::to_string(n++) + ".json");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it. A named stream would have to be closed first.
        std::ofstream(file) << bad.json;
        std::vector<std::string> want;
        for (std::string f : bad.faults) {
            // Only the leading "F" is replaced, since substr(1) keeps the colon: for the third
            // case "F: objcts: unknown key" becomes the path of bad2.json followed by ": objcts:
            // unknown key". Messages that begin with a template's path pass through unchanged.
            if (f.rfind("F:", 0) == 0) f = file.string() + f.substr(1);
            want.push_back(f);
        }
        EXPECT_EQ(kb::validateSceneFile(file), want);

        // With one object already alive, the count can reveal a build that removes existing
        // objects as well as one that leaves new ones behind. It has to be created before the
        // count is taken.
        kb::GameObject::create("Bystander");
        size_t before = liveObjects();
        kb::SceneBuildResult r = build(file);
        EXPECT_EQ(r.faults, want);
        EXPECT_TRUE(r.roots.empty());
        EXPECT_EQ(liveObjects(), before) << "nothing of a bad file is created";
        kb::Engine::get().reset();
    }
}

TEST_F(SceneLoaderTest, AFailedLoadLeavesTheRunningScene) {
    fs::path bad = dir_ / "bad.json";
    // The text is well-formed and its types and fields exist; the single fault is a reference to
    // an unknown id. The load thus fails on a check that needs the ids of the whole file.
    std::ofstream(bad) << probe(R"("target": "#nowhere")");
    ASSERT_TRUE(kb::Engine::get().loadSceneFile(data() / "refs.json"));
    // Counted after the good scene has loaded, so it is the running scene that the failed load
    // must leave alone.
    size_t before = liveObjects();
    EXPECT_FALSE(kb::Engine::get().loadSceneFile(bad));
    EXPECT_EQ(liveObjects(), before);
    // An equal count could also come from different objects, so the test looks up one object of
    // the first scene by name as well.
    EXPECT_NE(named("HUD"), nullptr);
}

TEST_F(SceneLoaderTest, MissingFile) {
    // The folder exists but this file is never written. A file that cannot be read must come back
    // as an ordinary fault message, like any other fault.
    fs::path file = dir_ / "none.json";
    EXPECT_EQ(kb::validateSceneFile(file), std::vector<std::string>{file.string() + ": cannot be read"});
}

TEST_F(SceneLoaderTest, FieldsReferencesAndListsAreWiredBeforeAwake) {
    // The names and values checked below come from refs.json in the test data, so a change to that
    // file has to be matched here.
    kb::SceneBuildResult r = build(data() / "refs.json");
    // GoogleTest evaluates the streamed message only when the assertion fails. That matters
    // because front() on an empty fault list would be undefined behaviour.
    ASSERT_TRUE(r.ok()) << r.faults.front();
    EXPECT_EQ(r.sceneName, "Refs");

    GameObject* hud = named("HUD");
    GameObject* probeObj = named("Probe");
    GameObject* plain = named("Plain");
    GameObject* watcher = named("Watcher");
    // The pointers are used without further checks from here on, so a missing object has to end
    // the test at this point.
    ASSERT_TRUE(hud && probeObj && plain && watcher);
    // Roots holds just the objects without a parent. Probe and Watcher are also created, but they
    // are reached through HUD and Plain, as the parent checks below confirm.
    EXPECT_EQ(r.roots, (std::vector<GameObject*>{hud, plain}));

    EXPECT_EQ(hud->tag, "Hud");
    EXPECT_EQ(hud->layer, 5);
    EXPECT_EQ(plain->tag, "Untagged");
    EXPECT_EQ(plain->layer, 0);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(probeObj->parent(), hud);
    EXPECT_EQ(watcher->parent(), plain);
    // Probe being inactive matters twice further down: its Awake must not have run, yet its fields
    // must be filled and its operations must be callable through bindings.
    EXPECT_FALSE(probeObj->activeSelf());
    EXPECT_EQ(probeObj->transform().localPosition(), kb::Vec3(1, 2, 3));
    EXPECT_NEAR(probeObj->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(probeObj->transform().localScale(), kb::Vec3(2, 2, 2));

    auto* label = hud->getComponent<SceneTestLabel>();
    auto* p = probeObj->getComponent<SceneTestProbe>();
    ASSERT_TRUE(label && p);
    EXPECT_EQ(label->text, "Time");
    EXPECT_EQ(label->size, 24);
    EXPECT_EQ(p->count, -4);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->title, "He said \"hi\"; --");
    EXPECT_EQ(p->offset, kb::Vec3(1, 2, 3));
    EXPECT_EQ(p->tint, kb::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(p->mood, SceneTestMood::Angry);
    EXPECT_EQ(p->moods, (std::vector<SceneTestMood>{SceneTestMood::Angry, SceneTestMood::Calm, SceneTestMood::Calm}));
    EXPECT_EQ(p->target.get(), plain);
    EXPECT_EQ(p->label.get(), label) << "\"#id\" for a component field is that object's component of the type";
    // The size is asserted before indexing. The third entry is an empty reference that still
    // counts as an element, so a null in a list keeps its place.
    ASSERT_EQ(p->stops.size(), 3u);
    EXPECT_EQ(p->stops[0].get(), hud);
    EXPECT_EQ(p->stops[1].get(), plain);
    EXPECT_EQ(p->stops[2].get(), nullptr);
    ASSERT_EQ(p->labels.size(), 2u);
    EXPECT_EQ(p->labels[0].get(), label);
    EXPECT_EQ(p->labels[1].get(), nullptr);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->clip.name, "horn");
    // A component's enabled state is separate from its object's active state, so it is checked on
    // its own.
    EXPECT_FALSE(probeObj->getComponent<SceneTestLabel>()->enabled());
    EXPECT_EQ(p->labelTextAtAwake, "(no awake)") << "an inactive object is not awoken";

    // Watcher is the counterpart to Probe: its Awake did run and recorded the label's text. It
    // could read "Time" only if the reference, and the text of the label it points to, were
    // already in place.
    auto* w = watcher->getComponent<SceneTestProbe>();
    EXPECT_EQ(w->labelTextAtAwake, "Time") << "references are set before any Awake";
    EXPECT_EQ(w->target.get(), hud) << "\"#id:Type\" for an object field is that object";

    auto* button = hud->getComponent<SceneTestButton>();
    ASSERT_EQ(button->onClick.size(), 3u);
    // Runs the three bindings in list order. Each must report success although the object they act
    // on is inactive.
    for (const kb::CallBinding& b : button->onClick) EXPECT_TRUE(b.call());
    // The starting value -4 was checked above, so the calls add 1 and 3 and leave 0. The title
    // "go" comes from the same run and replaces the text loaded from the file.
    EXPECT_EQ(p->count, -4 + 1 + 3);
    EXPECT_EQ(p->title, "go");
}

// A binding through a static slot reaches whatever the slot holds when it runs: nothing while
// it is empty or its object is gone, so a button in one scene can call a keep-alive facade.
TEST_F(SceneLoaderTest, BindingsThroughAStaticSlotFollowTheSlot) {
    fs::path file = dir_ / "slot.json";
    // The argument 5 is stored with the binding. Loading checks the slot's type and not its
    // content: the file is accepted while nothing has been assigned to Obj yet, whereas an unknown
    // operation such as "SceneTestProbe.Obj.Jump" is a fault at load time.
    std::ofstream(file) << R"({ "objects": [
        { "name": "Button", "components": [ { "type": "SceneTestButton", "onClick": [ ["SceneTestProbe.Obj.Add", 5] ] } ] },
        { "name": "P", "components": [ { "type": "SceneTestProbe" } ] } ] })";
    kb::SceneBuildResult r = build(file);
    ASSERT_TRUE(r.ok()) << r.faults.front();
    auto* button = named("Button")->getComponent<SceneTestButton>();
    GameObject* pObj = named("P");
    auto* p = pObj->getComponent<SceneTestProbe>();
    ASSERT_EQ(button->onClick.size(), 1u);
    // Obj is static and could still hold a value from elsewhere in the process, so the empty case
    // sets it explicitly.
    SceneTestProbe::Obj = nullptr;
    EXPECT_FALSE(button->onClick[0].call());
    SceneTestProbe::Obj = p;
    EXPECT_TRUE(button->onClick[0].call());
    // Exactly 5, not 10: the earlier call, made while the slot was empty, had no effect and was
    // not held back to run later.
    EXPECT_EQ(p->count, 5);
    // The printed form names the class and slot, not the object currently in it, unlike a direct
    // binding, which prints its target object's name.
    EXPECT_EQ(kb::formatValue(kb::Reflected<kb::CallBinding>::get(button->onClick[0])), "SceneTestProbe.Obj.Add(5)");
    // Obj is deliberately left assigned here, so the refusal below comes from the object being
    // gone and not from an emptied slot.
    GameObject::destroyImmediate(pObj);
    EXPECT_FALSE(button->onClick[0].call());
    // Clears the static so that later tests in this process do not start with a slot that refers
    // to a destroyed object.
    SceneTestProbe::Obj = nullptr;
}

TEST_F(SceneLoaderTest, DefaultsAndEmptyScene) {
    fs::path file = dir_ / "empty.json";
    // The first object gives only an id and the second nothing at all. Together they cover both
    // steps of the name default: the id if there is one, otherwise "GameObject".
    std::ofstream(file) << R"({ "objects": [ { "id": "only" }, {} ] })";
    kb::SceneBuildResult r = build(file);
    ASSERT_TRUE(r.ok()) << r.faults.front();
    EXPECT_EQ(r.sceneName, "empty") << "a file without a name is named after itself";
    ASSERT_EQ(r.roots.size(), 2u);
    EXPECT_EQ(r.roots[0]->name, "only") << "the name defaults to the id";
    EXPECT_EQ(r.roots[1]->name, "GameObject");
    // The default scale is 1 on each axis; zero would collapse the object.
    EXPECT_EQ(r.roots[1]->transform().localScale(), kb::Vec3(1, 1, 1));

    // Opening the stream again truncates the file, so the second build finds different content
    // under the same path. The "objects" key is left out as well, and that counts as a valid,
    // empty scene.
    std::ofstream(file) << R"({ "name": "Nothing" })";
    // Replaces the first result, including its root pointers, so the checks that follow concern
    // the second build alone.
    r = build(file);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.sceneName, "Nothing") << "a rewritten file is read again";
    EXPECT_TRUE(r.roots.empty());
}

}  // namespace
