#include "game/TimerZarv.h"

engine::Singleton<TimerZarv> TimerZarv::instance;
