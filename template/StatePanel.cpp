/*
 * Each enabling overwrites the shared game state; hiding the panel restores nothing.
 */
#include "template/StatePanel.h"

void StatePanel::reflect(kb::ClassBuilder<StatePanel>& c) { c.field("State", &StatePanel::State); }
KB_COMPONENT(StatePanel)

void StatePanel::OnEnable() { StaticVAriables::mGameState = State; }
