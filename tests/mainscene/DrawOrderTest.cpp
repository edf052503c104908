#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/mainscene/GodDeadMsgBoxController.h"
#include "game/mainscene/NewGodAppearanceMsgBoxController.h"
#include "game/ui/LabelInk.h"
#include "game/ui/TableBoundaries.h"
#include "game/ui/TerritoryLabels.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/OccupiedRegionController.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

using talvenor::engine::Node;

namespace {

// The lowest and highest draw order of the nodes under `n` that draw something.
std::pair<int, int> OrderSpan(const Node& n) {
    std::pair<int, int> span{INT_MAX, INT_MIN};
    auto walk = [&](auto& self, const Node& x) -> void {
        if (!std::holds_alternative<std::monostate>(x.shape)) {
            span.first = std::min(span.first, x.order);
            span.second = std::max(span.second, x.order);
        }
        for (const auto& c : x.children()) self(self, *c);
    };
    walk(walk, n);
    return span;
}

void ExpectDrawnWhollyAbove(const Node& upper, const Node& lower) {
    ASSERT_EQ(upper.layer, lower.layer);
    EXPECT_GT(OrderSpan(upper).first, OrderSpan(lower).second)
        << upper.name() << " interleaves with " << lower.name();
}

}  // namespace

// The renderer sorts a layer by order alone: a screen opened from a menu must not let the
// menu's buttons show through its paper.
TEST_F(MainSceneFixture, ScreensOpenedFromAMenuDrawWhollyOverIt) {
    const char* menus[][2] = {
        {"godDataBox", "othersBox"}, {"godsList", "othersBox"}, {"godDataBox", "godsList"},
        {"swordList", "godDataBox"}, {"enhMenu", "othersBox"},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m[0]);
        // The screens are found by their dialog's root, the node that carries the controller.
        Node* upper = nullptr;
        Node* lower = nullptr;
        for (const auto& c : h.scene().canvas().children()) {
            if (c->name() == m[0] && c->GetBehaviour<tg::MessageBoxController>()) upper = c.get();
            if (c->name() == m[1] && c->GetBehaviour<tg::MessageBoxController>()) lower = c.get();
        }
        ASSERT_TRUE(upper && lower);
        ExpectDrawnWhollyAbove(*upper, *lower);
    }
}

// Rows are made when the list opens; they must draw over their own dialog's paper, not under.
TEST_F(MainSceneFixture, ListRowsDrawInTheirDialog) {
    ASSERT_TRUE(h.Press("cmdOthers")) << h.lastError();
    Settle();
    ASSERT_TRUE(h.Press("othersGodsList")) << h.lastError();
    Settle();
    Node* content = h.Find("godsListContent");
    Node* viewport = h.Find("godsListViewport");
    ASSERT_TRUE(content && viewport);
    int rows = 0;
    for (const auto& row : content->children()) {
        if (row->IsDestroyed() || !row->activeSelf()) continue;
        ++rows;
        EXPECT_EQ(row->layer, viewport->layer) << row->name();
        EXPECT_GT(OrderSpan(*row).first, viewport->order) << row->name();
        // The menu the list was opened from stays under every row.
        for (const auto& c : h.scene().canvas().children())
            if (c->name() == "othersBox") {
                EXPECT_GT(OrderSpan(*row).first, OrderSpan(*c).second) << row->name();
            }
    }
    EXPECT_GT(rows, 3);
}

// The button picture is light paper and, disabled, dark: the label's ink follows, and a blink
// on the label keeps its own alpha.
TEST_F(MainSceneFixture, AmountLabelsAreDarkOnLightButtonsAndLightOnDisabledOnes) {
    p->gold = 150;
    p->economy = 1;
    ASSERT_TRUE(h.Press("cmdDevelop")) << h.lastError();
    Settle();
    const struct {
        const char* button;
        bool enabled;
    } cases[] = {{"chooseBoxDevelopS", true}, {"chooseBoxDevelopL", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Node* b = h.Find(c.button);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetBehaviour<talvenor::engine::Button>()->interactable, c.enabled);
        const Node* label = b->FindChild("Label");
        ASSERT_NE(label, nullptr);
        const float luminance = label->color.r + label->color.g + label->color.b;
        if (c.enabled)
            EXPECT_LT(luminance, 1.0f);
        else
            EXPECT_GT(luminance, 2.4f);
    }
}

