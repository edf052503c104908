#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace talvenor::engine {

using SceneBuilder = std::function<void(Scene&)>;

// The frame loop. One frame: fixed steps for the time that has accrued (FixedUpdate, then the
// routines waiting for a fixed step), Update, LateUpdate, routines and delayed calls, deferred
// destruction, then a requested scene load. Back ends call Frame() with the measured frame
// time; the harness calls it with a fixed one.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Services by interface type; the runtime does not own them.
    template <typename T>
    void Provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <typename T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Takes effect at the end of the current frame (at once when no frame is running).
    void LoadScene(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    // Holds objects that outlive every scene load.
    Scene& persistentScene() { return *persistent_; }
    // Finds a behaviour in the active scene, then in the persistent one.
    template <typename T>
    T* FindBehaviour() const {
        if (active_)
            if (T* t = active_->FindBehaviour<T>()) return t;
        return persistent_->FindBehaviour<T>();
    }

    void Frame(float dt, double realtimeSinceStartup);
    // Game seconds per real second (a spectator's fast forward); 1 for play.
    float timeScale = 1;
    // Whether anything draws the scenes. A headless run (the simulator) clears it, so that work
    // done only for the picture (colours, blinking) can be skipped; the game's rules never
    // depend on it.
    bool hasScreen = true;
    void SetInput(const InputSnapshot& input) { input_ = input; }
    const InputSnapshot& input() const { return input_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    CanvasSpace& canvasSpace() { return canvasSpace_; }
    const CanvasSpace& canvasSpace() const { return canvasSpace_; }
    void SetScreenSize(float w, float h);
    bool inFrame() const { return inFrame_; }

    // The interface element under the pointer this frame, if any.
    Node* PointerOverCanvasNode() const { return pointerOver_; }
    bool IsPointerOverUIObject() const { return pointerOver_ != nullptr; }
    // The element the current press began on; buttons click only if it is theirs.
    Node* PressedCanvasNode() const { return pressedOn_; }

  private:
    void DoLoadScene(const std::string& name);

    std::unordered_map<std::type_index, void*> services_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingLoad_;
    Scheduler scheduler_;
    Time time_;
    double fixedAccumulator_ = 0;
    InputSnapshot input_;
    Camera camera_;
    CanvasSpace canvasSpace_;
    Node* pointerOver_ = nullptr;
    Node* pressedOn_ = nullptr;
    bool inFrame_ = false;
};

}  // namespace talvenor::engine
