#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

using tg::COMMAND;

// A player who taps where a control is drawn, whatever lies over it: the tap must go to what is
// drawn on top, and an open dialog keeps every tap that is not for itself or a dialog above it.
class DialogTaps : public MainSceneFixture {
  protected:
    // Taps the screen point of a shown node, the way a finger would; a node that is not shown
    // cannot be aimed at and is skipped.
    void TapWhereDrawn(const std::string& name) {
        talvenor::engine::Node* n = h.Find(name);
        if (!n || !n->ActiveInHierarchy()) return;
        h.TapScreen(h.ScreenPointOf(*n));
        Settle();
    }
};

TEST_F(DialogTaps, ControlsUnderAnOpenDialogIgnoreTheTap) {
    struct Flow {
        const char* what;
        std::vector<std::string> opening;  // pressed: each must be reachable
        std::vector<std::string> through;  // tapped where drawn, under the dialogs
        std::vector<std::string> stillOpen;
    };
    const std::vector<std::string> heart = {"cmdHeart", "chooseBoxHeartS", "chooseBoxHeartOK",
                                            "mbHeartOK"};
    const Flow flows[] = {
        {"heart under the develop confirmation",
         {"cmdDevelop", "chooseBoxDevelopS", "chooseBoxDevelopOK"},
         heart,
         {"mbDevelop"}},
        {"heart under the develop amounts", {"cmdDevelop"}, heart, {"chooseBoxDevelop"}},
        {"heart under the search confirmation", {"cmdSearch"}, heart, {"mbSearch"}},
        {"rest under the data menu",
         {"cmdArrowRight", "cmdOthers", "othersData"},
         {"cmdRest"},
         {"othersBox", "mbData"}},
        {"the others menu's close under the data menu",
         {"cmdOthers", "othersData"},
         {"othersBoxOK", "cmdDevelop"},
         {"othersBox", "mbData"}},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.what);
        SetUp();
        p->gold = 500;
        p->heart = 10;
        p->economy = 1;
        for (const std::string& name : f.opening) {
            ASSERT_TRUE(h.Press(name)) << h.lastError();
            Settle();
        }
        for (const std::string& name : f.through) TapWhereDrawn(name);
        EXPECT_EQ(p->gold, 500);
        EXPECT_EQ(p->heart, 10);
        EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
        for (const std::string& name : f.stillOpen) {
            bool open = false;
            for (const auto& c : h.scene().canvas().children())
                if (c->name() == name)
                    if (auto* mb = c->GetBehaviour<tg::MessageBoxController>()) open = mb->isOpen;
            EXPECT_TRUE(open) << name << " was closed";
        }
        // Only the dialogs of the flow are open: nothing under them opened another.
        int open = 0;
        for (auto* mb : h.scene().FindBehaviours<tg::MessageBoxController>()) open += mb->isOpen;
        EXPECT_EQ(open, static_cast<int>(f.stillOpen.size()));
    }
}

// Escape (the phone's back) is the top dialog's cancel or close; a dialog whose one button acts
// stays for the player.
TEST_F(DialogTaps, EscapeClosesTheTopDialogAsItsCancelOrClose) {
    namespace te = talvenor::engine;
    struct Flow {
        const char* what;
        std::vector<std::string> opening;
        std::vector<std::string> openAfter;  // after one Escape
    } flows[] = {
        {"the data menu over the others menu", {"cmdOthers", "othersData"}, {"othersBox"}},
        {"the others menu alone", {"cmdOthers"}, {}},
        {"the develop confirmation", {"cmdDevelop", "chooseBoxDevelopS", "chooseBoxDevelopOK"}, {}},
        {"the develop amounts", {"cmdDevelop"}, {}},
        {"the back-to-title question",
         {"cmdArrowRight", "cmdOthers", "othersTitle"},
         {"othersBox"}},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.what);
        SetUp();
        p->gold = 500;
        p->economy = 1;
        for (const std::string& name : f.opening) {
            ASSERT_TRUE(h.Press(name)) << h.lastError();
            Settle();
        }
        const int cancels = Played("sfx/CANCEL");
        h.HoldKey(&te::InputSnapshot::keyEscape);
        Settle();
        EXPECT_EQ(Played("sfx/CANCEL"), cancels + 1);
        std::vector<std::string> open;
        for (auto* mb : h.scene().FindBehaviours<tg::MessageBoxController>())
            if (mb->isOpen) open.push_back(mb->node()->name());
        EXPECT_EQ(open, f.openAfter);
        EXPECT_EQ(p->gold, 500);
        EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
    }
    // A notice whose OK is its only answer is not dismissed by Escape.
    SetUp();
    msc->OpenMessageBox("a", "a", "b", "b");
    Settle();
    h.HoldKey(&te::InputSnapshot::keyEscape);
    Settle();
    EXPECT_TRUE(msc->mbNormal->isOpen);
}

