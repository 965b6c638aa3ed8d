// A zipline a racer hooks onto while it stays in the zipline's trigger volume.
#pragma once

#include "race/PlatformBase.h"

class Zipline : public PlatformBase {
  ENGINE_COMPONENT(Zipline)
};
