#pragma once
#include "engine/e/A.h"
#include "vehicle/W.h"
#include "menus/M.h"
