/*
 * Assembles a world that plays itself and the panels that report on it, in one pass each time the
 * runtime loads the scene. The world's host reports battles through two callbacks, which hand the
 * text to the bottom feed and a timed dialog and ask for a sound. The speed buttons write the
 * runtime's time scale, and the dialog reads it back to decide whether to open. The clock and the
 * count of gods are not pushed by events: the top panel reads the game data at each update. The
 * behaviours share plain pointers to nodes of the same scene, so the builder has to fill them in
 * before they are used.
 */
#include "app/talvenor/SpectatorScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include "engine/Runtime.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/flow/WorldAutoPlay.h"
#include "game/flow/WorldBuilder.h"
#include "game/gods/GodData.h"
#include "game/ui/BGMController.h"
#include "game/ui/Fader.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/MessageBoxesController.h"
#include "game/ui/NodeParts.h"
#include "game/ui/PinchInOut.h"
#include "game/ui/SafeAreaBoundAdjuster.h"
#include "game/ui/SoundEffectsController.h"
#include "game/ui/TableView.h"
#include "game/ui/TouchDetector.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"

namespace talvenor::app {

namespace {

using engine::Color;
using engine::Node;

using game::palette::kPanel;
using game::palette::kPanelText;

// Fixes the style, so callers choose only the string, place, size and alignment. Every node made
// here is named "Text", which is why the clock and the count of gods are renamed after the call.
Node* Text(engine::Scene& s, Node* parent, const std::string& str, engine::Vec3 pos, float size,
           engine::TextAlign align = engine::TextAlign::Center) {
    return game::node_parts::Text(s, parent, "Text", str, pos,
                                  {size, kPanelText, align, false, {0, 0}, 2});
}

// The panels of the spectator: the title bar with the clock and the speed switch.
class SpectatorPanel : public engine::Behaviour {
  public:
    // While this is null Update does nothing. Once it is set, clock and living must be set too,
    // because Update uses both nodes without checking them.
    game::GameDataController* gdc = nullptr;
    Node* clock = nullptr;
    Node* living = nullptr;
    bool inJapanese = false;
    engine::Button* speedButtons[3] = {};
    // Runs parallel to speedButtons by index. All three values are exact as floats, so comparing
    // them with the time scale by == is reliable.
    float speeds[3] = {1, 4, 16};

    // Takes an index from 0 to 2. Every button is rewritten, not just the pressed one, so the
    // previous highlight goes out as the new one lights up.
    void SetSpeed(int i) {
        runtime().timeScale = speeds[i];
        for (int k = 0; k < 3; ++k)
            if (speedButtons[k]) speedButtons[k]->forceHighlight = k == i;
    }

    void Update(float) override {
        if (!gdc) return;
        // The cast drops the fraction, so 125.9 seconds counts as 125 and reads 2:05.
        const int secs = static_cast<int>(gdc->passedMainSceneSecs);
        if (auto* t = clock->ShapeAs<engine::TextShape>())
            t->text = inJapanese ? fmt::format("経過 {}分{:02}秒", secs / 60, secs % 60)
                                 : fmt::format("Elapsed {}:{:02}", secs / 60, secs % 60);
        if (auto* t = living->ShapeAs<engine::TextShape>()) {
            // Gods are counted one by one because a dead god can still be in the list; the list's
            // size would be too high.
            size_t n = 0;
            for (game::GodData* g : gdc->GetGodDataList())
                if (g->commandInProgress != game::COMMAND::DEAD) ++n;
            t->text =
                inJapanese ? fmt::format("存続する国神 {}", n) : fmt::format("Gods alive {}", n);
        }
        // Must follow both text changes, since the layout measures the strings as they stand now.
        LayOutClockAndLiving();
    }

