#pragma once
#include <btBulletDynamicsCommon.h>
#include "engine/e/B.h"
#include "level/X.h"