// The god notices make their portrait when they open; it must draw over the notice's paper.
TEST_F(MainSceneFixture, TheGodNoticesShowTheirPortraitOverThePaper) {
    tg::GodData* yamatai = gdc->GetGodData(tg::GOD::YAMATAI);
    ASSERT_NE(yamatai, nullptr);
    parts.battle.nonPlayerBC->invadedGD = yamatai;
    struct Case {
        const char* dialog;
        const char* face;
        std::function<void()> open;
    } cases[] = {
        {"mbGodDead", "DeadGodFace", [&] { parts.godDead->Open(parts.battle.nonPlayerBC); }},
        {"mbNewGod", nullptr, [&] { parts.newGod->Open(yamatai); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        c.open();
        Settle();
        Node* paper = nullptr;
        for (const auto& d : h.scene().canvas().children())
            if (d->name() == c.dialog) paper = d->FindDescendant("Paper");
        ASSERT_NE(paper, nullptr);
        Node* holder = paper->parent()->FindChild("FaceHolder");
        ASSERT_TRUE(holder && !holder->children().empty());
        const Node& face = *holder->children().back();
        EXPECT_TRUE(face.ActiveInHierarchy());
        EXPECT_EQ(face.layer, paper->layer);
        EXPECT_GT(face.order, paper->order) << "the portrait is drawn under the paper";
        EXPECT_NE(face.ShapeAs<talvenor::engine::ImageShape>()->image.find("YAMATAI"),
                  std::string::npos);
        for (auto* mb : h.scene().FindBehaviours<tg::MessageBoxController>())
            if (mb->isOpen) mb->InstantClose();
        h.Frames(2);
    }
}

// The large region names keep inside their band above the table: a long name takes two smaller
// lines rather than two lines that hang over the first year and the table's top.
TEST_F(MainSceneFixture, RegionNamesFitTheirBandsAtEveryZoom) {
    Node* table = parts.view.tableObj;
    ASSERT_NE(table, nullptr);
    for (float zoom : {1.0f, 0.6f, 1.4f}) {
        SCOPED_TRACE(zoom);
        table->localScale = {zoom, zoom};
        h.Frames(2);
        int shown = 0;
        for (const auto& n : h.scene().root().children()) {
            if (n->name() != "RegionNameL" || !n->ActiveInHierarchy()) continue;
            ++shown;
            const auto* t = n->ShapeAs<talvenor::engine::TextShape>();
            const float height =
                h.textLayout.Measure(t->text, t->fontSize, t->box.x, t->bold).height;
            const Node* band = nullptr;
            // A name stands over the part of its band on screen, so anywhere along the band.
            for (const auto& b : h.scene().Find("RegionNamesL")->children())
                if (std::fabs(b->WorldPosition().x - n->WorldPosition().x) <
                    b->WorldBounds().size.x / 2)
                    band = b.get();
            ASSERT_NE(band, nullptr) << t->text;
            EXPECT_LE(height, band->ShapeSize().y + 1e-4f) << t->text << " at " << t->fontSize;
        }
        EXPECT_GT(shown, 3);
    }
}

// A god's name sits on the part of its territory the player sees: wherever the table is moved,
// no name runs under the region names' row on top or the year column on the left.
TEST_F(MainSceneFixture, TerritoryNamesKeepClearOfTheRegionRowAndTheYears) {
    Node* table = parts.view.tableObj;
    tg::TerritoryLabels* labels = parts.view.labels;
    ASSERT_TRUE(table && labels && parts.view.boundaries);
    const float top = parts.view.boundaries->topBoundary->WorldPosition().y;
    const float left = parts.view.boundaries->leftBoundary->WorldPosition().x;
    const talvenor::engine::Vec3 home = table->localPosition;
    int checked = 0;
    for (float zoom : {1.0f, 1.6f})
        for (float dx : {0.0f, -0.7f, -2.3f})
            for (float dy : {0.0f, 0.8f, 2.9f}) {
                SCOPED_TRACE(fmt::format("zoom {} moved {}, {}", zoom, dx, dy));
                table->localScale = {zoom, zoom};
                table->localPosition = {home.x + dx, home.y + dy, home.z};
                labels->Refresh();
                for (const auto& n : labels->node()->children()) {
                    const auto* t = n->ShapeAs<talvenor::engine::TextShape>();
                    ASSERT_NE(t, nullptr);
                    const auto m = h.textLayout.Measure(t->text, t->fontSize, t->box.x, t->bold);
                    const talvenor::engine::Vec3 at = n->WorldPosition();
                    EXPECT_LE(at.y + m.height / 2, top + 1e-4f) << t->text << " under the row";
                    EXPECT_GE(at.x - m.width / 2, left - 1e-4f) << t->text << " under the years";
                    ++checked;
                }
            }
    EXPECT_GT(checked, 10);
}

// A name as read, whatever its lines and case.
std::string Letters(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\n' && c != ' ') out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return out;
}

// Every name on the table reads at the WCAG AA contrast for text (4.5:1): a god's name on its
// own colour, whether light or dark, and a column's name on any colour of its column, through
// its halo.
TEST_F(MainSceneFixture, TableNamesReadOnEveryTerritoryColour) {
    namespace ink = tg::label_ink;
    Node* table = parts.view.tableObj;
    tg::TerritoryLabels* labels = parts.view.labels;
    ASSERT_TRUE(table && labels && gdc->ctc);
    const talvenor::engine::Vec3 home = table->localPosition;
    std::set<std::string> gods;
    for (float zoom : {1.0f, 2.5f})
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 10; ++j) {
                table->localScale = {zoom, zoom};
                table->localPosition = {home.x - i * zoom, home.y + j * zoom, home.z};
                labels->Refresh();
                for (const Node* n : labels->Labels()) {
                    const talvenor::engine::Vec3 at = n->WorldPosition();
                    const auto* t = n->ShapeAs<talvenor::engine::TextShape>();
                    const std::string read = Letters(t->text);
                    for (tg::OccupiedRegionController* orc : gdc->ctc->GetAllNormalORCList()) {
                        // Rectangles of one column touch; the name says whose it is, in any
                        // of its forms (a word or a letter a line, the short name).
                        if (!orc->godData || !orc->node()->WorldBounds().Contains({at.x, at.y}) ||
                            (read != Letters(orc->godData->GetNameText()) &&
                             read != Letters(orc->godData->GetShortNameText())))
                            continue;
                        const auto back = orc->godData->color;
                        const auto opaque = talvenor::engine::Color{back.r, back.g, back.b, 1};
                        EXPECT_GE(ink::ContrastRatio(ink::Over(n->color, opaque), opaque), 4.5)
                            << tg::ToName(orc->godData->god) << " label " << t->text;
                        gods.insert(tg::ToName(orc->godData->god));
                    }
                }
            }
    // Dark and light colours both among them.
    EXPECT_TRUE(gods.contains("QIN") || gods.contains("BYZANTINE") || gods.contains("KUSHAN"));
    EXPECT_GT(gods.size(), 8u) << fmt::format("{}", fmt::join(gods, " "));

    int names = 0;
    for (const auto& n : parts.view.tableParts->children()) {
        if (n->name() != "RegionNameM") continue;
        ++names;
        const auto* t = n->ShapeAs<talvenor::engine::TextShape>();
        ASSERT_NE(t, nullptr);
        ASSERT_GT(t->outline, 0) << t->text;
        if (n->color.a == 0) continue;  // too small to be drawn at this zoom
        for (const tg::GodData* gd : gdc->GetGodDataList()) {
            const auto opaque = talvenor::engine::Color{gd->color.r, gd->color.g, gd->color.b, 1};
            const auto halo = ink::Over(t->outlineColor, opaque);
            EXPECT_GE(ink::ContrastRatio(ink::Over(n->color, halo), halo), 4.5)
                << t->text << " on " << tg::ToName(gd->god);
        }
    }
    EXPECT_EQ(names, 33);
}

// On either page of the command bar, the page arrow shown never covers a command's icon.
TEST_F(MainSceneFixture, PageArrowsLeaveTheCommandIconsUncovered) {
    auto overlaps = [](const talvenor::engine::Rect& a, const talvenor::engine::Rect& b) {
        return std::fabs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
               std::fabs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
    };
    const char* cmds[] = {"cmdDevelop", "cmdHeart", "cmdSearch",  "cmdColonize",
                          "cmdBattle",  "cmdRest",  "cmdEnhance", "cmdOthers"};
    for (const char* page : {"first", "second"}) {
        SCOPED_TRACE(page);
        int arrows = 0;
        for (const char* arrow : {"cmdArrowLeft", "cmdArrowRight"}) {
            Node* a = h.Find(arrow);
            if (!a || !a->ActiveInHierarchy()) continue;
            ++arrows;
            for (const char* c : cmds) {
                Node* icon = h.Find(c);
                ASSERT_NE(icon, nullptr);
                // The next page's icon that peeks in at the edge is the arrow's to cover.
                const talvenor::engine::Rect r = icon->WorldBounds();
                if (std::fabs(r.center.x) + r.size.x / 2 > 270) continue;
                EXPECT_FALSE(overlaps(a->WorldBounds(), icon->WorldBounds()))
                    << arrow << " covers " << c;
            }
        }
        EXPECT_GE(arrows, 1);
        if (std::string(page) == "first") {
            ASSERT_TRUE(h.Press("cmdArrowRight")) << h.lastError();
        }
        h.Seconds(0.6);
    }
}

}  // namespace mainscene
