// The template layer's shared game state: statics only, which take their first values when the
// program starts and keep them across scene loads. Most of them are kept for the layer's shape
// and read by nothing; the HUD uses the game state, level kind, level number, score, the scene to
// load next and the fail counter.
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/Reflect.h"
#include "traffic/SignalType.h"

KB_ENUM_CLASS_OF(eCAR_MODELS, int32_t, Car01 = 0, Car02 = 1, Car03 = 2, Car04 = 3, Car05 = 4)
KB_ENUM_CLASS_OF(eGAME_STATE, int32_t,
    None = 0, Instruction = 1, Mission = 2, Help = 3, GamePlay = 4, LevelFailed = 5, LevelComplete = 6,
    Pause = 7, BuyHEalth = 8, SkipLevel = 9, Rate = 10, Share = 11, DiedAnimation = 12, ExtraTime = 13,
    Store = 14, ExitLevel = 15, Tutorial = 16)
KB_ENUM_CLASS_OF(eMENU_STATE, int32_t,
    None = 0, Menu = 1, Settings = 2, Store = 3, Shop = 4, LevelSelection = 5, CarSelection = 6,
    UnblockCar = 7, ExitGame = 8, DailyBonus = 9, CarDetails = 10)
KB_ENUM_CLASS_OF(eSCENE_STATE, int32_t, None = 0, Menu = 1, CarSelection = 2, GamePlay = 3, Loading = 4)
KB_ENUM_CLASS_OF(ePLAYER_STATE, int32_t, None = 0, Driving = 1, Gethit = 2, Crashed = 3)
KB_ENUM_CLASS_OF(eLEVEL_TYPE, int32_t,
    None = 0, Parking = 1, Score = 2, Time_Based = 3, Target_Based = 4, Tailing = 5, CheckPoint = 6)
KB_ENUM_CLASS_OF(eTYPES_OF_TARGETS, int32_t, ParkingSlot = 0, CheckPoints = 1, Characters = 2, None = 3)
KB_ENUM_CLASS_OF(eCAMARA_TYPE, int32_t,
    None = 0, ThirdPerson = 1, Cockpit = 2, TopViewCamera = 3, FreeHand = 4, Parking = 5, Reverse = 6)
KB_ENUM_CLASS_OF(eCONTROL_TYPE, int32_t, SteeringWheel = 0, TouchButton = 1)

class StaticVAriables {
public:
    static inline eCAR_MODELS mCarModels = eCAR_MODELS::Car01;
    static inline eSCENE_STATE mCurrentScene = eSCENE_STATE::GamePlay;
    static inline eGAME_STATE mGameState = eGAME_STATE::None;
    static inline ePLAYER_STATE mPlayerState = ePLAYER_STATE::None;
    static inline eMENU_STATE mMenuState = eMENU_STATE::None;
    static inline eCONTROL_TYPE mControlState = eCONTROL_TYPE::TouchButton;
    static inline eCAMARA_TYPE mCamaraState = eCAMARA_TYPE::ThirdPerson;
    static inline eLEVEL_TYPE mLevelstate = eLEVEL_TYPE::None;
    static inline int _iCurrentLevel = 1;
    static inline int _iLevelTarget = 0;
    static inline int _icurrentCar = 1;
    static inline int _iCurrentWorld = 1;
    static inline int _iScore = 0;
    static inline int _iStarNo = 0;
    static inline int iBestScore = 0;
    static inline float _fTimerForLevels = 0;
    static inline float _FbuttonClickDelay = 0;
    static inline std::string _SceneToLoad = "Menu";
    static inline std::string _BestLevelScore = "BestScoreLevel";
    static inline int LevelfailedCount = 0;
    static inline int carSelectioncount = 0;
    static inline bool sv_bsound = true;

    static void reflect(kb::ClassBuilder<StaticVAriables>& c);
};
