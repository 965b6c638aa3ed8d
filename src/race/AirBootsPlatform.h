// A pad that puts air boots on a racer entering its trigger volume.
#pragma once

#include "race/PlatformBase.h"

class AirBootsPlatform : public PlatformBase {
  ENGINE_COMPONENT(AirBootsPlatform)
};
