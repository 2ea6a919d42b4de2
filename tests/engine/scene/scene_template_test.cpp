// Templates: instance-local ids, the instance's own keys on the template's root, overrides of
// parts, parts reached from outside, nested templates, and the cache of parsed templates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/engine/scene/scene_test_support.h"

namespace {

namespace fs = std::filesystem;
using kb::GameObject;

// Builds scenes from template files and checks the resulting object tree by pointer, so a
// reference that lands in the wrong copy of a template fails even when the names match. The tests
// use the engine set up by the base fixture: a scene file comes from the fixture folder, while the
// templates it names come from the content folder. Helpers walk from an instance's root to its
// parts by path. The last test points the engine at a folder of its own and rewrites a template
// there between two instantiations.
class SceneTemplateTest : public kbtest::SceneFileTest {
protected:
    // Gives null for a path that leads nowhere, and labelOf passes null on, so a missing part can
    // be caught by one check at the end of the chain.
    static GameObject* child(GameObject* g, std::string_view path) {
        kb::Transform* t = g->transform().find(path);
        return t ? t->gameObject() : nullptr;
    }
    static SceneTestLabel* labelOf(GameObject* g) { return g ? g->getComponent<SceneTestLabel>() : nullptr; }
};

TEST_F(SceneTemplateTest, InstancesKeepTheirOwnIdsAndTakeOverrides) {
    kb::SceneBuildResult r = build(data() / "templates.json");
    ASSERT_TRUE(r.ok()) << r.faults.front();
    GameObject* level = named("Level1");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(r.roots.size(), 3u);
    EXPECT_EQ(r.roots[0], level);
    EXPECT_EQ(r.roots[1], named("Board"));
    EXPECT_EQ(r.roots[2]->name, "Car2");
    // The total adds up as the level, the board, two objects for each of the two stops and six for
    // each of the two cars: 1 + 1 + 4 + 12 = 18. A part built twice or dropped shows up here.
    EXPECT_EQ(liveObjects(), 18u);

    // Both stops hang under the level in file order; the instance's keys went to the root.
    ASSERT_EQ(level->transform().childCount(), 2);
    GameObject* stop1 = level->transform().child(0)->gameObject();
    GameObject* stop2 = level->transform().child(1)->gameObject();
    EXPECT_EQ(stop1->name, "Busstop") << "an instance without a name keeps the template root's";
    EXPECT_EQ(stop1->tag, "Parkingslot");
    EXPECT_EQ(stop1->transform().localPosition(), kb::Vec3(0, 0, 40));
    EXPECT_EQ(stop2->name, "Busstop2");
    EXPECT_EQ(stop2->transform().localPosition(), kb::Vec3(0, 0, 120));
    EXPECT_NEAR(stop2->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(stop2->activeSelf());

    GameObject* marker1 = child(stop1, "Marker");
    GameObject* marker2 = child(stop2, "Marker");
    ASSERT_TRUE(marker1 && marker2);
    EXPECT_EQ(labelOf(marker1)->text, "stop") << "an override of one instance leaves the others alone";
    EXPECT_EQ(labelOf(marker2)->text, "last stop");
    EXPECT_EQ(marker1->transform().localPosition(), kb::Vec3(0, 1, 0));
    EXPECT_EQ(marker2->transform().localPosition(), kb::Vec3(0, 2, 0));

    // Each instance's references stay inside it.
    auto* probe1 = stop1->getComponent<SceneTestProbe>();
    // Both probes come from the same template text, so they name the same local ids. Comparing
    // addresses proves that each id was resolved within its own instance and not to whichever
    // marker was built first.
    auto* probe2 = stop2->getComponent<SceneTestProbe>();
    EXPECT_EQ(probe1->label.get(), labelOf(marker1));
    EXPECT_EQ(probe2->label.get(), labelOf(marker2));
    EXPECT_EQ(probe1->target.get(), marker1);
    EXPECT_EQ(probe1->count, 1);
    EXPECT_EQ(probe2->count, 7);
    EXPECT_EQ(probe2->target.get(), level) << "override values use the using file's ids";
    // Two components: the probe that came with the template and the label that the instance adds.
    // A count of one would mean that the instance's list had replaced the template's.
    ASSERT_EQ(stop2->components().size(), 2u) << "the instance's own components are added to the root";
    EXPECT_EQ(labelOf(stop2)->text, "extra");

    // Parts reached from outside as "instance/localId".
    auto* board = named("Board")->getComponent<SceneTestProbe>();
    // The label lies in the second stop and the target in the first, so a lookup by local id
    // alone, without the instance, could not satisfy both lines.
    EXPECT_EQ(board->label.get(), labelOf(marker2));
    EXPECT_EQ(board->target.get(), marker1);
    ASSERT_EQ(board->stops.size(), 2u);
    EXPECT_EQ(board->stops[0].get(), stop1);
    EXPECT_EQ(board->stops[1].get(), stop2);

    // A nested template, by a name with a folder, parented to another instance's part.
    GameObject* car = child(marker2, "Car");
    ASSERT_NE(car, nullptr);
    auto* carProbe = car->getComponent<SceneTestProbe>();
    GameObject* sign = child(car, "Body/Busstop");
    ASSERT_NE(sign, nullptr);
    // This reference crosses a template border: the probe sits on the car's root and the label on
    // a marker inside the stop that is nested in the car.
    EXPECT_EQ(carProbe->label.get(), labelOf(child(sign, "Marker")));
    EXPECT_EQ(labelOf(child(sign, "Marker"))->text, "car sign");
    EXPECT_EQ(carProbe->stops[0].get(), sign);
    EXPECT_EQ(carProbe->stops[1].get(), child(car, "Body"));
    // The car is not switched off itself; the inactive state comes down from stop2 through its
    // marker, which is why the hierarchy is asked here.
    EXPECT_FALSE(car->activeInHierarchy()) << "under the inactive second stop";

    GameObject* car2 = r.roots[2];
    EXPECT_EQ(car2->transform().localPosition(), kb::Vec3(5, 0, 0));
    EXPECT_EQ(labelOf(child(car2, "Body/Busstop/Marker"))->text, "second car") << "an override of a nested part";
    EXPECT_EQ(car2->getComponent<SceneTestProbe>()->label.get(), labelOf(child(car2, "Body/Busstop/Marker")));
}

TEST_F(SceneTemplateTest, InstantiateByNameGivesAFreshCopyEachTime) {
    // Called outside a scene build, so the copy has no parent, and its inner references must
    // already be resolved when the call returns.
    GameObject* a = kb::Engine::get().instantiate("Prefabs/Car");
    GameObject* b = kb::Engine::get().instantiate("Prefabs/Car");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Car");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->getComponent<SceneTestProbe>()->label.get(), labelOf(child(a, "Body/Busstop/Marker")));
    EXPECT_EQ(b->getComponent<SceneTestProbe>()->label.get(), labelOf(child(b, "Body/Busstop/Marker")));
    EXPECT_EQ(liveObjects(), 12u);
    EXPECT_EQ(kb::Engine::get().instantiate("Broken"), nullptr);
    EXPECT_EQ(kb::Engine::get().instantiate("Nowhere"), nullptr);
    // The count is still two cars of six objects, so the two failed calls left no half-built
    // objects behind.
    EXPECT_EQ(liveObjects(), 12u);
}

// A template edited on disk is read again, also when it keeps its size and is rewritten at once.
TEST_F(SceneTemplateTest, AnEditedTemplateIsReadAgain) {
    // The process id in the folder name keeps test runs that go on at the same time from writing
    // over each other's template.
    fs::path dir = fs::temp_directory_path() / ("kb_scene_tpl_" + std::to_string(getpid()));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({ "scenes": [] })";
    kb::Engine::get().setContentDir(dir);
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the next instantiate can read the file. Opening it also empties the old text.
    auto write = [&](const char* text) { std::ofstream(dir / "templates" / "Sign.json") << text; };

    write(R"({ "objects": [ { "name": "Sign", "components": [ { "type": "SceneTestLabel", "text": "AAAA" } ] } ] })");
    GameObject* first = kb::Engine::get().instantiate("Sign");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(labelOf(first)->text, "AAAA");
    // Same length as the first text and written straight after it, so neither the file size nor a
    // coarse modification time is enough to notice the change.
    write(R"({ "objects": [ { "name": "Sign", "components": [ { "type": "SceneTestLabel", "text": "BBBB" } ] } ] })");
    GameObject* second = kb::Engine::get().instantiate("Sign");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(labelOf(second)->text, "BBBB");
    fs::remove(dir / "templates" / "Sign.json");
    // The template was parsed twice by now, yet once its file is gone an earlier parse must not be
    // used in its place.
    EXPECT_EQ(kb::Engine::get().instantiate("Sign"), nullptr);
    fs::remove_all(dir);
}

}  // namespace