    // The clock grows past 99 minutes: the count of gods follows it at a gap, and both get
    // smaller before they would run into the speed switch.
    void LayOutClockAndLiving() {
        auto* layout = runtime().Get<engine::ITextLayout>();
        auto* c = clock->ShapeAs<engine::TextShape>();
        auto* l = living->ShapeAs<engine::TextShape>();
        if (!layout || !c || !l) return;
        // Each pass starts again from 21 and steps down by one, so the text can grow back when the
        // strings get shorter. It stops at 14 even if the count still does not fit, which keeps
        // the loop finite.
        for (float size = kHeaderFontSize;; size -= 1) {
            c->fontSize = l->fontSize = size;
            const float clockW = layout->Measure(c->text, size, 0, c->bold).width;
            const float livingW = layout->Measure(l->text, size, 0, l->bold).width;
            // On a canvas 540 wide the clock starts at -250; if it measures 150, the count starts
            // at -250 + 150 + 24 = -76.
            living->localPosition.x = clock->localPosition.x + clockW + kGap;
            if (living->localPosition.x + livingW <= rightLimit || size <= 14) break;
        }
    }

    static constexpr float kHeaderFontSize = 21, kGap = 24;
    float rightLimit = 0;  // where the speed switch begins, in the panel's units
};

// The chronicle at the bottom: the latest battles, newest first, each shown for a while.
class ChronicleFeed : public engine::Behaviour {
  public:
    // Index 0 shows the newest entry. The lines must be in place before the first Add, because Add
    // keeps only as many entries as there are lines, and each needs a text shape.
    std::vector<Node*> lines;
    void Add(const std::string& text) {
        // With two lines, a third entry pushes the oldest out, so the queue never outgrows the
        // display.
        entries_.push_front(text);
        while (entries_.size() > lines.size()) entries_.pop_back();
        for (size_t i = 0; i < lines.size(); ++i) {
            auto* t = lines[i]->ShapeAs<engine::TextShape>();
            // Lines without an entry yet are blanked, and all but the newest are dimmed to 0.7.
            t->text = i < entries_.size() ? entries_[i] : "";
            lines[i]->color.a = i == 0 ? 1.0f : 0.7f;
        }
    }

  private:
    std::deque<std::string> entries_;
};

// The battle dialog of the spectator: the announcement, then the result, each shown for a
// moment of real time. It is made after the scene has started, so the dialog registry does not
// hold it and the world keeps playing underneath. At the highest speed battles come too fast to
// read, and only the chronicle tells them.
class BattleNews : public engine::Behaviour {
  public:
    bool inJapanese = false;
    // Measured against the real-time clock, so a higher game speed does not shorten it.
    float showSeconds = 1.6f;

    void Show(const std::string& titleJPN, const std::string& titleENG, const std::string& msgJPN,
              const std::string& msgENG) {
        // Speeds 1 and 4 pass, 16 returns here. A box that is already open is left alone, and
        // Update still closes it in time.
        if (runtime().timeScale > 4) return;
        // Only the first Show builds the box; later ones reuse it with new text.
        if (!box_) {
            game::MessageBoxLook look;
            look.size = {480, 260};
            box_ = game::MakeMessageBox(*scene(), &scene()->canvas(), "mbBattleNews", look);
            box_->OkButton()->onClick = [this] { box_->Close(); };
        }
        box_->Open(titleJPN, titleENG, msgJPN, msgENG);
        box_->node()->localPosition.y = 150;
        // Restarts the count on every Show, so a result that replaces an announcement gets its
        // full time.
        shownAt_ = time().realtimeSinceStartup;
    }

    void Update(float) override {
        // The closing test keeps Close from being called again on each frame while the box is
        // still on its way out.
        if (box_ && box_->isOpen && !box_->closing &&
            time().realtimeSinceStartup - shownAt_ > showSeconds)
            box_->Close();
    }

