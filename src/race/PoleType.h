// Kinds of pole; they ride alike and only choose the runner's animation on the pole.
#pragma once

#include <cstdint>

enum class PoleType : int32_t { Fire = 0, Dance = 1 };
