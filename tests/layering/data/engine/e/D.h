#pragma once
#include "engine/f/C.h"
