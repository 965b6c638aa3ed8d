// A racer-side control of a rideable device; a racer reset stops every one of them.
#pragma once

class IDeviceControl {
 public:
  virtual ~IDeviceControl() = default;
  // Ends the ride at once and leaves the runner free.
  virtual void StopControl() = 0;
};
