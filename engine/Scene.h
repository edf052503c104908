#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"

namespace talvenor::engine {

class Runtime;

// Builds a subtree under `parent` and returns its root: the run-time form of a prefab.
using NodeTemplate = std::function<Node*(Scene& scene, Node* parent)>;

// A scene owns every node and behaviour in it. Destruction is deferred to the end of the
// frame so that nothing disappears under code that is still using it.
class Scene {
  public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return runtime_; }

    Node& root() { return *root_; }      // world space
    Node& canvas() { return *canvas_; }  // screen space (reference canvas units)

    Node* CreateNode(const std::string& name, Node* parent = nullptr);
    Node* Instantiate(const NodeTemplate& tpl, Node* parent = nullptr);

    template <typename T, typename... Args>
    T* AddBehaviour(Node* node, Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        Attach(node, std::move(b));
        return raw;
    }

    void Destroy(Node* node);  // at the end of the frame, with all its children
    void Destroy(Behaviour* behaviour);
    void DestroyImmediate(Node* node);  // only where nothing below the call still uses it

    Node* Find(const std::string& name) const;  // first node of that name, depth first
    template <typename T>
    T* FindBehaviour() const {
        const auto& list = TypeList<T>();
        return list.empty() ? nullptr : As<T>(list.front());
    }
    // Every live behaviour that is a T, in creation order.
    template <typename T>
    std::vector<T*> FindBehaviours() const {
        const auto& list = TypeList<T>();
        std::vector<T*> out;
        out.reserve(list.size());
        for (Behaviour* b : list) out.push_back(As<T>(b));
        return out;
    }

    // Every active world node whose collider contains the point, nearest (lowest z) first,
    // then in creation order.
    std::vector<Node*> HitTestAll(Vec2 worldPoint) const;
    // The interface element under a screen point that catches the pointer: the one drawn on top,
    // or the top open modal node when nothing above it is under the point.
    Node* RaycastCanvas(Vec2 screenPoint) const;

    // Frame loop entry points.
    void StartPending();
    void RunFixedUpdate(float dt);
    void RunUpdate(float dt);
    void RunLateUpdate(float dt);
    void FlushDestroyed();
    void DestroyAll();

    uint64_t NewNodeId() { return nextNodeId_++; }
    size_t NodeCount() const;
    size_t BehaviourCount() const { return behaviours_.size(); }

  private:
    friend class Node;
    // Lookups by type are asked for many times a frame, while behaviours come and go: the
    // behaviours are kept by their class, whether a class is a T is asked once, and the answer
    // for each type is kept until a behaviour is added or destroyed.
    struct Kind {
        std::vector<Behaviour*> members;  // creation order
    };
    struct TypeEntry {
        uint64_t generation = 0;
        std::vector<int8_t> isT;  // by kind: -1 not known yet, 0 no, 1 yes
        std::vector<Behaviour*> list;
    };
    template <typename T>
    static T* As(Behaviour* b) {
        if constexpr (std::is_base_of_v<Behaviour, T>)
            return static_cast<T*>(b);
        else
            return dynamic_cast<T*>(b);
    }
    template <typename T>
    const std::vector<Behaviour*>& TypeList() const {
        TypeEntry& e = typeCache_[std::type_index(typeid(T))];
        if (e.generation != behaviourGeneration_) {
            e.list.clear();
            e.isT.resize(kinds_.size(), -1);
            size_t matching = 0;
            for (size_t k = 0; k < kinds_.size(); ++k) {
                const auto& members = kinds_[k].members;
                if (e.isT[k] < 0 && !members.empty())
                    e.isT[k] = dynamic_cast<T*>(members.front()) ? 1 : 0;
                if (e.isT[k] != 1 || members.empty()) continue;
                ++matching;
                for (Behaviour* b : members)
                    if (!b->destroyed_) e.list.push_back(b);
            }
            if (matching > 1) SortByCreation(e.list);
            e.generation = behaviourGeneration_;
        }
        return e.list;
    }
    static void SortByCreation(std::vector<Behaviour*>& list);
    uint64_t behaviourGeneration_ = 1;
    uint64_t nextSerial_ = 1;
    std::vector<Kind> kinds_;
    std::unordered_map<std::type_index, size_t> kindOf_;
    mutable std::unordered_map<std::type_index, TypeEntry> typeCache_;
    void Attach(Node* node, std::unique_ptr<Behaviour> b);
    void ForgetDestroyed();
    template <typename Call>
    static void Dispatch(std::vector<Behaviour*>& list, uint8_t lacks, Call call);
    void MarkDestroyed(Node& node);

    Runtime& runtime_;
    std::string name_;
    uint64_t nextNodeId_ = 1;
    std::unique_ptr<Node> root_;
    std::unique_ptr<Node> canvas_;
    std::vector<Behaviour*> behaviours_;  // creation order
    // Those that have their own FixedUpdate, Update, LateUpdate (or are not known yet not to):
    // most behaviours have only one of them, and the loop asks only those.
    std::vector<Behaviour*> fixedUpdates_, updates_, lateUpdates_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Node*> pendingNodes_;
    std::vector<Behaviour*> pendingBehaviours_;
};

}  // namespace talvenor::engine
