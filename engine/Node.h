#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Types.h"

namespace talvenor::engine {

class Behaviour;
class Scene;

struct RectShape {
    Vec2 size{1, 1};
    float outline = 0;  // outline width in the node's units; 0 = filled
};

struct ImageShape {
    std::string image;  // asset name, e.g. "ui/dialog_frame"
    Vec2 size{1, 1};
    bool flipX = false;
    float sliceBorder = 0;  // nine-slice border in source pixels; 0 = stretch
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextShape {
    std::string text;  // UTF-8
    float fontSize = 24;
    Vec2 box{0, 0};  // wrap width and clip height in node units; 0 = unbounded
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = false;
    float outline = 0;
    Color outlineColor{0, 0, 0, 1};
    float lineSpacing = 1.0f;
};

struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, size = 0.1f;
};

struct ParticleShape {
    std::string image;  // empty: small squares
    std::vector<Particle> particles;
};

using Shape = std::variant<std::monostate, RectShape, ImageShape, TextShape, ParticleShape>;

// Everything visible is a node. A node owns its children and its behaviours; the scene owns
// the roots. Position is relative to the parent, scale multiplies down the tree.
class Node {
  public:
    Node(Scene* scene, std::string name, uint64_t id);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    uint64_t id() const { return id_; }
    Scene* scene() const { return scene_; }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    Node* AddChild(std::string name);
    void SetParent(Node* newParent, bool keepWorldPosition = false);
    Node* FindChild(const std::string& name) const;       // direct child
    Node* FindDescendant(const std::string& name) const;  // depth first, self excluded
    // "a/b/c": a path of child names below this node.
    Node* FindPath(const std::string& path) const;

    Vec3 localPosition;
    Vec2 localScale{1, 1};
    float rotation = 0;  // degrees, for drawing only
    Color color;
    int layer = 0;  // draw layer; higher draws later
    int order = 0;  // order inside a layer
    Shape shape;
    std::optional<Rect> collider;  // local hit box for the world hit test
    bool raycastTarget = false;    // interface element that catches the pointer
    // While shown it takes every tap on the screen, wherever it lands, that nothing drawn above
    // it takes: an open dialog, so the bar and the dialogs under it never see the tap.
    bool modal = false;
    bool clipChildren = false;  // children are drawn only inside this node's rect/box

    bool activeSelf() const { return active_; }
    void SetActive(bool a) {
        if (a == active_) return;
        active_ = a;
        RefreshActivity();
    }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    bool IsDestroyed() const { return destroyed_; }
    bool InCanvas() const;  // lies under the scene's screen-space root

    Vec3 WorldPosition() const;
    Vec2 WorldScale() const;
    void SetWorldPosition(Vec3 p);
    Color WorldColor() const;  // alpha multiplied down the tree
    Vec2 ShapeSize() const;    // the shape's size in local units
    std::optional<Rect> WorldCollider() const;
    Rect WorldBounds() const;  // shape bounds in world (or canvas) units

    template <typename T>
    T* GetBehaviour() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    template <typename T>
    T* ShapeAs() {
        return std::get_if<T>(&shape);
    }
    template <typename T>
    const T* ShapeAs() const {
        return std::get_if<T>(&shape);
    }

    void Visit(const std::function<void(Node&)>& fn);

  private:
    friend class Scene;
    Scene* scene_;
    std::string name_;
    uint64_t id_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    // Whether the node is active in the hierarchy is asked for every behaviour several times a
    // frame, and changes seldom: it is kept up to date on each node as activity, parent and
    // life change, down the subtree.
    void RefreshActivity();
    bool active_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_ = true;
};

}  // namespace talvenor::engine
