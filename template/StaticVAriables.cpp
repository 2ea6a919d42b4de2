/*
 * Publishes the shared statics to the reflection registry, so they can be reached by name without
 * an instance. Other template code uses the members directly: TemplateMenu writes _SceneToLoad for
 * LoadingHandler to read after the scene change, Levelend stores _iScore, and the trigger handlers
 * test mGameState.
 */
#include "template/StaticVAriables.h"

// Each string is the name a lookup must give. Renaming a member in C++ leaves such lookups working
// as long as its string stays the same.
void StaticVAriables::reflect(kb::ClassBuilder<StaticVAriables>& c) {
    c.staticField("mCarModels", &StaticVAriables::mCarModels)
        .staticField("mCurrentScene", &StaticVAriables::mCurrentScene)
        .staticField("mGameState", &StaticVAriables::mGameState)
        .staticField("mPlayerState", &StaticVAriables::mPlayerState)
        .staticField("mMenuState", &StaticVAriables::mMenuState)
        .staticField("mControlState", &StaticVAriables::mControlState)
        .staticField("mCamaraState", &StaticVAriables::mCamaraState)
        .staticField("mLevelstate", &StaticVAriables::mLevelstate)
        .staticField("_iCurrentLevel", &StaticVAriables::_iCurrentLevel)
        .staticField("_iLevelTarget", &StaticVAriables::_iLevelTarget)
        .staticField("_icurrentCar", &StaticVAriables::_icurrentCar)
        .staticField("_iCurrentWorld", &StaticVAriables::_iCurrentWorld)
        .staticField("_iScore", &StaticVAriables::_iScore)
        .staticField("_iStarNo", &StaticVAriables::_iStarNo)
        .staticField("iBestScore", &StaticVAriables::iBestScore)
        .staticField("_fTimerForLevels", &StaticVAriables::_fTimerForLevels)
        .staticField("_FbuttonClickDelay", &StaticVAriables::_FbuttonClickDelay)
        .staticField("_SceneToLoad", &StaticVAriables::_SceneToLoad)
        .staticField("_BestLevelScore", &StaticVAriables::_BestLevelScore)
        .staticField("LevelfailedCount", &StaticVAriables::LevelfailedCount)
        .staticField("carSelectioncount", &StaticVAriables::carSelectioncount)
        .staticField("sv_bsound", &StaticVAriables::sv_bsound);
}
// Registered with KB_CLASS, like Storepage, because the type holds statics and does not derive
// from Component.
KB_CLASS(StaticVAriables);
