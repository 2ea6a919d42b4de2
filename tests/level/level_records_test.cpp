// The run's records ask the store only when something changes: a store read a frame is slow on
// a profile holding a large value (a lookup beside a large row reads it whole), so a level run
// once took 7.5 s instead of 0.3 s on such a profile.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Levelrecords.h"
#include "level/UIcontrol.h"
#include "profile/Achievements.h"

namespace {

TEST(Levelrecords, AsksTheStoreOnceForTheFirstStopNotEveryFrame) {
    kb::log::setSink(kb::log::Sink::None);
    kb::Engine& engine = kb::Engine::get();
    engine.reset();
    kb::PlayerPrefs::close();
    kb::GameObject* hud = kb::GameObject::create("HUD");
    UIcontrol* ui = hud->addComponent<UIcontrol>();
    hud->addComponent<Levelrecords>();
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);
    ui->Noofstopsreached = 1;
    const long before = kb::PlayerPrefs::readCount();
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);
    EXPECT_TRUE(isUnlocked("firststop"));
    EXPECT_LE(kb::PlayerPrefs::readCount() - before, 2 + 1) << "reads over 120 frames after the first stop";
    engine.reset();
    kb::PlayerPrefs::close();
    kb::log::setSink(kb::log::Sink::Stderr);
}

}  // namespace
