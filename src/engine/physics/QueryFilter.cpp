// Query filters that run before the narrow phase. A probe starts inside its own runner's
// capsule, so letting such a body through to the exact test costs a penetration solve on every
// step of the sweep, only for the hit to be thrown away afterwards.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/physics/WorldImpl.h"

namespace engine::detail {

namespace {
// Passes a child's hits on with its index, as the library's compound sweep does, and keeps
// both closest fractions in step.
struct ChildResult : btCollisionWorld::ConvexResultCallback {
  btCollisionWorld::ConvexResultCallback& user;
  int index;
  ChildResult(btCollisionWorld::ConvexResultCallback& u, int i) : user(u), index(i) {
    m_closestHitFraction = user.m_closestHitFraction;
  }
  bool needsCollision(btBroadphaseProxy* p) const override { return user.needsCollision(p); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = index;
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = user.addSingleResult(r, normalInWorld);
    m_closestHitFraction = user.m_closestHitFraction;
    return result;
  }
};

const FilteredContact* g_contactFilter = nullptr;

bool ContactChildWanted(const btCollisionShape*, const btCollisionShape* child) {
  if (!g_contactFilter) return true;
  const auto* r = static_cast<const ColliderRec*>(child->getUserPointer());
  return !r || g_contactFilter->Wanted(*r);
}
}  // namespace

bool FilteredSweep::needsCollision(btBroadphaseProxy* proxy) const {
  if (!(layerBits & static_cast<uint32_t>(proxy->m_collisionFilterGroup))) return false;
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!WantedObject(*o)) return false;
  if (o->getUserIndex() == kTagCollider)
    return Wanted(*static_cast<const ColliderRec*>(o->getUserPointer()));
  if (o->getUserIndex() != kTagBody) return false;
  const auto& b = *static_cast<const BodyRec*>(o->getUserPointer());
  switch (FilterBody(b, [this](const ColliderRec& c) { return Wanted(c); })) {
    case BodyFilter::None:
      return false;
    case BodyFilter::All:
      return true;
    case BodyFilter::Some:
      break;
  }
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape->isCompound() ||
      static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree() != nullptr)
    return true;  // not a shape built here: the result filter still sorts it out
  const_cast<FilteredSweep*>(this)->SweepChildren(*o, b);
  return false;
}

void FilteredSweep::SweepChildren(const btCollisionObject& o, const BodyRec& b) {
  const auto& compound = static_cast<const btCompoundShape&>(*o.getCollisionShape());
  const btTransform& pose = o.getWorldTransform();
  btCollisionObjectWrapper parent(nullptr, &compound, &o, pose, -1, -1);
  const int n = std::min(compound.getNumChildShapes(), static_cast<int>(b.children.size()));
  for (int i = 0; i < n; ++i) {
    if (!Wanted(*b.children[i])) continue;
    const btTransform childPose = pose * compound.getChildTransform(i);
    btCollisionObjectWrapper child(&parent, compound.getChildShape(i), &o, childPose, -1, i);
    ChildResult result(*this, i);
    btCollisionWorld::objectQuerySingleInternal(castShape, from, to, &child, result,
                                                allowedPenetration);
  }
}

void FilteredSweep::Run(const btCollisionWorld& world, const btConvexShape& shape,
                        const btTransform& a, const btTransform& b) {
  castShape = &shape;
  from = a;
  to = b;
  world.convexSweepTest(&shape, a, b, *this, allowedPenetration);
}

bool FilteredContact::needsCollision(btBroadphaseProxy* proxy) const {
  if (!(layerBits & static_cast<uint32_t>(proxy->m_collisionFilterGroup))) return false;
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!WantedObject(*o)) return false;
  if (o->getUserIndex() == kTagCollider)
    return Wanted(*static_cast<const ColliderRec*>(o->getUserPointer()));
  if (o->getUserIndex() != kTagBody) return false;
  const auto& b = *static_cast<const BodyRec*>(o->getUserPointer());
  return FilterBody(b, [this](const ColliderRec& c) { return Wanted(c); }) != BodyFilter::None;
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
  if (m_deferedcollide) {
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  // The library's update without its walk; it marks a cleanup exactly when it would walk.
  const bool cleanup = m_needcleanup;
  m_needcleanup = false;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = false;
  const bool walk = m_needcleanup;
  m_needcleanup = cleanup || walk;
  if (!walk) return;
  const btDbvtNode* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
  OfferOverlaps(m_sets[FIXED_SET].m_root, leaf);
  if (m_newpairs >= m_paircache->getNumOverlappingPairs())
    OfferMeeting(leaf);
  else
    OfferOverlaps(m_sets[DYNAMIC_SET].m_root, leaf);
}

