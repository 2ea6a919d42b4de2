#include "template/StaticVAriables.h"

KB_ENUM(eCAR_MODELS, {"Car01", 0}, {"Car02", 1}, {"Car03", 2}, {"Car04", 3}, {"Car05", 4})
KB_ENUM(eGAME_STATE, {"None", 0}, {"Instruction", 1}, {"Mission", 2}, {"Help", 3}, {"GamePlay", 4},
        {"LevelFailed", 5}, {"LevelComplete", 6}, {"Pause", 7}, {"BuyHEalth", 8}, {"SkipLevel", 9}, {"Rate", 10},
        {"Share", 11}, {"DiedAnimation", 12}, {"ExtraTime", 13}, {"Store", 14}, {"ExitLevel", 15},
        {"Tutorial", 16})
KB_ENUM(eMENU_STATE, {"None", 0}, {"Menu", 1}, {"Settings", 2}, {"Store", 3}, {"Shop", 4}, {"LevelSelection", 5},
        {"CarSelection", 6}, {"UnblockCar", 7}, {"ExitGame", 8}, {"DailyBonus", 9}, {"CarDetails", 10})
KB_ENUM(eSCENE_STATE, {"None", 0}, {"Menu", 1}, {"CarSelection", 2}, {"GamePlay", 3}, {"Loading", 4})
KB_ENUM(ePLAYER_STATE, {"None", 0}, {"Driving", 1}, {"Gethit", 2}, {"Crashed", 3})
KB_ENUM(eLEVEL_TYPE, {"None", 0}, {"Parking", 1}, {"Score", 2}, {"Time_Based", 3}, {"Target_Based", 4},
        {"Tailing", 5}, {"CheckPoint", 6})
KB_ENUM(eTYPES_OF_TARGETS, {"ParkingSlot", 0}, {"CheckPoints", 1}, {"Characters", 2}, {"None", 3})
KB_ENUM(eCAMARA_TYPE, {"None", 0}, {"ThirdPerson", 1}, {"Cockpit", 2}, {"TopViewCamera", 3}, {"FreeHand", 4},
        {"Parking", 5}, {"Reverse", 6})
KB_ENUM(eCONTROL_TYPE, {"SteeringWheel", 0}, {"TouchButton", 1})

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
KB_CLASS(StaticVAriables)