// Left and Right pan the table as Up and Down zoom it, and stop at its ends.
TEST_F(DialogTaps, ArrowKeysPanTheTableUntilItsEnd) {
    namespace te = talvenor::engine;
    te::Node* table = parts.view.tableObj;
    const float x0 = table->localPosition.x;
    h.HoldKey(&te::InputSnapshot::keyRight, 20);
    const float right = table->localPosition.x;
    EXPECT_LT(right, x0 - 0.5f);
    h.HoldKey(&te::InputSnapshot::keyLeft, 40);
    EXPECT_GT(table->localPosition.x, right + 0.5f);
    // Held long enough, the table stops with its edge on screen instead of running away.
    h.HoldKey(&te::InputSnapshot::keyRight, 60 * 30);
    const float end = table->localPosition.x;
    h.HoldKey(&te::InputSnapshot::keyRight, 60);
    EXPECT_NEAR(table->localPosition.x, end, 0.2f);
    // A dialog keeps the keys.
    ASSERT_TRUE(h.Press("cmdOthers"));
    Settle();
    const float under = table->localPosition.x;
    h.HoldKey(&te::InputSnapshot::keyLeft, 30);
    EXPECT_EQ(table->localPosition.x, under);
}

// What is drawn on top takes the tap even where the tree lists it first.
TEST(DialogTapOrder, TheTopmostDrawnElementTakesTheTap) {
    talvenor::testing::Harness h;
    namespace te = talvenor::engine;
    h.runtime.RegisterScene("s", [](te::Scene&) {});
    h.runtime.LoadScene("s");
    te::Scene& s = h.scene();
    auto make = [&](const char* name, int layer, int order) {
        te::Node* n = s.CreateNode(name, &s.canvas());
        n->shape = te::RectShape{{200, 200}};
        n->raycastTarget = true;
        n->layer = layer;
        n->order = order;
        return n;
    };
    struct Case {
        int layerA, orderA, layerB, orderB;
        const char* top;
    } cases[] = {
        {1, 0, 0, 9, "a"},  // a higher layer beats any order
        {0, 5, 0, 2, "a"},  // then the higher order
        {0, 2, 0, 2, "b"},  // then the later in the tree
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        te::Node* a = make("a", c.layerA, c.orderA);
        te::Node* b = make("b", c.layerB, c.orderB);
        const te::Vec2 centre = h.ScreenPointOf(*a);
        te::Node* top = s.RaycastCanvas(centre);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->name(), c.top);
        // A modal node under both changes nothing; over both it takes the tap, anywhere.
        te::Node* m = make("modal", 0, -1);
        m->raycastTarget = false;
        m->modal = true;
        m->shape = te::RectShape{{10, 10}};
        EXPECT_EQ(s.RaycastCanvas(centre)->name(), c.top);
        m->layer = 5;
        EXPECT_EQ(s.RaycastCanvas(centre), m);
        EXPECT_EQ(s.RaycastCanvas({5, 5}), m);
        for (te::Node* n : {a, b, m}) s.DestroyImmediate(n);
    }
}

}  // namespace mainscene
