#pragma once
#include "engine/e/B.h"
