/*
 * Builds a walkable polygon mesh from NavGeometry with Recast and answers position and path
 * queries on it with Detour. Build rotates the geometry into nav space, voxelises it, carves out
 * box solids, erodes by the agent radius, traces regions into polygons and packs them into a
 * Detour mesh. Its result is held in Impl, which is put in place only when every stage has
 * succeeded. Queries rotate world points into nav space with the stored frame and rotate the
 * answers back. Path queries are const yet write to scratch buffers in Impl, so calls on one mesh
 * must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

// Detour can be configured for 32-bit or 64-bit references; a mismatch with the engine's type
// would cut off or misread the ids that callers keep in a NavLocation.
static_assert(std::is_same_v<NavPolyRef, dtPolyRef>, "NavPolyRef must match the library's refs");

namespace {

// Polygon flag every walkable polygon carries; the default query filter accepts it.
constexpr unsigned short kWalkableFlag = 1;
// Recast keeps vertex indices in 16 bits, with one value reserved as "none".
constexpr int kMaxMeshVertices = 0xfffe;

// A deleter for objects that Recast and Detour allocate themselves and that must go back through
// the matching free function. With it, each early return in Build releases whatever stages exist
// so far.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using DetourMeshPtr = std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>>;

// The finite test matters for infinity, which would pass the comparison alone.
bool Positive(float v) {
  return std::isfinite(v) && v > 0.0f;
}
bool NonNegative(float v) {
  return std::isfinite(v) && v >= 0.0f;
}

// Cell sizes must be above zero because Build divides by them. Polygon corners are capped by
// Detour's fixed polygon size, and search nodes by its 16-bit node indices.
bool SettingsValid(const NavBuildSettings& s) {
  return Positive(s.cellSize) && Positive(s.cellHeight) && NonNegative(s.agentRadius) &&
         Positive(s.agentHeight) && NonNegative(s.agentMaxClimb) && NonNegative(s.agentMaxSlope) &&
         s.agentMaxSlope < 90.0f && NonNegative(s.minRegionArea) &&
         NonNegative(s.mergeRegionArea) && NonNegative(s.maxEdgeLength) &&
         NonNegative(s.maxEdgeError) && NonNegative(s.detailSampleDistance) &&
         NonNegative(s.detailMaxError) && s.maxVertsPerPoly >= 3 &&
         s.maxVertsPerPoly <= DT_VERTS_PER_POLYGON && s.maxSearchNodes > 0 &&
         s.maxSearchNodes <= std::numeric_limits<uint16_t>::max() && s.maxGridCells > 0;
}

void ToFloats(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromFloats(const float* f) {
  return {f[0], f[1], f[2]};
}

// Cuts the floor inside a solid box out of the walkable area: everything over its footprint
// (the convex hull of its corners in the plane) from its bottom to just under its top.
void CarveSolid(rcContext& ctx, const std::array<Vector3, 8>& worldCorners, const NavFrame& frame,
                float cellHeight, rcCompactHeightfield& chf) {
  std::array<Vector3, 8> p;
  float bottom = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::lowest();
  for (int i = 0; i < 8; ++i) {
    p[i] = frame.ToNav(worldCorners[i]);
    bottom = std::min(bottom, p[i].y);
    top = std::max(top, p[i].y);
  }
  // The chain below needs the points ordered by x, with ties broken by z.
  std::sort(p.begin(), p.end(),
            [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  // Twice the signed area of the triangle o, a, b in the x-z plane: positive for a left turn with
  // x to the right and z up, zero when the points are in line or coincide.
  auto turn = [](Vector3 o, Vector3 a, Vector3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  // Monotone chain hull in x-z.
  std::array<Vector3, 16> hull;
  // Sixteen slots are enough: the first pass leaves at most 8 points and the second adds at most
  // 7.
  int n = 0;
  // Popping on zero as well as on negative turns removes duplicates. An unrotated box projects its
  // eight corners onto four points, two on each, and the hull ends with four.
  for (int i = 0; i < 8; ++i) {
    while (n >= 2 && turn(hull[n - 2], hull[n - 1], p[i]) <= 0) --n;
    hull[n++] = p[i];
  }
  // The way back starts at index 6 because the last sorted point already ends the first chain. The
  // bound keeps that chain from being popped: after a first pass with n = 3, popping stops once n
  // falls below 4.
  for (int i = 6, lower = n + 1; i >= 0; --i) {
    while (n >= lower && turn(hull[n - 2], hull[n - 1], p[i]) <= 0) --n;
    hull[n++] = p[i];
  }
  --n;  // the last point repeats the first
  // A box that projects to a line or a point has no footprint to cut.
  if (n < 3) return;
  float verts[16 * 3];
  for (int i = 0; i < n; ++i) ToFloats(hull[i], &verts[i * 3]);
  // The top face rasterises to a span ending at or above it; stopping half a cell short keeps
  // it walkable.
  rcMarkConvexPolyArea(&ctx, verts, n, bottom, top - cellHeight * 0.5f, RC_NULL_AREA, chf);
}

// Logs the reason and hands the status back, so a stage of Build can fail in a single return
// statement.
NavBuildStatus Fail(NavBuildStatus status, std::string_view why) {
  Log::Error("NavMesh: build failed (" + std::string(ToString(status)) + "): " + std::string(why));
  return status;
}

}  // namespace

std::string_view ToString(NavBuildStatus s) {
  switch (s) {
    case NavBuildStatus::Ok:
      return "ok";
    case NavBuildStatus::InvalidSettings:
      return "invalid settings";
    case NavBuildStatus::NoGeometry:
      return "no geometry";
    case NavBuildStatus::TooLarge:
      return "too large";
    case NavBuildStatus::NoWalkableArea:
      return "no walkable area";
    case NavBuildStatus::Failed:
      return "failed";
  }
  return "unknown";
}

// Sums the straight distances between neighbours: (0, 0, 0), (3, 0, 0), (3, 4, 0) gives 3 + 4 = 7.
// No corners or a single one give 0.
float PathLength(std::span<const Vector3> corners) {
  float sum = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
  return sum;
}

// All state of a built mesh. The query object points into the mesh, and members are destroyed in
// reverse order, so mesh must stay declared before query.
struct NavMesh::Impl {
  NavFrame frame;
  NavBuildSettings settings;
  DetourMeshPtr mesh;
  DetourQueryPtr query;
  dtQueryFilter filter;
  Bounds worldBounds;
  int polyCount = 0;
  // Scratch for queries, sized once at build time.
  std::vector<dtPolyRef> corridor;
  // Three floats for each corner, in nav space.
  std::vector<float> straight;
  std::vector<unsigned char> straightFlags;
};

// Defaulted here, where Impl is a complete type, because the owning pointer must be able to delete
// it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::Clear() {
  impl_.reset();
}
bool NavMesh::IsBuilt() const {
  return impl_ != nullptr;
}

// The reference is to a shared identity frame while nothing is built. Otherwise it points into
// Impl and ends with the next Clear or Build.
const NavFrame& NavMesh::Frame() const {
  static const NavFrame kIdentity;
  return impl_ ? impl_->frame : kIdentity;
}

const NavBuildSettings& NavMesh::Settings() const {
  static const NavBuildSettings kDefaults;
  return impl_ ? impl_->settings : kDefaults;
}

int NavMesh::PolygonCount() const {
  return impl_ ? impl_->polyCount : 0;
}
Bounds NavMesh::WorldBounds() const {
  return impl_ ? impl_->worldBounds : Bounds{};
}

// The old mesh is dropped before anything is checked, so a failed build leaves the object unbuilt
// rather than holding the earlier surface.
NavBuildStatus NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                              const NavFrame& frame) {
  Clear();
  if (!SettingsValid(s)) return Fail(NavBuildStatus::InvalidSettings, "see NavBuildSettings");
  if (geometry.Empty()) return Fail(NavBuildStatus::NoGeometry, "nothing to build from");

  // Geometry into nav space, floor faces turned to face up.
  const auto& worldVerts = geometry.Vertices();
  std::vector<float> verts(worldVerts.size() * 3);
  for (size_t i = 0; i < worldVerts.size(); ++i) {
    const Vector3 n = frame.ToNav(worldVerts[i]);
    // A single NaN or infinity would spoil the bounds and with them the grid size, so the whole
    // build is refused.
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
      return Fail(NavBuildStatus::InvalidSettings, "geometry holds a non-finite vertex");
    ToFloats(n, &verts[i * 3]);
  }
  // A copy, because the winding of floor faces is changed below and the caller's geometry stays as
  // it was.
  std::vector<int> tris = geometry.Indices();
  const int nt = geometry.TriangleCount();
  for (int t = 0; t < nt; ++t) {
    if (!geometry.FloorFlags()[t]) continue;
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) the value is 0 - 1 * 1 = -1: the face looks
    // down, and swapping b and c turns it up. A floor that is vertical in nav space gives 0 and is
    // left alone.
    const float* a = &verts[tris[t * 3] * 3];
    const float* b = &verts[tris[t * 3 + 1] * 3];
    const float* c = &verts[tris[t * 3 + 2] * 3];
    // y of Cross(b - a, c - a)
    const float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
    if (ny < 0.0f) std::swap(tris[t * 3 + 1], tris[t * 3 + 2]);
  }
  const int nv = static_cast<int>(worldVerts.size());

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid is never more generous than the
  // real agent. With cells of 0.3, height 2 becomes 7 cells, climb 0.4 becomes 1 and radius 0.5
  // becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  // Lengths are turned into cells here; a result of 0 tells Recast not to split long edges.
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxEdgeError / s.cellSize;
  // An area is divided by the area of one cell: 1 square unit with cells of 0.25 is 16 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = s.maxVertsPerPoly;
  // The two detail settings stay in world units, as Recast expects for them.
  cfg.detailSampleDist = s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailMaxError;
  if (cfg.walkableRadius >= 255 || cfg.walkableHeight >= RC_SPAN_MAX_HEIGHT)
    return Fail(NavBuildStatus::InvalidSettings, "agent too large for the cell size");
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  // Room above the highest face for the clearance test, and a cell below the lowest.
  cfg.bmin[1] -= s.cellHeight;
  cfg.bmax[1] += s.agentHeight + s.cellHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // A grid with no cells (geometry flat across the plane, like a lone wall) holds no floor,
  // and the rasteriser must not be handed one.
  if (cfg.width < 1 || cfg.height < 1)
    return Fail(NavBuildStatus::NoWalkableArea, "geometry has no extent in the surface plane");
  // The height of the volume in vertical cells. Recast clamps span heights to its limit, so a
  // taller volume would be flattened at the top without an error.
  const float spanRange = (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
  // The product is taken in 64 bits because two large int dimensions can overflow. The separate
  // limits on width and height are there because Recast stores mesh coordinates in 16 bits.
  if (static_cast<int64_t>(cfg.width) * cfg.height > s.maxGridCells ||
      cfg.width > std::numeric_limits<uint16_t>::max() ||
      cfg.height > std::numeric_limits<uint16_t>::max() || spanRange >= RC_SPAN_MAX_HEIGHT)
    return Fail(NavBuildStatus::TooLarge,
                std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells");

  // False switches off Recast's own logging and timers; failures are reported through Fail.
  rcContext ctx(false);
  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(NavBuildStatus::Failed, "heightfield");
  // Every triangle starts as not walkable and only those within the slope limit are marked. Steep
  // ones are still rasterised, so they block the agent as walls.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid,
                            cfg.walkableClimb))
    return Fail(NavBuildStatus::Failed, "rasterising");
  // This filter can make spans walkable, such as kerbs low enough to climb, while the next two
  // only take walkability away. Run after them, it could bring back spans they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(NavBuildStatus::Failed, "compact heightfield");
  // The voxel heightfield has served its purpose once the compact form exists, so its memory is
  // released before the later stages.
  solid.reset();
  // Before erosion, so the agent keeps its radius from solids as from any wall. (Their side
  // faces alone are not enough: a face lying on a cell boundary may leave no voxels.)
  for (const auto& solid : geometry.Solids()) CarveSolid(ctx, solid, frame, s.cellHeight, *chf);
  // Erosion pulls the walkable area back by the agent's radius, so that the agent's centre can
  // follow a polygon edge without its body entering a wall.
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return Fail(NavBuildStatus::Failed, "erosion");
  // The region builder floods outward along these distances, so the field has to be computed
  // first.
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(NavBuildStatus::Failed, "distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(NavBuildStatus::Failed, "regions");

  ContoursPtr contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Fail(NavBuildStatus::Failed, "contours");
  // Nothing left after filtering and erosion is reported as its own status, since the stages
  // themselves worked.
  if (contours->nconts == 0) return Fail(NavBuildStatus::NoWalkableArea, "no region left");
  int contourVerts = 0;
  // Joining outlines can only merge vertices, so this sum is an upper bound for the polygon mesh.
  // Checking it here yields TooLarge with a count instead of a plain failure in the next stage.
  for (int i = 0; i < contours->nconts; ++i) contourVerts += contours->conts[i].nverts;
  if (contourVerts >= kMaxMeshVertices)
    return Fail(NavBuildStatus::TooLarge, std::to_string(contourVerts) + " outline vertices");

  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
    return Fail(NavBuildStatus::Failed, "polygon mesh");
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  // The detail mesh samples its heights from the compact heightfield, which therefore has to live
  // until this call is done.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return Fail(NavBuildStatus::Failed, "detail mesh");
  chf.reset();
  contours.reset();
  if (pmesh->npolys == 0) return Fail(NavBuildStatus::NoWalkableArea, "no polygon");
  // Recast leaves the flags to the caller. The query filter skips a polygon whose flags are 0, so
  // without this step no search would find anything.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // Zeroed fields matter: they mean no off-mesh links and a single tile at position 0, 0.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes the agent's size in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The bounding volume tree lets nearest-polygon lookups skip most of the mesh instead of
  // scanning all of it.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return Fail(NavBuildStatus::Failed, "navigation data");

  // Assembled in a local, so that every failure below still leaves impl_ empty.
  auto impl = std::make_unique<Impl>();
  impl->mesh.reset(dtAllocNavMesh());
  if (!impl->mesh) {
    // No mesh has taken the data over yet, so it has to be freed by hand on this path.
    dtFree(data);
    return Fail(NavBuildStatus::Failed, "out of memory");
  }
  // The mesh owns the data from here, also when init fails.
  if (dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA)))
    return Fail(NavBuildStatus::Failed, "navigation mesh init");
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), s.maxSearchNodes)))
    return Fail(NavBuildStatus::Failed, "query init");

  impl->frame = frame;
  impl->settings = s;
  impl->polyCount = pmesh->npolys;
  // World box around the polygon mesh's nav-space box (its eight corners).
  Bounds box{frame.ToWorld(FromFloats(pmesh->bmin)), Vector3::Zero()};
  // All corners are needed because the rotation can turn a nav minimum into a world maximum: in
  // the XY frame nav y is world -z, so the lowest nav corner has the largest z. Corner 0 already
  // started the box.
  for (int i = 1; i < 8; ++i)
    box.Encapsulate(frame.ToWorld({(i & 1) ? pmesh->bmax[0] : pmesh->bmin[0],
                                   (i & 2) ? pmesh->bmax[1] : pmesh->bmin[1],
                                   (i & 4) ? pmesh->bmax[2] : pmesh->bmin[2]}));
  impl->worldBounds = box;
  // These sizes must match the limits FindPathBetween passes to Detour, which writes up to those
  // limits.
  impl->corridor.resize(kMaxPathPolys);
  impl->straight.resize(NavPath::kMaxCorners * 3);
  impl->straightFlags.resize(NavPath::kMaxCorners);
  impl_ = std::move(impl);
  return NavBuildStatus::Ok;
}

// Snaps a world point to the nearest walkable polygon inside a search box. On false, out is left
// untouched.
bool NavMesh::SamplePosition(Vector3 world, NavSearchExtents extents, NavLocation& out) const {
  if (!impl_) return false;
  float center[3], half[3], nearest[3];
  ToFloats(impl_->frame.ToNav(world), center);
  // The extents are half sizes in nav space: planar applies to x and z, height to y. Negative
  // values count as 0.
  half[0] = half[2] = std::max(extents.planar, 0.0f);
  half[1] = std::max(extents.height, 0.0f);
  dtPolyRef ref = 0;
  // Detour reports success even when the box holds no polygon and leaves the reference at 0, so
  // both have to be checked.
  if (dtStatusFailed(impl_->query->findNearestPoly(center, half, &impl_->filter, &ref, nearest)) ||
      ref == 0)
    return false;
  out.poly = ref;
  out.position = impl_->frame.ToWorld(FromFloats(nearest));
  return true;
}

// Only the polygon reference is tested, not whether the position lies on that polygon.
bool NavMesh::IsValid(const NavLocation& location) const {
  return impl_ && location.poly != 0 && impl_->mesh->isValidPolyRef(location.poly);
}

// Both ends are snapped with the same extents; if either finds no polygon, the result is a default
// one and corners is not written.
NavPathResult NavMesh::FindPath(Vector3 from, Vector3 to, std::span<Vector3> corners,
                                NavSearchExtents extents) const {
  NavLocation a, b;
  if (!SamplePosition(from, extents, a) || !SamplePosition(to, extents, b)) return {};
  return FindPathBetween(a, b, corners);
}

NavPathResult NavMesh::FindPathBetween(const NavLocation& from, const NavLocation& to,
                                       std::span<Vector3> corners) const {
  NavPathResult result;
  if (!IsValid(from) || !IsValid(to) || corners.empty()) return result;
  // The owning pointer does not pass constness on, which is what lets this const method fill the
  // scratch buffers.
  Impl& m = *impl_;
  float start[3], end[3];
  ToFloats(m.frame.ToNav(from.position), start);
  ToFloats(m.frame.ToNav(to.position), end);

  int polyCount = 0;
  // This search yields a corridor of neighbouring polygons, not points; the corners come from the
  // second call below.
  const dtStatus found = m.query->findPath(from.poly, to.poly, start, end, &m.filter,
                                           m.corridor.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(found) || polyCount == 0) return result;
  // The second test catches a corridor cut off by the buffer limit, where the last polygon kept is
  // not the goal's.
  const bool partial =
      dtStatusDetail(found, DT_PARTIAL_RESULT) || m.corridor[polyCount - 1] != to.poly;
  if (partial) {
    // Unreachable (or a cut corridor): end at the point of the last polygon nearest the goal.
    float clamped[3];
    if (dtStatusFailed(
            m.query->closestPointOnPoly(m.corridor[polyCount - 1], end, clamped, nullptr)))
      return result;
    rcVcopy(end, clamped);
  }

  // The smaller of the caller's room and the scratch size: a span of 8 gets at most 8 corners.
  const int maxCorners = std::min(static_cast<int>(corners.size()), NavPath::kMaxCorners);
  int count = 0;
  // Pulls a string tight through the corridor, so that corners appear only where the route has to
  // bend, plus the start and the end.
  const dtStatus straight =
      m.query->findStraightPath(start, end, m.corridor.data(), polyCount, m.straight.data(),
                                m.straightFlags.data(), nullptr, &count, maxCorners);
  if (dtStatusFailed(straight) || count == 0) return result;

  for (int i = 0; i < count; ++i) corners[i] = m.frame.ToWorld(FromFloats(&m.straight[i * 3]));
  result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  result.cornerCount = count;
  result.length = PathLength(corners.first(count));
  // Either limit sets this, the corner list or the corridor. A Complete path can be truncated too,
  // when the corridor reaches the goal but the corners ran out of room; length then covers only
  // the corners returned.
  result.truncated =
      dtStatusDetail(straight, DT_BUFFER_TOO_SMALL) || dtStatusDetail(found, DT_BUFFER_TOO_SMALL);
  return result;
}

NavPathResult NavMesh::FindPathBetween(const NavLocation& from, const NavLocation& to,
                                       NavPath& path) const {
  // The full size gives the span overload room to write, and the resize afterwards trims to the
  // corners found. A failed search returns a count of 0, which empties the path instead of leaving
  // an earlier route in it.
  path.corners_.resize(NavPath::kMaxCorners);  // within the reserved capacity
  path.result_ = FindPathBetween(from, to, path.corners_);
  path.corners_.resize(path.result_.cornerCount);
  return path.result_;
}

}  // namespace engine