// The library's tree-against-tree walk from a tree's root against one leaf, in its order (the
// second child is popped first), and its tree collider's offers.
void QueryBroadphase::OfferOverlaps(const btDbvtNode* root, const btDbvtNode* leaf) {
  if (!root) return;
  btDbvtProxy* const own = static_cast<btDbvtProxy*>(leaf->data);
  offerStack_.clear();
  offerStack_.push_back(root);
  while (!offerStack_.empty()) {
    const btDbvtNode* n = offerStack_.back();
    offerStack_.pop_back();
    if (n == leaf || !Intersect(n->volume, leaf->volume)) continue;
    if (n->isinternal()) {
      offerStack_.push_back(n->childs[0]);
      offerStack_.push_back(n->childs[1]);
      continue;
    }
    btDbvtProxy* other = static_cast<btDbvtProxy*>(n->data);
    if ((other->m_collisionFilterGroup & own->m_collisionFilterMask) &&
        (own->m_collisionFilterGroup & other->m_collisionFilterMask))
      m_paircache->addOverlappingPair(other, own);
    ++m_newpairs;
  }
}

// The walk over the dynamic set, once the offers counted in this pass have reached the pairs
// there are now. The cleanup at the pass's end looks at
// min(pairs, max(offers, pairs * m_cupdates / 100)) pairs; from here on the count stays at or
// above the pairs there will be (each pair added is an offer counted too), so offers turned down
// no longer change anything. The walk meets exactly the leaves whose box meets this one's (a
// node's box holds its children's), in the order of the tree (second child first): the few
// proxies there on a layer this one meets are tested alone and offered in that order.
void QueryBroadphase::OfferMeeting(const btDbvtNode* leaf) {
  btDbvtProxy* const own = static_cast<btDbvtProxy*>(leaf->data);
  const std::vector<btDbvtProxy*>& candidates = DynamicMeeting(own->m_collisionFilterMask);
  hits_.clear();
  for (btDbvtProxy* p : candidates) {
    if (p == own || !(own->m_collisionFilterGroup & p->m_collisionFilterMask)) continue;
    if (!Intersect(p->leaf->volume, leaf->volume)) continue;
    hits_.push_back({p, {}});
    for (const btDbvtNode* n = p->leaf; n->parent; n = n->parent)
      hits_.back().path.push_back(n->parent->childs[1] == n ? 0 : 1);
    std::reverse(hits_.back().path.begin(), hits_.back().path.end());
  }
  if (hits_.size() > 1)
    std::sort(hits_.begin(), hits_.end(),
              [](const Hit& x, const Hit& y) { return x.path < y.path; });
  for (const Hit& h : hits_) {
    m_paircache->addOverlappingPair(h.proxy, own);
    ++m_newpairs;
  }
}

const std::vector<btDbvtProxy*>& QueryBroadphase::DynamicMeeting(int mask) {
  const Stamp now = Now();
  if (now == meetingStamp_ && mask == meetingMask_) return meeting_;
  meeting_.clear();
  for (int stage = 0; stage < STAGECOUNT; ++stage)
    for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1])
      if (p->m_collisionFilterGroup & mask) meeting_.push_back(p);
  meetingStamp_ = now;
  meetingMask_ = mask;
  return meeting_;
}

QueryBroadphase::Stamp QueryBroadphase::Now() const {
  return Stamp{m_pid, m_gid, m_sets[DYNAMIC_SET].m_leaves, m_sets[FIXED_SET].m_leaves,
               proxyChanges};
}

uint32_t QueryBroadphase::DynamicLayers() {
  const Stamp now = Now();
  if (now == stamp_) return dynamicLayers_;
  uint32_t layers = 0;
  for (int stage = 0; stage < STAGECOUNT; ++stage)
    for (const btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1])
      layers |= static_cast<uint32_t>(p->m_collisionFilterGroup);
  stamp_ = now;
  dynamicLayers_ = layers;
  return layers;
}

void QueryBroadphase::rayTest(const btVector3& from, const btVector3& to,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  if (queryLayers == ~0u || (DynamicLayers() & queryLayers)) {
    btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
    return;
  }
  struct Leaf : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit Leaf(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override {
      callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
  } leaf(callback);
  m_sets[FIXED_SET].rayTestInternal(m_sets[FIXED_SET].m_root, from, to,
                                    callback.m_rayDirectionInverse, callback.m_signs,
                                    callback.m_lambda_max, aabbMin, aabbMax, stack_, leaf);
}

void FilteredContact::Run(btCollisionWorld& world, btCollisionObject& query) {
  const FilteredContact* outerFilter = g_contactFilter;
  const btShapePairCallback outerHook = gCompoundChildShapePairCallback;
  g_contactFilter = this;
  gCompoundChildShapePairCallback = ContactChildWanted;
  world.contactTest(&query, *this);
  g_contactFilter = outerFilter;
  gCompoundChildShapePairCallback = outerHook;
}

}  // namespace engine::detail
