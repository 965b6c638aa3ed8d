// The racer's state. 0..3 are the basic states, driven by the racer's own motion and state
// manager; the others belong to the device control that entered them until it lets go.
#pragma once

#include <cstdint>

enum class PlayerState : int32_t {
  OnGround = 0,
  OnAir = 1,
  ClimbingUp = 2,
  ClimbingDown = 3,
  OnZipline = 4,
  OnPole = 5,
  OnLadder = 6,
  OnRope = 7,
  OnSwing = 8,
  OnRamp = 9,  // declared; nothing enters it
  OnAirBoots = 10,
};

inline bool IsBasicState(PlayerState s) {
  return s == PlayerState::OnGround || s == PlayerState::OnAir || s == PlayerState::ClimbingUp ||
         s == PlayerState::ClimbingDown;
}

inline bool IsDeviceState(PlayerState s) {
  return s == PlayerState::OnZipline || s == PlayerState::OnPole || s == PlayerState::OnLadder ||
         s == PlayerState::OnRope || s == PlayerState::OnSwing || s == PlayerState::OnAirBoots;
}
