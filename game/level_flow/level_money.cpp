#include "game/level_flow/level_money.h"
