// Choosing a ledge to switch to from the switching probes' results, and the switch jump that
// carries the hanging character across to it along an arc.
#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "kit/ledge/LedgeClimbController.h"

using Vector3 = engine::Vector3;

namespace {

// The candidate rows in the order they are tried: every column of the first ray set, then the
// second, then the third. Column k is slot k - 1 of the results.
struct SwitchRow {
  int set, column;
};
constexpr std::array<SwitchRow, 15> kSwitchRows = {{
    {0, 1},
    {0, 2},
    {0, 3},
    {0, 4},
    {0, 5},  //
    {1, 1},
    {1, 2},
    {1, 3},
    {1, 4},
    {1, 5},  //
    {2, 1},
    {2, 2},
    {2, 3},
    {2, 4},
    {2, 5},  //
}};

}  // namespace

bool LedgeClimbController::SwitchRowHolds(Side side, int set, int column) const {
  const int slot = column - 1;
  const auto& ledgeFound = flat[side][set];
  const auto& surfaceHit = surfaceFound[side][set];
  if (!ledgeFound[slot]) return false;
  if (column > 1 && !surfaceHit[slot]) return false;  // column 1 has no surface flag
  if (!possible[side][set][slot]) return false;
  // Anything seen further out, the short column included, takes the row away.
  for (int j = slot + 1; j < kSurfaceSlots; ++j)
    if (ledgeFound[j] || surfaceHit[j]) return false;
  return true;
}

void LedgeClimbController::ChooseSwitchTarget(Side side) {
  const LedgeSwitchingDetectors& s = ledgeSwitchingDetectors;
  if (Switching() || !grabbedOn || turnBack || back2) return;
  const float h = engine::Input::GetAxis("Horizontal");
  const float p = s.inputPercentageNeededToSwitch;
  const bool pushed = side == kLeft ? h <= (0 - p) / 100 : h >= p / 100;
  if (!pushed || moveInput.Magnitude() < p / 100) return;
  // A negative speed is refused: its rate would clamp to no move and its arc turn over.
  if (!(s.switchJumpSpeed >= 0)) return;

  for (const SwitchRow& row : kSwitchRows) {
    if (!SwitchRowHolds(side, row.set, row.column)) continue;
    const Vector3 t =
        target[side][row.set][row.column - 1] + Vector3{0, paddedOnLedgeHeight / 10, 0};
    const Vector3 p0 = Position();
    const float distance = Vector3::Distance(p0, t);
    // The jump's rate and apex divide by the distance.
    if (!(distance >= kMinSwitchJumpDistance)) return;
    switchJumpTarget = t;
    switchJumpGoal = t;
    switchJumpDistance = distance;
    switchJumpApex = (p0 + t) / 2 + scaledUp * (s.switchJumpHeight / 5) *
                                        (s.switchJumpSpeed / switchJumpDistance * 3 / 6);
    ledgeSwitchInProgress = true;
    return;
  }
}

void LedgeClimbController::StepSwitchJump() {
  const LedgeSwitchingDetectors& s = ledgeSwitchingDetectors;
  if (!(ledgeSwitchInProgress && s.allowLedgeSwitching && grabbedOn)) {
    switchJumpDescending = false;
    switchJumpArcActive = false;
    ledgeSwitchInProgress = false;
    return;
  }
  const float dt = engine::Time::DeltaTime();
  const float rate = dt * (s.switchJumpSpeed / switchJumpDistance * 3);
  const float k = (s.switchJumpHeight / 5) * (s.switchJumpSpeed / switchJumpDistance * 3 / 6);
  const Vector3 U = scaledUp;

  shimmySpeed = 0;
  hangY = switchJumpTarget.y + U.y * -0.1f;
  const Vector3 p0 = Position();
  SetPosition(Vector3::Lerp(p0, switchJumpGoal, rate));
  const float dx = std::fabs(p0.x - switchJumpApex.x);
  const float dz = std::fabs(p0.z - switchJumpApex.z);
  if (dx < kSwitchNear && dz < kSwitchNear) switchJumpDescending = true;

  const float ty = switchJumpTarget.y;
  if (!switchJumpArcActive && !switchJumpDescending) {
    if ((k >= 0 && switchJumpGoal.y >= ty) || (k < 0 && switchJumpGoal.y <= ty))
      switchJumpArcActive = true;
  }
  if (switchJumpArcActive) {
    const Vector3 p1 = Position();
    if ((k >= 0 && switchJumpGoal.y <= ty && p1.y <= ty) ||
        (k < 0 && switchJumpGoal.y >= ty && p1.y >= ty)) {
      switchJumpGoal.y = ty;
      SetPosition({p1.x, ty, p1.z});
      switchJumpArcActive = false;
    }
    const float a = (dx + dz) * k * 0.5f;
    if (switchJumpDescending)
      switchJumpGoal.y = switchJumpGoal.y - a;
    else
      switchJumpGoal.y = switchJumpGoal.y + a;
  } else {
    switchJumpGoal.y = ty;
  }

  if (Vector3::Distance(Position(), switchJumpTarget) < kSwitchNear) {
    switchJumpDescending = false;
    if (engine::Animator* an = ledgeAnimator.Get()) an->SetFloat("ledgeSpeed", 0);
    ledgeSwitchInProgress = false;
  }
}
