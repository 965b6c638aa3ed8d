// A navigation surface built from triangle geometry, and path queries over it.
//
//   NavGeometry g;
//   g.AddRectXY({0, 0}, {20, 10}, 1.0f);          // floor of a side-on level at depth 1
//   g.AddBox({10, 3.5f, 1}, {2, 7, 10});          // a wall poking through it
//   NavMesh mesh;
//   mesh.Build(g, NavBuildSettings{}, NavFrame::XY());
//   Vector3 corners[NavPath::kMaxCorners];
//   NavPathResult r = mesh.FindPath({2, 2, 1}, {18, 2, 1}, corners);
//
// Queries reuse buffers made at build time and write corners into caller-owned storage, so they
// allocate nothing. A NavMesh is used from one thread at a time (queries share a search state).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

// All lengths in world units, measured in the surface frame: "planar" is within the surface,
// "height" is along its walkable-side normal.
struct NavBuildSettings {
  float cellSize = 0.1f;         // voxel edge in the plane; corners land within about a cell
  float cellHeight = 0.1f;       // voxel edge along the normal; path heights are within one of it
  float agentRadius = 0.5f;      // the walkable area keeps this far from walls and drops
  float agentHeight = 2.0f;      // free space needed above the surface
  float agentMaxClimb = 0.4f;    // highest step walked over
  float agentMaxSlope = 45.0f;   // degrees from the frame's up; steeper faces are not walkable
  float minRegionArea = 0.5f;    // units^2: islands smaller than this are dropped
  float mergeRegionArea = 4.0f;  // units^2: regions smaller than this merge into neighbours
  float maxEdgeLength = 12.0f;   // border edges longer than this are split; 0 = no limit
  float maxEdgeError = 0.13f;    // how far simplified borders may stray from the voxel outline
  float detailSampleDistance = 0.6f;  // height sampling step for the detail mesh; 0 = none
  float detailMaxError = 0.1f;        // how far the detail mesh may stray from the voxels
  int maxVertsPerPoly = 6;            // 3..6
  int maxSearchNodes = 4096;          // search state size of path queries (memory vs reach)
  // Voxel grids larger than this (cells in the plane) are refused instead of eating memory.
  int64_t maxGridCells = int64_t{16} * 1024 * 1024;
};

enum class NavBuildStatus : uint8_t {
  Ok,
  InvalidSettings,  // a size or count out of its range
  NoGeometry,
  TooLarge,        // grid over maxGridCells, or more vertices than one mesh can hold
  NoWalkableArea,  // the geometry holds no place the agent fits
  Failed,          // the builder ran out of memory or rejected the data
};
std::string_view ToString(NavBuildStatus s);

// Half size of a search box around a point.
struct NavSearchExtents {
  float planar = 1.0f;  // world units within the surface plane (a square, not a circle)
  float height = 1.0f;  // world units along the surface normal, each way
};

// A point on the surface and the polygon under it.
using NavPolyRef = uint32_t;
struct NavLocation {
  NavPolyRef poly = 0;  // 0: not on the surface
  Vector3 position;     // world space, on the surface
  bool Valid() const { return poly != 0; }
};

enum class NavPathStatus : uint8_t {
  Invalid,   // no path: an end is off the surface, or the query failed
  Partial,   // the destination cannot be reached; the path ends at the nearest reachable point
  Complete,  // the path reaches the destination
};

struct NavPathResult {
  NavPathStatus status = NavPathStatus::Invalid;
  int cornerCount = 0;     // corners written, start and end included
  float length = 0.0f;     // sum of the straight distances between the corners
  bool truncated = false;  // the corner buffer (or the corridor) was too small for the whole path
  bool Found() const { return status != NavPathStatus::Invalid; }
};

// A path's corners in world space, with room for kMaxCorners reserved up front so refilling
// it never allocates.
class NavPath {
 public:
  static constexpr int kMaxCorners = 256;
  NavPath() { corners_.reserve(kMaxCorners); }

  NavPathStatus Status() const { return result_.status; }
  const NavPathResult& Result() const { return result_; }
  std::span<const Vector3> Corners() const { return corners_; }
  float Length() const { return result_.length; }
  void Clear() {
    corners_.clear();
    result_ = {};
  }

 private:
  friend class NavMesh;
  std::vector<Vector3> corners_;
  NavPathResult result_;
};

class NavMesh {
 public:
  // Corridors longer than this many polygons are cut (the path comes back truncated, Partial).
  static constexpr int kMaxPathPolys = 1024;

  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces any earlier surface. On failure the mesh is left empty and the reason logged.
  NavBuildStatus Build(const NavGeometry& geometry, const NavBuildSettings& settings = {},
                       const NavFrame& frame = {});
  void Clear();
  bool IsBuilt() const;
  const NavFrame& Frame() const;
  const NavBuildSettings& Settings() const;
  int PolygonCount() const;
  // World-space box around the walkable surface (empty when not built).
  Bounds WorldBounds() const;

  // The nearest surface point within the search box; false (out untouched) when none.
  bool SamplePosition(Vector3 world, NavSearchExtents extents, NavLocation& out) const;
  // Whether the location's polygon still belongs to this surface.
  bool IsValid(const NavLocation& location) const;

  // Corners from start to end into the caller's buffer. The ends are first snapped to the
  // surface within the extents; off the surface, the result is Invalid with no corners.
  NavPathResult FindPath(Vector3 from, Vector3 to, std::span<Vector3> corners,
                         NavSearchExtents extents = {}) const;
  NavPathResult FindPathBetween(const NavLocation& from, const NavLocation& to,
                                std::span<Vector3> corners) const;
  // Same, into a NavPath (up to its kMaxCorners).
  NavPathResult FindPathBetween(const NavLocation& from, const NavLocation& to,
                                NavPath& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sum of the straight distances between consecutive points; 0 for fewer than two.
float PathLength(std::span<const Vector3> corners);

}  // namespace engine