  private:
    game::MessageBoxController* box_ = nullptr;
    double shownAt_ = 0;
};

// The world comes first, because the table view, the top panel and the battle callbacks all need
// parts of it.
void BuildSpectator(engine::Scene& s, const game::GameContent& content, bool inJapanese,
                    uint64_t seed) {
    (void)seed;
    game::WorldAutoPlay* host =
        game::BuildAutoPlayWorld(s, content, game::GAME_LEVEL::NORMAL, game::GOD::NONE);
    game::WorldParts world = host->world;
    world.gdc->inJapanese = inJapanese;
    s.AddBehaviour<game::MessageBoxesController>(s.CreateNode("MessageBoxes"));
    auto* bgm = s.AddBehaviour<game::BGMController>(s.CreateNode("BGM"));
    auto* se = s.AddBehaviour<game::SoundEffectsController>(s.CreateNode("SoundEffects"));
    game::TableViewParts view = game::BuildTableView(s, world, inJapanese);

    // Top panel: the game's name, the clock, the number of gods alive and the speed switch.
    Node* top = s.CreateNode("TopPanel", &s.canvas());
    const float canvasH = s.runtime().canvasSpace().Size().y;
    const float canvasW = s.runtime().canvasSpace().Size().x;
    // Canvas coordinates start at the centre. On a canvas 960 high the centre of this panel is at
    // 480 - 58 = 422, so its 116 units reach exactly to the top edge.
    top->localPosition = {0, canvasH / 2 - 58, 0};
    top->shape = engine::RectShape{{canvasW, 116}};
    top->color = kPanel;
    top->raycastTarget = true;
    auto* panel = s.AddBehaviour<SpectatorPanel>(top);
    panel->gdc = world.gdc;
    panel->inJapanese = inJapanese;
    Text(s, top, inJapanese ? "タルヴェノル 観戦" : "Talvenor · Spectator",
         {-canvasW / 2 + 20, 26, 0}, 27, engine::TextAlign::Left);
    // Left empty here and for the count below, since the panel's Update writes both texts.
    panel->clock = Text(s, top, "", {-canvasW / 2 + 20, -24, 0}, SpectatorPanel::kHeaderFontSize,
                        engine::TextAlign::Left);
    panel->clock->SetName("Clock");
    panel->living = Text(s, top, "", {-canvasW / 2 + 170, -24, 0}, SpectatorPanel::kHeaderFontSize,
                         engine::TextAlign::Left);
    panel->living->SetName("GodsAlive");
    // The first button is centred 176 from the right edge, 29 is half its width and 12 is a
    // margin. On a canvas 540 wide that gives 270 - 217 = 53.
    panel->rightLimit = canvasW / 2 - 176 - 29 - 12;
    const char* labels[3] = {"1×", "4×", "16×"};
    for (int i = 0; i < 3; ++i) {
        Node* b = s.CreateNode(fmt::format("speed{}", i), top);
        // Centres are 64 apart and buttons 58 wide, leaving gaps of 6. On a canvas 540 wide they
        // sit at 94, 158 and 222.
        b->localPosition = {canvasW / 2 - 176 + i * 64.f, 0, 0};
        b->shape = engine::RectShape{{58, 64}};
        b->order = 1;
        auto* button = s.AddBehaviour<engine::Button>(b);
        button->normalColor = Color::FromRGBA8(150, 110, 70);
        button->highlightColor = Color::FromRGBA8(196, 72, 52);
        Text(s, b, labels[i], {0, 0, 0}, 24);
        panel->speedButtons[i] = button;
        // The index is captured by value, so each button keeps its own speed after the loop ends.
        button->onClick = [panel, i] { panel->SetSpeed(i); };
    }
    // The time scale may have been set before the scene loads, so the highlight follows it instead
    // of assuming 1. At a scale of 4 the second button lights up.
    for (int i = 0; i < 3; ++i)
        panel->speedButtons[i]->forceHighlight = panel->speeds[i] == s.runtime().timeScale;

    // The chronicle of battles along the bottom.
    Node* bottom = s.CreateNode("BottomPanel", &s.canvas());
    bottom->localPosition = {0, -canvasH / 2 + 60, 0};
    bottom->shape = engine::RectShape{{canvasW, 120}};
    bottom->color = kPanel;
    bottom->raycastTarget = true;
    auto* feed = s.AddBehaviour<ChronicleFeed>(bottom);
    // Both panels keep clear of notches and system bars.
    for (auto [panelNode, side] : {std::pair{top, game::BOUNDARY_TYPE::TOP},
                                   std::pair{bottom, game::BOUNDARY_TYPE::BOTTOM}}) {
        auto* adjuster = s.AddBehaviour<game::SafeAreaBoundAdjuster>(s.CreateNode("SafeArea"));
        adjuster->boudaryType = side;
        adjuster->panel = panelNode;
    }
    // Two entries, each with room for two lines.
    for (int i = 0; i < 2; ++i) {
        Node* line = Text(s, bottom, "", {0, 28.f - 56.f * i, 0}, i == 0 ? 20.f : 18.f,
                          engine::TextAlign::Left);
        line->ShapeAs<engine::TextShape>()->box = {canvasW - 40, 0};
        feed->lines.push_back(line);
    }
    // Comes after the lines are added, or the entry would be dropped at once. The second battle
    // entry pushes it off the display.
    feed->Add(inJapanese ? "歴史が動き出す…" : "History begins to move…");
    auto* news = s.AddBehaviour<BattleNews>(s.CreateNode("BattleNews"));
    news->inJapanese = inJapanese;
    host->onBattleAnnounced = [feed, se, news,
                               inJapanese](const game::BattleStartedMsgBoxController& a) {
        std::string msg = inJapanese ? a.msgJPN : a.msgENG;
        // Only the feed's copy is flattened, to save its two lines of room; the dialog below gets
        // the original line breaks.
        std::replace(msg.begin(), msg.end(), '\n', ' ');
        feed->Add(msg);
        news->Show("侵攻", "INVASION", a.msgJPN, a.msgENG);
        // Asked for at every speed, even when Show has returned without opening the dialog.
        se->PlayInvadingSound();
    };
    host->onBattleResult = [feed, news, se](const game::BattleController& bc, bool invaderWon) {
        // Without both gods there is no sentence to form, so the feed, the dialog and the sound
        // are all skipped.
        if (!bc.invadingGD || !bc.invadedGD) return;
        const game::GodData* winner = invaderWon ? bc.invadingGD : bc.invadedGD;
        const game::GodData* loser = invaderWon ? bc.invadedGD : bc.invadingGD;
        // Both languages are built because the dialog takes both, while the feed takes just one.
        const std::string ja =
            fmt::format("{}が{}に勝利", winner->nameJapanese, loser->nameJapanese);
        const std::string en =
            fmt::format("{} defeats {}", winner->nameEnglish, loser->nameEnglish);
        feed->Add(news->inJapanese ? ja : en);
        news->Show("戦闘結果", "BATTLE RESULT", ja, en);
        se->PlayNotificationSound();
    };

    // The notice a tap on a territory opens.
    game::MessageBoxController* notice = game::MakeMessageBox(s, &s.canvas(), "mbNormal");
    notice->OkButton()->onClick = [notice] { notice->Close(); };
    view.touch->openGodDataBox = [notice, world](game::GodData* god) {
        // A call without a god opens nothing.
        if (!god) return;
        const std::string amountJ = fmt::format("領土 {}", god->GetRegionAmount());
        const std::string amountE = fmt::format("Territory {}", god->GetRegionAmount());
        // The name and the command text fill both language slots unchanged; only the territory
        // line is worded twice.
        notice->Open(god->GetNameText(), god->GetNameText(),
                     amountJ + "\n" + god->GetCommandInProgressText(),
                     amountE + "\n" + god->GetCommandInProgressText());
    };

    Node* faderNode = s.CreateNode("Fader", &s.canvas());
    // Large enough to cover the canvas around its centre, and fully transparent at first so that
    // the world shows through.
    faderNode->shape = engine::RectShape{{4000, 4000}};
    faderNode->color = {0, 0, 0, 0};
    faderNode->layer = 50;
    s.AddBehaviour<game::Fader>(faderNode);
    bgm->PlayBGM(game::BGM::WEST_EUROPE);
    // A spectator wants the whole world in view: start fully zoomed out.
    view.pinch->SetMinV();
    // vMin is read only after SetMinV has run. The pinch value and the table's scale get the same
    // number, so the first pinch starts from what is on screen.
    view.pinch->v = view.pinch->vMin;
    view.tableObj->localScale = {view.pinch->vMin, view.pinch->vMin};
}

}  // namespace

void SpectatorScene::Register(engine::Runtime& runtime, const game::GameContent& content,
                              bool inJapanese, uint64_t seed) {
    // The builder runs at each load of the scene, not here. It holds content by reference, so the
    // caller must keep that object alive as long as the scene can be loaded; the language and seed
    // are copied.
    runtime.RegisterScene(kSceneName, [&content, inJapanese, seed](engine::Scene& s) {
        BuildSpectator(s, content, inJapanese, seed);
    });
}

}  // namespace talvenor::app
