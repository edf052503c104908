/*
 * Tests the engine below the widgets: scene loading and node lifetime, hit testing, the random
 * sources and the camera conversions. Scene tests register a builder lambda, load it by name and
 * step the harness frame by frame; a Counter's hook lets them load or destroy from inside a frame.
 * The random and camera tests build their objects directly, without a runtime.
 */
#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "tests/harness/Harness.h"

using namespace talvenor::engine;
using talvenor::testing::Harness;

namespace {

struct Carried : Behaviour {
    int value = 0;
};

// The hook runs after the count goes up, so code in it sees the current update already counted; an
// empty hook is skipped.
struct Counter : Behaviour {
    int updates = 0;
    std::function<void()> onUpdate;
    void Update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

}  // namespace

TEST(Scene, LoadHappensAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
    Harness h;
    Counter* first = nullptr;
    Counter* second = nullptr;
    h.runtime.RegisterScene("A", [&](Scene& s) {
        first = s.AddBehaviour<Counter>(s.CreateNode("first"));
        second = s.AddBehaviour<Counter>(s.CreateNode("second"));
    });
    h.runtime.RegisterScene("B", [&](Scene& s) { s.CreateNode("onlyInB"); });
    // Outside a frame the load takes effect at once: the builder must have filled first and second
    // before their hooks are set below.
    h.runtime.LoadScene("A");

    Scene& keep = h.runtime.persistentScene();
    auto* isp = keep.AddBehaviour<Carried>(keep.CreateNode("InterSceneParameters"));
    isp->value = 140;

    bool secondRanAfterLoadRequest = false;
    first->onUpdate = [&] { h.runtime.LoadScene("B"); };
    // The check counts on second updating after first in the same frame: run before the request,
    // it would see A whatever LoadScene did.
    second->onUpdate = [&] { secondRanAfterLoadRequest = h.runtime.activeScene()->name() == "A"; };
    h.Frames(1);

    EXPECT_TRUE(secondRanAfterLoadRequest);  // the rest of the frame still saw scene A
    EXPECT_EQ(h.runtime.activeScene()->name(), "B");
    EXPECT_NE(h.Find("onlyInB"), nullptr);
    EXPECT_EQ(h.Find("first"), nullptr);
    ASSERT_NE(h.runtime.FindBehaviour<Carried>(), nullptr);
    EXPECT_EQ(h.runtime.FindBehaviour<Carried>()->value, 140);
}

TEST(Scene, DestroyedMidFrameIsGoneNextFrame) {
    Harness h;
    Counter* victim = nullptr;
    Counter* killer = nullptr;
    h.runtime.RegisterScene("A", [&](Scene& s) {
        killer = s.AddBehaviour<Counter>(s.CreateNode("killer"));
        Node* v = s.CreateNode("victim");
        s.CreateNode("child", v);
        victim = s.AddBehaviour<Counter>(v);
    });
    h.runtime.LoadScene("A");
    h.Frames(1);
    ASSERT_EQ(victim->updates, 1);

    bool stillThereThisFrame = false;
    // The destroy happens inside an update, so the node must stay readable until the frame ends:
    // marked as destroyed, but still with its name.
    killer->onUpdate = [&] {
        Scene& s = *h.runtime.activeScene();
        Node* v = s.Find("victim");
        s.Destroy(v);
        stillThereThisFrame = v->name() == "victim" && v->IsDestroyed();
        killer->onUpdate = nullptr;
    };
    h.Frames(1);
    EXPECT_TRUE(stillThereThisFrame);
    EXPECT_EQ(h.Find("victim"), nullptr);
    EXPECT_EQ(h.Find("child"), nullptr);
    EXPECT_EQ(h.runtime.activeScene()->FindBehaviours<Counter>().size(), 1u);
    h.Frames(2);
    // One frame before the hook, one with it and two after: 1 + 1 + 2 = 4.
    EXPECT_EQ(killer->updates, 4);
}

TEST(Scene, TemplatesMakeSubtreesAtRunTime) {
    Harness h;
    h.runtime.RegisterScene("A", [](Scene&) {});
    h.runtime.LoadScene("A");
    NodeTemplate rect = [](Scene& s, Node* parent) {
        Node* n = s.CreateNode("ORC", parent);
        n->shape = RectShape{{2, 3}};
        n->collider = Rect{{0, 0}, {2, 3}};
        s.CreateNode("Label", n);
        return n;
    };
    Scene& s = h.scene();
    Node* group = s.CreateNode("group");
    Node* a = s.Instantiate(rect, group);
    Node* b = s.Instantiate(rect, group);
    EXPECT_NE(a, b);
    // The labels hang below the instances, so group has two children, not four.
    EXPECT_EQ(group->children().size(), 2u);
    EXPECT_NE(a->FindChild("Label"), nullptr);
}

TEST(Scene, HitTestReturnsEveryColliderUnderThePoint) {
    Harness h;
    h.runtime.RegisterScene("A", [](Scene&) {});
    h.runtime.LoadScene("A");
    Scene& s = h.scene();
    Node* table = s.CreateNode("table");
    table->localPosition = {1, 1, 0};
    // World = 1 + 2 * local here, so a 1 by 1 box at local 0 covers world 1 to 3.
    table->localScale = {2, 2};
    auto box = [&](const char* name, Vec3 pos, Vec2 size) {
        Node* n = s.CreateNode(name, table);
        n->localPosition = pos;
        n->collider = Rect{{0, 0}, size};
        return n;
    };
    box("far", {0, 0, 5}, {1, 1});
    box("near", {0.2f, 0, -1}, {1, 1});
    box("middle", {0, 0.2f, 0}, {1, 1});
    box("elsewhere", {3, 3, 0}, {1, 1});
    box("hidden", {0, 0, 0}, {1, 1})->SetActive(false);

    // World point (1.5, 1.5) is local (0.25, 0.25): inside the first three boxes only.
    auto hits = s.HitTestAll({1.5f, 1.5f});
    ASSERT_EQ(hits.size(), 3u);
    // Hits come back by rising z (-1, 0, 5), though far was created first. The hidden box also
    // covers the point but is inactive, so it is left out.
    EXPECT_EQ(hits[0]->name(), "near");
    EXPECT_EQ(hits[1]->name(), "middle");
    EXPECT_EQ(hits[2]->name(), "far");
    EXPECT_TRUE(s.HitTestAll({-5, -5}).empty());
}

TEST(Random, InclusiveRangesReachBothEnds) {
    SeededRandom r(7);
    bool seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        // Shifts -2..2 to index 0..4; the asserts above end the test before a bad value could
        // index outside the array.
        seen[v + 2] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(r.Range(5, 5), 5);

    struct Case {
        uint32_t bits;
        float a, b, expected;
    };
    // The ends must be hit exactly, hence EXPECT_EQ on floats: bits 0 give a, and 0xFFFFFF gives
    // b.
    for (const Case& c : {Case{0, 0.f, 1.f, 0.f}, Case{0xFFFFFF, 0.f, 1.f, 1.f},
                          Case{0xFFFFFF, -3.f, 7.5f, 7.5f}, Case{0, -3.f, 7.5f, -3.f}})
        EXPECT_EQ(SeededRandom::FloatFromBits(c.bits, c.a, c.b), c.expected);
    for (int i = 0; i < 1000; ++i) {
        float f = r.Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
}

TEST(Random, SameSeedSameDrawsAndScriptedDrawsComeFirst) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000000);
        EXPECT_EQ(x, b.Range(0, 1000000));
        differs |= x != c.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);

    ScriptedRandom s(1);
    s.PushInt(3);
    s.PushFloat(0.75f);
    EXPECT_EQ(s.Range(1, 6), 3);
    EXPECT_EQ(s.Range(0.f, 1.f), 0.75f);
    EXPECT_EQ(s.Pending(), 0u);
}

TEST(Camera, ConversionsRoundTrip) {
    Camera cam;
    cam.SetScreenSize(540, 960);
    cam.orthographicSize = 5;
    EXPECT_EQ(cam.ScreenToWorld({270, 480}), (Vec2{0, 0}));
    Vec2 topLeft = cam.ScreenToWorld({0, 0});
    EXPECT_FLOAT_EQ(topLeft.y, 5);
    // orthographicSize is half the view's height: the top is at y = 5 and the left edge at x = -5
    // * 540 / 960 = -2.8125.
    EXPECT_FLOAT_EQ(topLeft.x, -5 * 540.f / 960.f);
    cam.position = {2, -1};
    Vec2 w{3.3f, 0.7f};
    Vec2 back = cam.ScreenToWorld(cam.WorldToScreen(w));
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);

    CanvasSpace cs;
    cs.SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(cs.Scale(), 2);
    // The canvas has its origin at the centre with y up, the screen at the top left with y down: x
    // = 540 + 0 * 2 and y = 960 - 480 * 2 = 0.
    EXPECT_EQ(cs.CanvasToScreen({0, 480}), (Vec2{540, 0}));
}
