// PlayerController: loading the current climbing entry into the working values, and trying the
// entries in turn while the character is free.
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {

// An index kept within [0, count): a scene may shorten the list or store any number.
int Wrapped(int index, int count) {
  // % keeps the sign of index, so a negative remainder needs count added: with 3 entries, -1 gives
  // 2 and 7 gives 1. A count of 0 would divide by zero; the caller returns on an empty list first.
  const int r = index % count;
  return r < 0 ? r + count : r;
}

}  // namespace

// Picks the entry in force, then derives the working values from it and from the character's
// present axes. The offsets are world-space vectors, so after the character turns they keep the
// old direction until this runs again. An empty list leaves the working values as they were.
void PlayerController::CopyClimbingSettings() {
  if (climbing.empty()) return;
  const int count = static_cast<int>(climbing.size());
  climbingIndexToCheck = Wrapped(climbingIndexToCheck, count);
  currentClimbingIndex = Wrapped(currentClimbingIndex, count);
  // The entry being tried becomes the current one only while none of these states or test flags is
  // set. Otherwise a climb begun on entry 0 would take on the settings of entry 2 halfway through,
  // just because the check had moved on.
  if (!(wallIsClimbable || currentlyClimbingWall || turnBack || back2 || pullingUp) &&
      !AnyClimbTestFlag())
    currentClimbingIndex = climbingIndexToCheck;

  const Climbing& e = climbing[currentClimbingIndex];
  const WalkingOffOfClimbableSurface& w = e.walkingOffOfClimbableSurface;
  const Transform& t = GetTransform();
  const Vector3 U = t.Up(), R = t.Right(), F = t.Forward();
  surfaceDetectorsUpOffset = U * (e.climbingSurfaceDetectorsUpAmount + 0.2f);
  // Held as the difference from 0.18, so that setting gives 0 here; the length below is likewise
  // held relative to 0.5.
  currentSurfaceDetectorsHeight = e.climbingSurfaceDetectorsHeight - 0.18f;
  currentSurfaceDetectorsLength = e.climbingSurfaceDetectorsLength - 0.5f;
  currentDistanceToPushOff = e.distanceToPushOffAfterLettingGo;
  currentRotationToSurfaceSpeed = e.rotationToClimbableObjectSpeed;
  currentClimbHorizontally = e.climbHorizontally;
  currentClimbVertically = e.climbVertically;
  currentClimbMovementSpeed = e.climbMovementSpeed;
  currentClimbRotationSpeed = e.climbRotationSpeed;
  currentMoveInBursts = e.moveInBursts;
  currentBurstLength = e.burstLength;
  climbableTag2 = e.climbableTag;
  currentStayUpright = e.stayUpright;
  currentSnapToCenter = e.snapToCenterOfObject;
  bottomNoSurfaceDetectorOffset = U * (e.bottomNoSurfaceDetectorHeight + 0.15f);
  topNoSurfaceDetectorOffset = U * (e.topNoSurfaceDetectorHeight + 0.15f);
  topAndBottomNoSurfaceDetectorsSideOffset = R * e.topAndBottomNoSurfaceDetectorsWidth;
  currentSideNoSurfaceDetectorsHeight = e.sideNoSurfaceDetectorsHeight - 0.15f;
  sideNoSurfaceDetectorsSideOffset = R * (e.sideNoSurfaceDetectorsWidth - 0.25f);
  // The same trimmed width as in the vector above, kept as a plain number without a direction.
  currentSideNoSurfaceDetectorsWidth = e.sideNoSurfaceDetectorsWidth - 0.25f;
  currentStopAtSides = e.stopAtSides;
  currentDropOffAtBottom = e.dropOffAtBottom;
  currentDropOffAtFloor = e.dropOffAtFloor;
  currentPullUpAtTop = e.pullUpAtTop;
  currentPullUpSpeed = e.pullUpSpeed;
  pullUpLocationOffset = F * e.pullUpLocationForward;
  currentPushAgainstWallIfStuck = e.pushAgainstWallIfPlayerIsStuck;
  currentAllowGrabbingOnAfterWalkingOff = w.allowGrabbingOnAfterWalkingOffLedge;
  spaceInFrontToGrabBackOnOffset = F * (w.spaceInFrontNeededToGrabBackOn + 0.03f);
  spaceBelowToGrabBackOnUpOffset = U * (w.spaceBelowNeededToGrabBackOnHeight + 0.07f);
  spaceBelowToGrabBackOnForwardOffset = F * (w.spaceBelowNeededToGrabBackOnForward + 0.06f);
  firstSideLedgeDetectorsOffset = U * w.firstSideLedgeDetectorsHeight;
  secondSideLedgeDetectorsOffset = U * w.secondSideLedgeDetectorsHeight;
  thirdSideLedgeDetectorsOffset = U * w.thirdSideLedgeDetectorsHeight;
  sideLedgeDetectorsSideOffset = R * w.sideLedgeDetectorsWidth;
  sideLedgeDetectorsForwardOffset = F * w.sideLedgeDetectorsLength;
  // These point into the entry itself rather than copying its lists, so changing the climbing list
  // in a way that moves or removes the entry invalidates them until the next copy.
  currentScriptsToEnableOnGrab = &e.scriptsToEnableOnGrab;
  currentScriptsToDisableOnGrab = &e.scriptsToDisableOnGrab;
}

// Steps to the next entry and goes back to 0 after the last: with 3 entries, 0, 1, 2, 0. With one
// entry the index stays at 0.
void PlayerController::AdvanceClimbingIndexToCheck() {
  if (climbing.empty()) return;
  climbingIndexToCheck += 1;
  if (climbingIndexToCheck >= static_cast<int>(climbing.size())) climbingIndexToCheck = 0;
  // While a test flag is set the index still moves on, but the settings are not reloaded.
  if (!AnyClimbTestFlag()) CopyClimbingSettingsForCheck();
}
