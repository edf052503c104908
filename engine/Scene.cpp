/*
 * Keeps a world tree and a canvas tree, runs the callbacks of the behaviours attached to them and
 * finds nodes by name or by point. Nodes own the behaviours, while the scene holds raw pointers in
 * one list per callback. Destruction therefore has two steps: marking stops routines and calls
 * OnDestroy at once, and a later flush clears the lists before it frees the memory. New behaviours
 * are awakened when attached but wait for StartPending before they receive updates.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace talvenor::engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {
    root_ = std::make_unique<Node>(this, "Root", NewNodeId());
    canvas_ = std::make_unique<Node>(this, "Canvas", NewNodeId());
    canvas_->layer = 100;
}

Scene::~Scene() {
    DestroyAll();
}

// Empties the scene but keeps both root nodes. The destructor calls it again, which then finds
// nothing left to do.
void Scene::DestroyAll() {
    ++behaviourGeneration_;
    // Routines and delayed calls end for the whole scene before the first OnDestroy runs.
    for (Behaviour* b : behaviours_) {
        runtime_.scheduler().StopAll(b);
        runtime_.scheduler().CancelInvokes(b);
    }
    for (Behaviour* b : behaviours_) {
        if (!b->destroyed_) {
            b->destroyed_ = true;
            b->OnDestroy();
        }
    }
    // The lists hold raw pointers, so they are emptied before the nodes free the behaviours.
    behaviours_.clear();
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    kinds_.clear();
    kindOf_.clear();
    typeCache_.clear();
    pendingStart_.clear();
    pendingNodes_.clear();
    pendingBehaviours_.clear();
    if (root_) root_->children_.clear();
    if (canvas_) canvas_->children_.clear();
}

Node* Scene::CreateNode(const std::string& name, Node* parent) {
    Node* p = parent ? parent : root_.get();
    auto node = std::make_unique<Node>(this, name, NewNodeId());
    node->parent_ = p;
    // A child made under a node awaiting destruction is born destroyed and goes when its parent is
    // freed. Activity is copied too, as nothing refreshes it here.
    node->destroyed_ = p->destroyed_;
    node->activeInHierarchy_ = p->activeInHierarchy_;
    Node* raw = node.get();
    p->children_.push_back(std::move(node));
    return raw;
}

Node* Scene::Instantiate(const NodeTemplate& tpl, Node* parent) {
    return tpl(*this, parent ? parent : root_.get());
}

// The node takes ownership. Awake comes last, when node, scene and lists are all in place, and
// runs at once even if the node is inactive; Start waits for StartPending.
void Scene::Attach(Node* node, std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->node_ = node;
    raw->scene_ = this;
    raw->serial_ = nextSerial_++;
    raw->nodeActive_ = node->activeInHierarchy_;
    node->behaviours_.push_back(std::move(b));
    behaviours_.push_back(raw);
    fixedUpdates_.push_back(raw);
    updates_.push_back(raw);
    lateUpdates_.push_back(raw);
    // Groups behaviours by their dynamic type. A new type gets the current size as its index, so
    // the third distinct type gets 2 and the emplace_back below creates that slot.
    const auto [kind, added] = kindOf_.try_emplace(std::type_index(typeid(*raw)), kinds_.size());
    if (added) kinds_.emplace_back();
    kinds_[kind->second].members.push_back(raw);
    ++behaviourGeneration_;
    pendingStart_.push_back(raw);
    raw->Awake();
}

void Scene::MarkDestroyed(Node& node) {
    node.destroyed_ = true;
    ++behaviourGeneration_;
    // Runs while the behaviours are still unmarked, so an active node's behaviours get
    // OnDeactivated before OnDestroy.
    node.RefreshActivity();
    for (auto& b : node.behaviours_) {
        if (!b->destroyed_) {
            b->destroyed_ = true;
            runtime_.scheduler().StopAll(b.get());
            runtime_.scheduler().CancelInvokes(b.get());
            b->OnDestroy();
        }
    }
    for (auto& c : node.children_) MarkDestroyed(*c);
}

// The node is only marked and queued: pointers to it stay valid until the next flush. The two
// roots can't be destroyed.
void Scene::Destroy(Node* node) {
    if (!node || node->destroyed_ || node == root_.get() || node == canvas_.get()) return;
    MarkDestroyed(*node);
    pendingNodes_.push_back(node);
}

void Scene::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->destroyed_) return;
    behaviour->destroyed_ = true;
    ++behaviourGeneration_;
    runtime_.scheduler().StopAll(behaviour);
    runtime_.scheduler().CancelInvokes(behaviour);
    behaviour->OnDestroy();
    pendingBehaviours_.push_back(behaviour);
}

// The node is freed before this returns, along with whatever else was pending, so a behaviour must
// not call it on its own node. A node already marked may now be queued twice, which the flush
// allows for.
void Scene::DestroyImmediate(Node* node) {
    if (!node || node == root_.get() || node == canvas_.get()) return;
    if (!node->destroyed_) MarkDestroyed(*node);
    pendingNodes_.push_back(node);
    FlushDestroyed();
}

// Every behaviour of a destroyed node is marked destroyed, and a node made under one being
// destroyed is destroyed with it: the lists drop them all in one pass each.
void Scene::ForgetDestroyed() {
    auto gone = [](Behaviour* b) { return b->destroyed_ || b->node_->destroyed_; };
    std::erase_if(behaviours_, gone);
    std::erase_if(pendingStart_, gone);
    std::erase_if(fixedUpdates_, gone);
    std::erase_if(updates_, gone);
    std::erase_if(lateUpdates_, gone);
    for (Kind& k : kinds_) std::erase_if(k.members, gone);
}

// Attach hands out rising serials, so this gives the order of attachment.
void Scene::SortByCreation(std::vector<Behaviour*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->serial_ < b->serial_; });
}

void Scene::FlushDestroyed() {
    if (pendingBehaviours_.empty() && pendingNodes_.empty()) return;
    ++behaviourGeneration_;
    ForgetDestroyed();
    // Single behaviours go before the nodes, because node_ must still be alive to reach the owning
    // list.
    for (Behaviour* b : pendingBehaviours_) {
        Node* n = b->node_;
        std::erase_if(n->behaviours_,
                      [&](const std::unique_ptr<Behaviour>& p) { return p.get() == b; });
    }
    pendingBehaviours_.clear();

    // A node may be listed after an ancestor that is already gone; drop those first.
    std::vector<Node*> nodes;
    // Swapped out so that a node queued while others are being freed waits for the next flush.
    nodes.swap(pendingNodes_);
    std::vector<Node*> tops;
    for (Node* n : nodes) {
        bool covered = false;
        for (Node* m : nodes)
            for (Node* p = n->parent_; p && !covered; p = p->parent_)
                if (p == m) covered = true;
        // Keeps only the topmost nodes, each once. If A, its child B and A again are queued, B is
        // covered by A and A is added a single time; freeing A takes B along.
        if (!covered && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
    }
    for (Node* n : tops) {
        Node* parent = n->parent_;
        if (!parent) continue;
        std::erase_if(parent->children_,
                      [&](const std::unique_ptr<Node>& c) { return c.get() == n; });
    }
}

// The world tree is searched before the canvas, so it wins when both have the name. Inactive nodes
// are found too.
Node* Scene::Find(const std::string& name) const {
    if (root_->name_ == name) return root_.get();
    if (Node* n = root_->FindDescendant(name)) return n;
    if (canvas_->name_ == name) return canvas_.get();
    return canvas_->FindDescendant(name);
}

// A node without a collider, or one that is missed, still has its children tested; an inactive one
// hides its whole subtree.
std::vector<Node*> Scene::HitTestAll(Vec2 worldPoint) const {
    std::vector<Node*> hits;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (!n.active_ || n.destroyed_) return;
        if (auto r = n.WorldCollider(); r && r->Contains(worldPoint)) hits.push_back(&n);
        for (auto& c : n.children_) walk(*c);
    };
    walk(*root_);
    std::stable_sort(hits.begin(), hits.end(), [](Node* a, Node* b) {
        float za = a->WorldPosition().z, zb = b->WorldPosition().z;
        // Smaller z comes first, so a hit at z = -1 precedes one at 0; equal depths fall back to
        // the lower id.
        if (za != zb) return za < zb;
        return a->id() < b->id();
    });
    return hits;
}

Node* Scene::RaycastCanvas(Vec2 screenPoint) const {
    const CanvasSpace& cs = runtime_.canvasSpace();
    Vec2 p = cs.ScreenToCanvas(screenPoint);
    // The same order the renderer draws in (layer, then order, then tree order), so that what
    // is drawn on top is what takes the tap.
    struct Key {
        int layer, order;
        uint64_t index;
        // Compares the members in the order declared: layer 1, order 0 beats layer 0, order 5,
        // whatever the index.
        auto operator<=>(const Key&) const = default;
    };
    Node* best = nullptr;
    Key bestKey{};
    uint64_t index = 0;
    std::function<void(Node&, float)> walk = [&](Node& n, float parentAlpha) {
        if (!n.active_ || n.destroyed_) return;
        const float alpha = parentAlpha * n.color.a;
        if (alpha <= 0) return;  // nothing below an invisible node is drawn, nor tapped
        // Numbered on the way down, so with equal layer and order a child beats its parent and a
        // later sibling an earlier one.
        const Key key{n.layer, n.order, index++};
        const bool inside = n.WorldBounds().Contains(p);
        // A modal node competes even when the pointer is outside its bounds, but a higher key,
        // such as a button drawn on top of it, still wins.
        if ((n.modal || (n.raycastTarget && inside)) && (!best || bestKey < key)) {
            best = &n;
            bestKey = key;
        }
        // Checked after the node's own test: clipping rules out only what lies below it.
        if (n.clipChildren && !inside) return;
        for (auto& c : n.children_) walk(*c, alpha);
    };
    walk(*canvas_, 1.0f);
    return best;
}

void Scene::StartPending() {
    // Start may add behaviours; they start on this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (b->destroyed_ || b->started_) continue;
        // Inactive behaviours stay in the list and get Start on a later pass, once they are
        // active.
        if (!b->IsActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    // Erased only after the loop, since removal during it would shift entries past the index.
    std::erase_if(pendingStart_, [](Behaviour* b) { return b->started_ || b->destroyed_; });
}

// Calls `call` on each started, active behaviour of `list` in order; those that turn out not to
// have the callback (their `lacks` bit set by the base class) leave the list afterwards.
template <typename Call>
void Scene::Dispatch(std::vector<Behaviour*>& list, uint8_t lacks, Call call) {
    bool prune = false;
    for (size_t i = 0; i < list.size(); ++i) {
        // The behaviours lie all over the heap: ask for the next ones early.
        if (i + 4 < list.size()) __builtin_prefetch(list[i + 4]);
        Behaviour* b = list[i];
        // Tested right before each call, so a behaviour that an earlier one has just disabled or
        // destroyed is passed over. One attached during the loop isn't started yet and is skipped
        // as well.
        if (!b->started_ || !b->enabled || b->destroyed_ || !b->nodeActive_) continue;
        call(b);
        prune |= (b->lacks_ & lacks) != 0;
    }
    // A behaviour has to be called once before its missing callback shows; after this it costs
    // nothing in later passes.
    if (prune) std::erase_if(list, [lacks](Behaviour* b) { return (b->lacks_ & lacks) != 0; });
}

void Scene::RunFixedUpdate(float dt) {
    Dispatch(fixedUpdates_, Behaviour::kLacksFixedUpdate,
             [dt](Behaviour* b) { b->FixedUpdate(dt); });
}

void Scene::RunUpdate(float dt) {
    Dispatch(updates_, Behaviour::kLacksUpdate, [dt](Behaviour* b) { b->Update(dt); });
}

void Scene::RunLateUpdate(float dt) {
    Dispatch(lateUpdates_, Behaviour::kLacksLateUpdate, [dt](Behaviour* b) { b->LateUpdate(dt); });
}

// Counts both roots, so an empty scene gives 2, and includes destroyed nodes that have not been
// flushed.
size_t Scene::NodeCount() const {
    size_t n = 0;
    std::function<void(const Node&)> walk = [&](const Node& x) {
        ++n;
        for (auto& c : x.children_) walk(*c);
    };
    walk(*root_);
    walk(*canvas_);
    return n;
}

}  // namespace talvenor::engine
