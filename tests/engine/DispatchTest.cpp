#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Runtime.h"
#include "tests/harness/Harness.h"

using namespace talvenor::engine;
using talvenor::testing::Harness;

namespace {

// Each behaviour writes "<name>.<callback>" to a shared journal when called.
using Journal = std::vector<std::string>;

struct OnlyUpdate : Behaviour {
    Journal* j = nullptr;
    std::string tag;
    void Update(float) override { j->push_back(tag + ".U"); }
};
struct OnlyFixed : Behaviour {
    Journal* j = nullptr;
    std::string tag;
    void FixedUpdate(float) override { j->push_back(tag + ".F"); }
};
struct AllThree : Behaviour {
    Journal* j = nullptr;
    std::string tag;
    void Update(float) override { j->push_back(tag + ".U"); }
    void FixedUpdate(float) override { j->push_back(tag + ".F"); }
    void LateUpdate(float) override { j->push_back(tag + ".L"); }
};
// Overrides through an intermediate class: still called.
struct Lately : OnlyUpdate {
    void LateUpdate(float) override { j->push_back(tag + ".L"); }
};

template <typename T>
T* Add(Scene& s, Node* n, Journal& j, std::string tag) {
    T* b = s.AddBehaviour<T>(n);
    b->j = &j;
    b->tag = std::move(tag);
    return b;
}

// Every frame calls exactly the callbacks each behaviour has, in the order the behaviours were
// made, frame after frame, while behaviours come, go, and turn inactive.
TEST(Dispatch, EachCallbackReachesItsBehavioursInCreationOrder) {
    Harness h;
    Journal j;
    Scene* s = nullptr;
    Node* holder = nullptr;
    h.runtime.RegisterScene("A", [&](Scene& scene) {
        s = &scene;
        holder = scene.CreateNode("holder");
        Add<AllThree>(scene, scene.CreateNode("a"), j, "a");
        Add<OnlyUpdate>(scene, holder, j, "b");
        Add<OnlyFixed>(scene, scene.CreateNode("c"), j, "c");
        Add<Lately>(scene, scene.CreateNode("d"), j, "d");
    });
    h.runtime.LoadScene("A");
    const float step = h.runtime.time().fixedDeltaTime;
    auto frame = [&] {
        j.clear();
        h.runtime.Frame(step, h.runtime.time().time + step);
        return j;
    };
    frame();  // the first frame starts them
    const Journal whole{"a.F", "c.F", "a.U", "b.U", "d.U", "a.L", "d.L"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), whole) << "frame " << i;

    holder->SetActive(false);
    EXPECT_EQ(frame(), (Journal{"a.F", "c.F", "a.U", "d.U", "a.L", "d.L"}));
    holder->SetActive(true);
    EXPECT_EQ(frame(), whole);

    s->FindBehaviour<OnlyFixed>()->enabled = false;
    Add<OnlyFixed>(*s, s->CreateNode("e"), j, "e");
    frame();  // e starts
    EXPECT_EQ(frame(), (Journal{"a.F", "e.F", "a.U", "b.U", "d.U", "a.L", "d.L"}));

    s->Destroy(s->Find("a"));
    EXPECT_EQ(frame(), (Journal{"e.F", "b.U", "d.U", "d.L"}));
}

// Whether a node is active in the hierarchy follows every change above it.
TEST(Dispatch, ActivityFollowsAncestorsReparentingAndDestruction) {
    Harness h;
    Scene* s = nullptr;
    h.runtime.RegisterScene("A", [&](Scene& scene) { s = &scene; });
    h.runtime.LoadScene("A");
    Node* top = s->CreateNode("top");
    Node* mid = top->AddChild("mid");
    Node* leaf = mid->AddChild("leaf");
    Node* other = s->CreateNode("other");
    auto* b = s->AddBehaviour<OnlyUpdate>(leaf);
    auto state = [&] {
        return std::string() + (top->ActiveInHierarchy() ? "T" : "t") +
               (mid->ActiveInHierarchy() ? "M" : "m") + (leaf->ActiveInHierarchy() ? "L" : "l") +
               (b->IsActiveAndEnabled() ? "B" : "b");
    };
    EXPECT_EQ(state(), "TMLB");
    top->SetActive(false);
    EXPECT_EQ(state(), "tmlb");
    leaf->SetActive(false);
    top->SetActive(true);
    EXPECT_EQ(state(), "TMlb");  // the leaf's own switch still holds
    leaf->SetActive(true);
    mid->SetActive(false);
    EXPECT_EQ(state(), "Tmlb");
    other->SetActive(false);
    leaf->SetParent(other);
    EXPECT_EQ(state(), "Tmlb");
    other->SetActive(true);
    EXPECT_EQ(state(), "TmLB");
    leaf->SetParent(top);
    mid->SetActive(true);
    EXPECT_EQ(state(), "TMLB");
    b->enabled = false;
    EXPECT_EQ(state(), "TMLb");
    b->enabled = true;
    // A child made under an inactive parent is inactive; destruction makes the subtree so.
    top->SetActive(false);
    Node* late = top->AddChild("late");
    EXPECT_FALSE(late->ActiveInHierarchy());
    top->SetActive(true);
    EXPECT_TRUE(late->ActiveInHierarchy());
    s->Destroy(top);
    EXPECT_EQ(state(), "tmlb");
    EXPECT_FALSE(late->ActiveInHierarchy());
}

struct Base : Behaviour {
    int id = 0;
};
struct DerivedA : Base {};
struct DerivedB : Base {};
struct Marker {
    virtual ~Marker() = default;
};
struct Marked : Behaviour, Marker {};

// Lookups by a type find every behaviour of that type or derived from it, in creation order,
// across classes, after additions and destructions.
TEST(Dispatch, LookupsByTypeSpanDerivedClassesInCreationOrder) {
    Harness h;
    Scene* s = nullptr;
    h.runtime.RegisterScene("A", [&](Scene& scene) { s = &scene; });
    h.runtime.LoadScene("A");
    auto ids = [&] {
        std::vector<int> out;
        for (Base* b : s->FindBehaviours<Base>()) out.push_back(b->id);
        return out;
    };
    auto make = [&](auto* tag, int id) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T* b = s->AddBehaviour<T>(s->CreateNode("n" + std::to_string(id)));
        b->id = id;
        return b;
    };
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(s->FindBehaviour<Base>(), nullptr);
    make((DerivedA*)nullptr, 1);
    make((Base*)nullptr, 2);
    DerivedB* three = make((DerivedB*)nullptr, 3);
    make((DerivedA*)nullptr, 4);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s->FindBehaviour<Base>()->id, 1);
    EXPECT_EQ(s->FindBehaviours<DerivedA>().size(), 2u);
    EXPECT_EQ(s->FindBehaviour<DerivedB>(), three);
    EXPECT_EQ(three->node()->GetBehaviour<Base>(), three);
    EXPECT_EQ(three->node()->GetBehaviour<DerivedA>(), nullptr);

    s->Destroy(three);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4}));  // gone at once, before the frame ends
    EXPECT_EQ(s->FindBehaviour<DerivedB>(), nullptr);
    h.Frames(1);
    make((DerivedB*)nullptr, 5);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4, 5}));

    // An interface that is not a behaviour is found too.
    EXPECT_EQ(s->FindBehaviour<Marker>(), nullptr);
    Marked* m = s->AddBehaviour<Marked>(s->CreateNode("marked"));
    EXPECT_EQ(s->FindBehaviour<Marker>(), static_cast<Marker*>(m));
    EXPECT_EQ(s->FindBehaviours<Base>().size(), 4u);
}

}  // namespace
