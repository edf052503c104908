/*
 * Implements the scene tree: child ownership, reparenting, lookup by name, cached activity and
 * placement in world units. World position, scale and alpha are worked out on request by walking
 * up the parents, so they need no upkeep when a node moves. Activity goes the other way: a change
 * is pushed down the subtree and stored on each node and behaviour. Destroyed nodes stay in the
 * tree until the scene flushes them, so the name lookups skip them.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Scene.h"

namespace talvenor::engine {

Node::Node(Scene* scene, std::string name, uint64_t id)
    : scene_(scene), name_(std::move(name)), id_(id) {}

Node::~Node() {
    // Children first, then our behaviours, so nothing sees a half-destroyed parent.
    children_.clear();
    for (auto& b : behaviours_) {
        // The scene may have marked the behaviour already; the flag keeps OnDestroy to one call.
        if (!b->destroyed_) {
            b->destroyed_ = true;
            b->OnDestroy();
        }
        b->StopAllRoutines();
        b->CancelInvokes();
    }
    behaviours_.clear();
}

Node* Node::AddChild(std::string name) {
    return scene_->CreateNode(name, this);
}

// Ignores a null parent and a node without a parent, so the scene's two roots can't be moved.
void Node::SetParent(Node* newParent, bool keepWorldPosition) {
    if (!newParent || newParent == parent_ || !parent_) return;
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, since it depends on the old parent.
    Vec3 world = WorldPosition();
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Ownership is taken out of the slot first; erasing a slot that still owned this node would
    // delete it in the middle of its own method.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    RefreshActivity();
    if (keepWorldPosition) SetWorldPosition(world);
}

Node* Node::FindChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

Node* Node::FindDescendant(const std::string& name) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (Node* n = c->FindDescendant(name)) return n;
    }
    return nullptr;
}

// For "a/b" the first pass looks up "a" and moves start to 2, the second finds no further slash,
// looks up "b" and stops. A missing step gives null, and an empty part is looked up as a child
// with an empty name.
Node* Node::FindPath(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

void Node::RefreshActivity() {
    const bool now = active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this node only through its flag, so an unchanged flag ends the walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& b : behaviours_) b->nodeActive_ = now;
    for (auto& c : children_) c->RefreshActivity();
    // Callbacks come after the subtree is updated, so children hear of it before their parent.
    if (!now)
        for (auto& b : behaviours_)
            if (!b->destroyed_) b->OnDeactivated();
}

bool Node::InCanvas() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n == &scene_->canvas();
}

Vec3 Node::WorldPosition() const {
    if (!parent_) return localPosition;
    Vec3 pp = parent_->WorldPosition();
    Vec2 ps = parent_->WorldScale();
    // With the parent at x = 10 and scale 2, a local x of 3 lands at 16. Depth adds up unscaled.
    return {pp.x + localPosition.x * ps.x, pp.y + localPosition.y * ps.y, pp.z + localPosition.z};
}

Vec2 Node::WorldScale() const {
    if (!parent_) return localScale;
    Vec2 ps = parent_->WorldScale();
    return {ps.x * localScale.x, ps.y * localScale.y};
}

void Node::SetWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    Vec3 pp = parent_->WorldPosition();
    Vec2 ps = parent_->WorldScale();
    // The inverse of WorldPosition: (16 - 10) / 2 gives 3 again. A parent scale of zero has no
    // inverse, so that axis gets 0.
    localPosition = {ps.x != 0 ? (p.x - pp.x) / ps.x : 0, ps.y != 0 ? (p.y - pp.y) / ps.y : 0,
                     p.z - pp.z};
}

Color Node::WorldColor() const {
    Color c = color;
    for (const Node* n = parent_; n; n = n->parent_) c.a *= n->color.a;
    return c;
}

Vec2 Node::ShapeSize() const {
    if (auto* r = std::get_if<RectShape>(&shape)) return r->size;
    if (auto* i = std::get_if<ImageShape>(&shape)) return i->size;
    if (auto* t = std::get_if<TextShape>(&shape)) return t->box;
    return {0, 0};
}

std::optional<Rect> Node::WorldCollider() const {
    if (!collider) return std::nullopt;
    Vec3 wp = WorldPosition();
    Vec2 ws = WorldScale();
    // A negative scale mirrors the centre, while fabs keeps the size positive.
    return Rect{{wp.x + collider->center.x * ws.x, wp.y + collider->center.y * ws.y},
                {std::fabs(collider->size.x * ws.x), std::fabs(collider->size.y * ws.y)}};
}

Rect Node::WorldBounds() const {
    Vec3 wp = WorldPosition();
    Vec2 ws = WorldScale();
    Vec2 s = ShapeSize();
    return Rect{{wp.x, wp.y}, {std::fabs(s.x * ws.x), std::fabs(s.y * ws.y)}};
}

void Node::Visit(const std::function<void(Node&)>& fn) {
    fn(*this);
    // The index stays valid if fn adds children and the vector reallocates; those added here are
    // visited too.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

}  // namespace talvenor::engine
