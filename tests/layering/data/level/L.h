#pragma once
#include <string>
#include <SDL.h>
#include "level/Y.h"
#include "vehicle/V.h"
#include "menus/Ok.h"
#include "menus/M.h"
