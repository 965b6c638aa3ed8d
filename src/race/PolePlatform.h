// A pole a racer grabs when it enters the pole's trigger volume.
#pragma once

#include "race/PlatformBase.h"

class PolePlatform : public PlatformBase {
  ENGINE_COMPONENT(PolePlatform)
};
