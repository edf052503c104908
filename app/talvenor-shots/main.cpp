// Plays scripted tours of the real game (the playable main scene with the SDL renderer) through
// named taps, as a player would, and writes a PNG at each stop; optionally times every frame of
// a player battle (logic and drawing together) and reports the resident memory. Run headless:
//   xvfb-run -a -s "-screen 0 1200x2000x24" talvenor-shots --lang en --size 1080x1920 --out DIR
// or with SDL_VIDEODRIVER=offscreen for screenshots alone.
#include <SDL.h>
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/talvenor/SpectatorScene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/services/ServicePages.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressTarget.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/gods/GodData.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodDeadMsgBoxController.h"
#include "game/mainscene/MainSceneController.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/Fader.h"
#include "game/ui/ForceMove.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "platform/sdl/SdlApp.h"
#include "platform/store/SqliteDeviceStore.h"

namespace fs = std::filesystem;
namespace platform = talvenor::platform;
namespace engine = talvenor::engine;
namespace tg = talvenor::game;
using engine::InputSnapshot;
using engine::Vec2;

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Options {
    std::string lang = "en";
    std::string size = "540x960";
    fs::path out = ".";
    std::string tour = "all";
    std::string god = "ROMAN_REP";
    uint64_t seed = 1;
    bool frameStats = false;
    fs::path frameLog;
    int statTurns = 8;
};

// Resident memory now and at its peak, in MB, from the kernel's account of this process.
std::pair<double, double> ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double now = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024.0;
    }
    return {now, peak};
}

// The runtime behind a real window, stepped one frame at a time with scripted input.
class Tour {
  public:
    Tour(platform::SdlApp& app, engine::Runtime& runtime, const Options& o)
        : app_(app), rt_(runtime), o_(o) {}

    engine::Runtime& runtime() { return rt_; }
    int failures = 0;
    bool recording = false;
    std::vector<double> frameMs;
    // The frames of battle mode itself, the screen neither fading out nor in.
    std::vector<double> fightMs, fightLogicMs, fightRenderMs, fightPresentMs;
    std::vector<int> fightRects;
    // Of the same frames: how much of the screen was drawn again, and how often all of it.
    std::vector<double> redrawnFraction;
    int fullRedraws = 0, veilReused = 0;
    // Every frame's time, by what the tour is doing (a screenshot frame is never counted).
    std::string phase;
    std::vector<std::pair<std::string, std::vector<double>>> phases;

    tg::GameDataController* gdc() const {
        return rt_.activeScene() ? rt_.activeScene()->FindBehaviour<tg::GameDataController>()
                                 : nullptr;
    }
    tg::GodData* player() const { return gdc() ? gdc()->playerGodData : nullptr; }
    engine::Node* Find(const std::string& name) const {
        return rt_.activeScene() ? rt_.activeScene()->Find(name) : nullptr;
    }
    bool Pressable(const std::string& name) const {
        return engine::FindPressTarget(rt_, name).ok();
    }
    bool Shown(const std::string& name) const {
        engine::Node* n = Find(name);
        return n && n->ActiveInHierarchy();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step(Idle());
    }
    void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += kStep) Step(Idle());
    }

    // A finger down on one frame, held briefly, lifted: what Harness::TapScreen does.
    void TapScreen(Vec2 at) {
        InputSnapshot down;
        down.pointerPosition = at;
        down.pointerPressed = down.pointerHeld = true;
        down.touches.push_back({0, engine::TouchPhase::Began, at});
        Step(down);
        for (int i = 0; i < 2; ++i) {
            InputSnapshot held;
            held.pointerPosition = at;
            held.pointerHeld = true;
            held.touches.push_back({0, engine::TouchPhase::Stationary, at});
            Step(held);
        }
        InputSnapshot up;
        up.pointerPosition = at;
        up.pointerReleased = true;
        up.touches.push_back({0, engine::TouchPhase::Ended, at});
        Step(up);
        pointer_ = at;
    }
    void TapWorld(Vec2 world) { TapScreen(rt_.camera().WorldToScreen(world)); }
    // Commits text as a keyboard does, or shows an input method's composition.
    void Type(const std::string& text) {
        InputSnapshot in = Idle();
        in.textTyped = text;
        in.compositionChanged = true;
        Step(in);
    }
    void Compose(const std::string& text) {
        InputSnapshot in = Idle();
        in.compositionChanged = true;
        in.textComposition = text;
        Step(in);
    }

    // Taps the named element and lets the game answer; a tap that cannot be made is reported
    // and counted, and the tour goes on.
    bool Press(const std::string& name, double settle = 0.8) {
        const engine::PressTarget t = engine::FindPressTarget(rt_, name);
        if (!t.ok()) {
            std::fprintf(stderr, "talvenor-shots: cannot press %s: %s\n", name.c_str(),
                         t.error.c_str());
            ++failures;
            return false;
        }
        TapScreen(t.screen);
        Seconds(settle);
        return true;
    }
    bool PressIfPossible(const std::string& name, double settle = 0.8) {
        return Pressable(name) && Press(name, settle);
    }

    // Draws one more frame and writes it as NAME_LANG.png.
    void Shot(const std::string& name) {
        const fs::path file = o_.out / fmt::format("{}_{}.png", name, o_.lang);
        shotPending_ = file;
        Step(Idle());
        std::printf("%s\n", file.c_str());
    }

  private:
    InputSnapshot Idle() const {
        InputSnapshot in;
        in.pointerPosition = pointer_;
        return in;
    }

    void Step(const InputSnapshot& in) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        simulated_ += kStep;
        rt_.SetInput(in);
        rt_.Frame(kStep, simulated_);
        const Uint64 logicEnd = SDL_GetPerformanceCounter();
        app_.renderer()->Render(rt_);
        const Uint64 renderEnd = SDL_GetPerformanceCounter();
        const bool shot = !shotPending_.empty();
        if (shot) {
            std::string err;
            if (!platform::SdlApp::SavePng(app_.window().renderer(), shotPending_, &err)) {
                std::fprintf(stderr, "talvenor-shots: %s\n", err.c_str());
                ++failures;
            }
            shotPending_.clear();
        }
        const Uint64 presentStart = SDL_GetPerformanceCounter();
        app_.renderer()->Present();
        lastPresentMs_ = double(SDL_GetPerformanceCounter() - presentStart) * 1000.0 /
                         double(SDL_GetPerformanceFrequency());
        const double ms = double(SDL_GetPerformanceCounter() - start) * 1000.0 /
                          double(SDL_GetPerformanceFrequency());
        if (!phase.empty() && !shot) {
            auto at = std::find_if(phases.begin(), phases.end(),
                                   [&](const auto& p) { return p.first == phase; });
            if (at == phases.end()) at = phases.insert(phases.end(), {phase, {}});
            at->second.push_back(ms);
        }
        if (recording && !shot) {
            frameMs.push_back(ms);
            const tg::GameDataController* g = gdc();
            const auto* fader = g ? dynamic_cast<const tg::Fader*>(g->fader) : nullptr;
            if (g && g->currentGameMode == tg::GAME_MODE::BATTLE && fader && fader->IsFadedIn()) {
                fightMs.push_back(ms);
                const double f = 1000.0 / double(SDL_GetPerformanceFrequency());
                fightLogicMs.push_back(double(logicEnd - start) * f);
                fightRenderMs.push_back(double(renderEnd - logicEnd) * f);
                fightPresentMs.push_back(lastPresentMs_);
                fightRects.push_back(app_.renderer()->stats().redrawRects);
            }
            const platform::RenderStats& rs = app_.renderer()->stats();
            redrawnFraction.push_back(rs.redrawnFraction);
            if (rs.fullRedraw) ++fullRedraws;
            if (rs.veilReused) ++veilReused;
            if (frameLog_ == nullptr && !o_.frameLog.empty())
                frameLog_.reset(std::fopen(o_.frameLog.c_str(), "w"));
            if (frameLog_ != nullptr) {
                const double f = 1000.0 / double(SDL_GetPerformanceFrequency());
                const auto* fd = g ? dynamic_cast<const tg::Fader*>(g->fader) : nullptr;
                std::fprintf(frameLog_.get(),
                             "%zu\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%.3f\t%d\t%.2f\n",
                             frameMs.size(), phase.c_str(), ms, double(logicEnd - start) * f,
                             double(renderEnd - logicEnd) * f, lastPresentMs_,
                             rs.fullRedraw ? 1 : 0, rs.veilReused ? 1 : 0, rs.redrawnFraction,
                             g ? int(g->currentGameMode) : -1, fd ? fd->alpha() : -1.0f);
            }
        }
    }

    platform::SdlApp& app_;
    engine::Runtime& rt_;
    const Options& o_;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> frameLog_;
    Vec2 pointer_{0, 0};
    double simulated_ = 0;
    fs::path shotPending_;
    double lastPresentMs_ = 0;
};

// Closes whatever dialog or mode the last stop left open, the way a player backs out.
void BackOut(Tour& t) {
    const char* closers[] = {"swordListClose",
                             "enhWpnCancel",
                             "enhParamCancel",
                             "enhMenuCancel",
                             "godsListOK",
                             "godBoxOK",
                             "mbChangeBGMOK",
                             "othersCreditOK",
                             "mbDeleteDataCancel",
                             "othersBoxOK",
                             "chooseBoxDevelopCancel",
                             "chooseBoxColonizeCancel",
                             "mbColonizeCancel",
                             "mbNormalOK",
                             "backButton"};
    for (int round = 0; round < 6; ++round) {
        bool any = false;
        for (const char* c : closers)
            if (t.PressIfPossible(c)) any = true;
        if (!any) return;
    }
}

// Hands the player a few of the catalogue's unowned swords, one with an attacking special
// attack first, so the sword screens and the battle have something to show.
std::vector<tg::ItemData*> GiveSwords(Tour& t, int count) {
    std::vector<tg::ItemData*> given;
    tg::GameDataController* gdc = t.gdc();
    tg::GodData* p = t.player();
    if (!gdc || !gdc->itemList || !p) return given;
    auto take = [&](bool special) {
        for (const auto& item : gdc->itemList->itemDataList) {
            if (item->itemType != tg::ITEM_TYPE::WEAPON || item->ownerGod != tg::GOD::NONE)
                continue;
            const bool attacking = item->specialAttack != tg::SPECIAL_ATTACK::NONE &&
                                   item->specialAttack != tg::SPECIAL_ATTACK::COUNTER;
            if (special != attacking) continue;
            item->ownerGod = p->god;
            given.push_back(item.get());
            return;
        }
    };
    take(true);
    while (static_cast<int>(given.size()) < count) {
        const size_t before = given.size();
        take(false);
        if (given.size() == before) break;
    }
    return given;
}

void MainTour(Tour& t) {
    tg::GodData* p = t.player();
    if (!p) return;
    p->gold = std::max(p->gold, 900);
    p->heart = std::max(p->heart, 200);
    p->enhancementStoneAmount = std::max(p->enhancementStoneAmount, 3);
    const std::vector<tg::ItemData*> swords = GiveSwords(t, 3);
    t.Seconds(0.5);
    t.Shot("main");
    t.phase = "dialogs opening and closing";

    t.Press("cmdDevelop");
    t.Press("chooseBoxDevelopM", 0.4);
    t.Shot("develop");
    BackOut(t);

    t.Press("cmdColonize");
    t.Shot("colonize_box");
    t.Press("chooseBoxColonizeM", 0.4);
    t.Press("chooseBoxColonizeOK", 1.5);
    t.Shot("colonize_strips");
    // Tap a strip in the middle of the view: the years it offers are laid on the table.
    tg::OccupiedRegionController* best = nullptr;
    float bestD = 1e9f;
    const engine::Camera& camera = t.runtime().camera();
    const Vec2 mid = {camera.ScreenWidth() / 2, camera.ScreenHeight() / 2};
    for (tg::OccupiedRegionController* orc :
         t.runtime().activeScene()->FindBehaviours<tg::OccupiedRegionController>()) {
        if (!orc->IsChooseObject() || !orc->node()->ActiveInHierarchy()) continue;
        const auto box = orc->node()->WorldCollider();
        if (!box) continue;
        const Vec2 s = camera.WorldToScreen(box->center);
        const float d = std::abs(s.x - mid.x) + std::abs(s.y - mid.y);
        if (d < bestD) {
            bestD = d;
            best = orc;
        }
    }
    if (best) {
        t.TapWorld(best->node()->WorldCollider()->center);
        // The button's label blinks; this is a moment it is lit.
        t.Seconds(0.5);
        t.Shot("colonize_choice");
        if (t.PressIfPossible("fixRegionButton")) t.Shot("colonize_confirm");
    } else {
        std::fprintf(stderr, "talvenor-shots: no colonizable strip on the table\n");
        ++t.failures;
    }
    BackOut(t);

    t.Press("cmdOthers");
    t.Shot("others");
    t.Press("othersMusic");
    t.Shot("others_music");
    t.PressIfPossible("mbChangeBGMOK");
    t.Press("othersCredits");
    t.Shot("others_credits");
    t.PressIfPossible("othersCreditOK");
    t.Press("othersDelete");
    t.Shot("others_delete");
    t.PressIfPossible("mbDeleteDataCancel");
    t.Press("othersMyGod");
    t.Shot("godbox");
    if (t.Press("godBoxSwords")) t.Shot("swords");
    BackOut(t);

    t.Press("cmdOthers");
    t.Press("othersGodsList");
    t.Shot("godslist");
    BackOut(t);

    t.Press("cmdEnhance");
    t.Shot("enhance_menu");
    t.Press("enhMenuParameters");
    t.Shot("enhance");
    BackOut(t);
    t.Press("cmdEnhance");
    if (t.Press("enhMenuSword") && !swords.empty()) {
        t.Shot("enhance_swordlist");
        if (t.Press("swordRow_" + swords.front()->name)) t.Shot("enhance_sword");
    }
    BackOut(t);
    t.phase.clear();
}

// From the table, the way a player launches a battle: the battle command, a blinking
// neighbour's information box, the kind of battle, the launch button.
bool LaunchPlayerBattle(Tour& t) {
    tg::GameDataController* gdc = t.gdc();
    tg::GodData* p = t.player();
    if (!gdc || !p) return false;
    p->gold = std::max(p->gold, p->heart + 100);
    t.recording = t.frameMs.empty();
    t.phase = "battle";
    if (!t.Press("cmdBattle", 1.0)) return false;
    tg::GodData* enemy = nullptr;
    for (tg::GodData* gd : gdc->GetGodDataList())
        if (gd->battleBlinking) {
            enemy = gd;
            break;
        }
    if (!enemy) {
        std::fprintf(stderr, "talvenor-shots: nobody to fight\n");
        ++t.failures;
        return false;
    }
    // A tap on the enemy's own territory opens its box; the controller knows where that is.
    auto* msc = t.runtime().activeScene()->FindBehaviour<tg::MainSceneController>();
    if (msc && msc->openGodDataBox) msc->openGodDataBox(enemy);
    t.Seconds(1.0);
    t.Shot("battle_godbox");
    if (!t.Press("godBoxBattle", 1.0)) return false;
    t.Shot("battle_type");
    const bool territorial = p->CanTerritorialBattleWith(enemy->god);
    // The table moves to lay out the field.
    t.phase = "choosing a battle field";
    if (!t.Press(territorial ? "battleTypeTerritorial" : "battleTypeChronical", 1.2)) return false;
    t.phase = "battle";
    t.Shot("battle_field");
    return t.Press("initiateBattleButton", 0.4);
}

// Waits until the player may choose a command; meanwhile shoots the moments worth seeing.
bool WaitForPlayerTurn(Tour& t, tg::BattleController* bc, std::vector<std::string>& shot,
                       tg::ItemData* equip, double maxSeconds = 120) {
    const double end = t.runtime().time().time + maxSeconds;
    while (t.runtime().time().time < end) {
        if (t.Pressable("battleStartedOK")) {
            t.Shot("battle_announce");
            t.Press("battleStartedOK", 1.0);
        }
        if (t.Pressable("swordListEquip")) {
            if (std::find(shot.begin(), shot.end(), "swordlist") == shot.end()) {
                t.Seconds(0.5);  // the list grows open before its picture is taken
                t.Shot("battle_swordlist");
                shot.push_back("swordlist");
            }
            if (equip) t.PressIfPossible("swordToggle_" + equip->name, 0.2);
            t.Press("swordListEquip", 1.0);
        }
        t.PressIfPossible("noSwordOK", 1.0);
        if (bc->endingBattle || !bc->battling) return false;
        const std::string log =
            bc->bottomMsgWindowCtr ? bc->bottomMsgWindowCtr->shownText : std::string();
        const bool special = log.find("¥") != std::string::npos ||
                             log.find("special attack") != std::string::npos ||
                             log.find("必殺技") != std::string::npos;
        if (special && std::find(shot.begin(), shot.end(), "special") == shot.end()) {
            t.Seconds(0.6);
            t.Shot("battle_special");
            shot.push_back("special");
        }
        if (t.Pressable("battleAttack") && !bc->DialogOpen() && !bc->MsgOutputInProgress())
            return true;
        t.Seconds(0.1);
    }
    return false;
}

void FinishBattle(Tour& t, tg::BattleController* bc) {
    for (int i = 0; i < 2400 && !t.Pressable("battleResultOK"); ++i) t.Seconds(0.05);
    t.Seconds(0.5);
    t.Shot("battle_result");
    t.recording = false;
    t.phase = "fade back to the main scene";
    t.Press("battleResultOK", 2.0);
    t.phase.clear();
    if (t.PressIfPossible("battleSeizureOK", 1.0)) t.Shot("battle_after");
    (void)bc;
}

void BattleTour(Tour& t) {
    tg::GodData* p = t.player();
    tg::GameDataController* gdc = t.gdc();
    if (!p || !gdc) return;
    const std::vector<tg::ItemData*> swords = GiveSwords(t, 2);
    tg::ItemData* special = swords.empty() ? nullptr : swords.front();
    // A sharp mind fires the sword's special attack often enough to be seen in a few turns.
    p->intellect += 60;
    auto* bc = dynamic_cast<tg::BattleController*>(gdc->playerBC);
    if (!bc || !LaunchPlayerBattle(t)) return;
    // The screen fades to the battle.
    t.Seconds(2.0);
    t.Shot("battle_start");
    std::vector<std::string> shot;
    int turns = 0;
    while (WaitForPlayerTurn(t, bc, shot, special)) {
        if (turns == 0) t.Shot("battle_turn");
        if (turns == 2) t.Shot("battle_turn2");
        t.Press("battleAttack", 0.05);
        if (turns == 0) {
            t.Seconds(0.5);
            t.Shot("battle_attack");
        }
        if (++turns > 60) break;
    }
    FinishBattle(t, bc);
}

// An automatic neighbour invades the player; the player retreats part of its share.
void RetreatTour(Tour& t) {
    tg::GodData* p = t.player();
    tg::GameDataController* gdc = t.gdc();
    if (!p || !gdc) return;
    auto* bc = dynamic_cast<tg::BattleController*>(gdc->playerBC);
    auto* announce = t.runtime().activeScene()->FindBehaviour<tg::BattleStartedMsgBoxController>();
    if (!bc || !announce) return;
    tg::GodData* enemy = nullptr;
    bool terr = false;
    for (tg::GodData* gd : gdc->GetGodDataList()) {
        if (gd == p || gd->commandInProgress == tg::COMMAND::DEAD) continue;
        terr = gd->CanTerritorialBattleWith(p->god);
        if (!terr && !gd->CanChronicalBattleWith(p->god)) continue;
        if (terr)
            gd->CreateTerritorialBattleFieldORCs(p->god);
        else
            gd->CreateChronicalBattleFieldORCs(p->god);
        enemy = gd;
        break;
    }
    if (!enemy) {
        std::fprintf(stderr, "talvenor-shots: nobody can invade the player\n");
        ++t.failures;
        return;
    }
    enemy->gold = enemy->heart + 100;
    announce->Open(*enemy, *p, terr);
    t.Seconds(1.2);
    if (t.Pressable("battleStartedOK")) {
        t.Shot("retreat_announce");
        t.Press("battleStartedOK", 2.0);
    } else {
        announce->OnButtonOK();
        t.Seconds(2.0);
    }
    std::vector<std::string> shot{"swordlist", "special"};
    tg::ItemData* held = p->itemDataEquipWeapon;
    if (!WaitForPlayerTurn(t, bc, shot, held)) return;
    if (!t.Press("battleRetreat", 1.0)) return;
    t.Press("retreatBoxM", 0.3);
    t.Shot("retreat_box");
    t.Press("retreatBoxOK", 1.5);
    t.Shot("retreat");
    // Fight on to the end by attacks.
    for (int turns = 0; turns < 60 && WaitForPlayerTurn(t, bc, shot, held); ++turns)
        t.Press("battleAttack", 0.05);
    FinishBattle(t, bc);
}

// The front door from the launch: the introduction, the title, the god chooser with a new-game
// card, the parameter roulette, the difficulty dialog, and the chooser again with a saved game.
void FrontTour(Tour& t) {
    t.Seconds(9.0);
    t.Shot("intro");
    t.Press("titleSkip", 2.5);
    t.Shot("title");
    t.Press("titleStart", 2.0);
    t.Shot("start_dialog");
    t.Press("startNewGame", 1.5);
    t.Press("Choose Box: HAN", 0.5);
    t.Shot("chooser_new");
    t.Press("chooserChoose", 1.0);
    engine::Node* frame = t.Find("paramFrame");
    if (!frame) return;
    const Vec2 at = engine::ScreenPointOf(t.runtime(), *frame);
    t.TapScreen(at);
    t.Seconds(0.3);
    t.TapScreen(at);
    t.Seconds(0.2);
    t.Shot("parameters");
    t.TapScreen(at);
    t.Seconds(0.1);
    t.TapScreen(at);
    t.Seconds(0.3);
    t.Press("paramFix", 1.5);
    t.Press("levelNormal", 0.5);
    t.Shot("difficulty");
    t.Press("levelStart", 4.0);
    if (auto* gdc = t.gdc()) {
        gdc->playedSecs = 4321;
        gdc->SaveGameData();
    }
    t.runtime().LoadScene(tg::kMainScene);
    t.Seconds(1.5);
    t.Press("startChooseGod", 1.5);
    t.Press("Choose Box: HAN", 0.5);
    t.Shot("chooser_saved");
}

// The end of a won game: the ending's story, its last dialog, the New Game Plus question, and
// the same question from the others box of the New Game Plus game (which then ends a game).
void EndingTour(Tour& t) {
    tg::GameDataController* gdc = t.gdc();
    auto* msc = gdc ? t.runtime().activeScene()->FindBehaviour<tg::MainSceneController>() : nullptr;
    if (!msc || !gdc->ctc || !t.player()) {
        std::fprintf(stderr, "talvenor-shots: no game to clear\n");
        ++t.failures;
        return;
    }
    // The last rival gone and the table full, as the last battle leaves it.
    for (tg::GodData* gd : gdc->GetGodDataList())
        if (gd != t.player()) gd->commandInProgress = tg::COMMAND::DEAD;
    gdc->ctc->allRegionsOccupied = true;
    msc->CheckGameClearedGameOverResult();
    t.Seconds(1.0);
    t.Press("mbGameClearedOK", 1.0);
    t.Seconds(16.0);
    t.Shot("ending");
    for (int i = 0; i < 60 * 60 && !t.Pressable("endingNewGamePlus"); ++i) t.Frames(1);
    t.Seconds(0.5);
    t.Shot("ending_cleared");
    t.Press("endingNewGamePlus", 1.0);
    t.Shot("newgameplus_confirm");
    t.Press("mbNewGamePlusOK", 2.0);
    t.Press("paramNewGamePlusOK", 1.5);
    t.Press("levelNormal", 1.0);
    t.Press("levelStart", 4.0);
    t.Press("cmdOthers", 1.0);
    t.Press("othersNewGamePlus", 1.0);
    t.Shot("newgameplus_others");
}

// The god the player creates: the table's blank runs, the range, and the name dialog with a
// Japanese name typed through an input method's composition.
void NewGodTour(Tour& t) {
    t.Seconds(9.0);
    t.Press("titleSkip", 2.5);
    t.Press("titleStart", 2.0);
    t.Press("startNewGame", 1.5);
    t.Press("Choose Box: NEWGOD_1", 0.5);
    t.Press("chooserChoose", 2.0);
    // The longest blank run near the middle of the table, brought to the screen and tapped.
    tg::OccupiedRegionController* best = nullptr;
    if (engine::Scene* s = t.runtime().activeScene())
        for (auto* orc : s->FindBehaviours<tg::OccupiedRegionController>())
            if (orc->IsChooseObject() && !orc->destroying &&
                (!best || orc->toYear - orc->fromYear > best->toYear - best->fromYear))
                best = orc;
    auto* view = t.runtime().activeScene()
                     ? t.runtime().activeScene()->FindBehaviour<tg::ForceMove>()
                     : nullptr;
    if (!best || !view) {
        std::fprintf(stderr, "talvenor-shots: no blank run to create a god on\n");
        ++t.failures;
        return;
    }
    const engine::Vec3 before = best->node()->WorldPosition();
    view->ForceMoveTo(before.x, before.y);
    t.Seconds(2.0);
    const engine::Vec3 c = best->node()->WorldPosition();
    t.TapWorld({c.x, c.y});
    t.Seconds(1.0);
    t.Shot("newgod_table");
    t.Press("selectCreateNewGod", 1.0);
    t.Type("大和");
    t.Compose("のくに");
    t.Seconds(0.5);
    t.Shot("newgod_name");
}

// A god the world founds, announced while the player rests.
void FoundedTour(Tour& t) {
    tg::GameDataController* gdc = t.gdc();
    if (!gdc) return;
    // A fallen god lends its colour and portrait, and leaves its land blank.
    if (tg::GodData* fallen = gdc->GetGodData(tg::GOD::YAMATAI)) fallen->SetToDead();
    t.Seconds(0.5);
    t.PressIfPossible("cmdArrowRight", 0.5);
    t.Press("cmdRest", 1.0);
    gdc->secsUntilNewGodAppearance = 0.1f;
    t.Seconds(1.5);
    t.Shot("newgod_founded");
}

// The notice of a god that vanished from history, for a god the table shows.
// The first-time hints over a new game and the rules pages from the others menu.
void HelpTour(Tour& t) {
    for (int i = 0; i < 300 && !t.Pressable("hintWELCOMEOK"); ++i) t.Frames(1);
    t.Seconds(0.8);  // the frame comes half a second after the hint
    t.Shot("help_welcome");
    t.Press("hintWELCOMEOK", 0.2);
    for (int i = 0; i < 120 && !t.Pressable("hintCHRN_TABLEOK"); ++i) t.Frames(1);
    t.Seconds(0.8);
    t.Shot("help_table");
    t.Press("hintCHRN_TABLEOK", 1.0);
    t.PressIfPossible("cmdArrowRight", 0.6);
    t.Press("cmdOthers");
    t.Press("othersHowToPlay");
    t.Press("howToPlayCommands");
    t.Shot("help_howtoplay");
    t.Press("howToPlayBattle");
    t.Shot("help_howtobattle");
    t.Press("howToPlayOK");
}

void NoticesTour(Tour& t) {
    engine::Scene* s = t.runtime().activeScene();
    auto* dead = s ? s->FindBehaviour<tg::GodDeadMsgBoxController>() : nullptr;
    tg::BattleController* bc = nullptr;
    for (tg::BattleController* b :
         s ? s->FindBehaviours<tg::BattleController>() : std::vector<tg::BattleController*>{})
        if (!b->playerBattle) bc = b;
    tg::GodData* god = t.gdc() ? t.gdc()->GetGodData(tg::GOD::YAMATAI) : nullptr;
    if (!dead || !bc || !god) {
        std::fprintf(stderr, "talvenor-shots: no disappearance notice to show\n");
        ++t.failures;
        return;
    }
    bc->invadedGD = god;
    dead->Open(bc);
    t.Seconds(1.5);
    t.Shot("disappearance");
    bc->invadedGD = nullptr;
    dead->Close();
    t.Seconds(1.0);
}

// The spectator after a long watch: the world is played on without drawing, then shown.
void SpectatorTour(Tour& t, const tg::GameContent& content, const Options& o, double minutes) {
    engine::Runtime& rt = t.runtime();
    talvenor::app::SpectatorScene::Register(rt, content, o.lang == "ja", o.seed);
    rt.LoadScene(talvenor::app::SpectatorScene::kSceneName);
    t.Seconds(0.5);
    double clock = 1000;
    while (t.gdc() && t.gdc()->passedMainSceneSecs < minutes * 60) rt.Frame(1.0f, clock += 1.0);
    t.Seconds(2.0);
    t.Shot("spectator");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays scripted tours of the game and writes a screenshot at each stop.",
                 "talvenor-shots"};
    cli.failure_message(CLI::FailureMessage::help);
    Options o;
    std::string contentDir = TALVENOR_CONTENT_DIR;
    std::string assetDir, fontFile;
    cli.add_option("--lang", o.lang, "Language of every text")->check(CLI::IsMember({"ja", "en"}));
    cli.add_option("--size", o.size, "Window size in pixels")
        ->type_name("WxH")
        ->check([](const std::string& v) {
            return platform::SdlWindow::ParseSize(v)
                       ? std::string()
                       : "expected WIDTHxHEIGHT such as 540x960: " + v;
        });
    cli.add_option("--out", o.out, "Folder for the PNG files")->check(CLI::ExistingDirectory);
    cli.add_option("--tour", o.tour, "Which stops to visit")
        ->check(CLI::IsMember({"main", "battle", "retreat", "front", "notices", "spectator",
                               "ending", "newgod", "founded", "help", "all"}));
    cli.add_option("--new-game", o.god, "God to play (e.g. ROMAN_REP)")
        ->check([](const std::string& v) -> std::string {
            const auto g = tg::GodFromName(v);
            if (!g || *g == tg::GOD::NONE || tg::IsCreatedGodSlot(*g))
                return "no playable god named " + v;
            return {};
        });
    cli.add_option("--seed", o.seed, "Seed of the world's random draws");
    cli.add_flag("--frame-stats", o.frameStats,
                 "Time every frame of the player battle (logic and drawing) and print median, "
                 "99th percentile, max and resident memory");
    cli.add_option("--frame-log", o.frameLog,
                   "With --frame-stats: one line per measured frame (number, phase, total, logic, "
                   "drawing and showing ms, drawn whole, veil kept, share redrawn)");
    cli.add_option("--asset-dir", assetDir, "Folder of the generated pictures and sounds")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--font", fontFile, "Font file to use instead of asking fontconfig")
        ->check(CLI::ExistingFile);
    cli.add_option("--content-dir", contentDir, "Folder of the authored content files");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    tg::GameContent content;
    try {
        content = tg::LoadGameContent(contentDir);
        tg::InstallGameTexts(
            tg::LoadTextCatalog(std::filesystem::path(contentDir) / tg::kTextsFolderName));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvenor-shots: %s\n", e.what());
        return 1;
    }

    const platform::WindowSize size = *platform::SdlWindow::ParseSize(o.size);
    platform::AppConfig config;
    config.window.width = size.width;
    config.window.height = size.height;
    config.window.software = true;
    config.window.vsync = false;
    config.window.fitToDisplay = false;
#ifdef TALVENOR_ASSET_DIR
    config.assetDir = assetDir.empty() ? fs::path(TALVENOR_ASSET_DIR) : fs::path(assetDir);
#else
    config.assetDir = assetDir;
#endif
    config.fontFile = fontFile;
    // With sound, as the game runs: mixing and decoding take their share of the machine. Without
    // a sound card the dummy device still pulls every sample.
    config.audio = true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SdlApp app(config);
    app.deviceInfo().OverrideLanguage(o.lang);
    if (!app.Init()) {
        std::fprintf(stderr, "talvenor-shots: %s\n", app.error().c_str());
        return 1;
    }
    app.renderer()->SetClearColor(engine::Color::FromRGBA8(242, 232, 213));

    engine::Runtime runtime;
    engine::SeededRandom random(o.seed);
    runtime.Provide<engine::IRandom>(&random);
    // The others menu shows a button only for a page its settings name; the pictures show them
    // all, with addresses of the reserved example domain that the tour never opens.
    engine::ServicePages pages;
    pages.review = {"https://store.example/ja/talvenor", "https://store.example/en/talvenor"};
    pages.officialSite = {"https://talvenor.example/ja/", "https://talvenor.example/en/"};
    pages.privacyPolicy = {"https://talvenor.example/ja/privacy",
                           "https://talvenor.example/privacy"};
    pages.social = {"https://social.example/@talvenor", "https://social.example/@talvenor"};
    pages.supportMail = "support@talvenor.example";
    runtime.Provide<engine::ServicePages>(&pages);
    app.Attach(runtime);
    if (o.tour == "front" || o.tour == "ending" || o.tour == "newgod") {
        // A store of its own in a fresh folder: the tour never touches the player's saves.
        const fs::path folder =
            fs::temp_directory_path() / ("talvenor-shots-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::StoreStatus status;
        auto store = platform::SqliteDeviceStore::Open(folder / "store.db", status);
        if (!store) {
            std::fprintf(stderr, "talvenor-shots: %s\n", status.message.c_str());
            return 1;
        }
        runtime.Provide<engine::IDeviceStore>(store.get());
        tg::MainSceneStart first;
        if (o.tour == "ending") first.newGameGod = *tg::GodFromName(o.god);
        tg::GameSceneHooks hooks;
        hooks.tutorials = false;  // the tour's taps go to the screens, not to hints
        tg::RegisterGameScenes(runtime, content, o.lang == "ja", first, hooks);
        runtime.LoadScene(tg::kPreloadScene);
        Tour t(app, runtime, o);
        if (o.tour == "ending") {
            t.Seconds(3.0);
            EndingTour(t);
        } else if (o.tour == "newgod") {
            NewGodTour(t);
        } else {
            FrontTour(t);
        }
        runtime.LoadScene(tg::kTitleScene);
        t.Frames(2);
        runtime.Provide<engine::IDeviceStore>(nullptr);
        fs::remove_all(folder);
        return t.failures == 0 ? 0 : 1;
    }
    // No device store: a tour never touches the player's saved games.
    tg::MainSceneStart quick;
    quick.newGameGod = *tg::GodFromName(o.god);
    tg::GameSceneHooks hooks;
    hooks.tutorials = o.tour == "help";
    tg::RegisterGameScenes(runtime, content, o.lang == "ja", quick, hooks);
    runtime.LoadScene(tg::kMainScene);

    Tour t(app, runtime, o);
    // The quick start deals the game and fades in.
    t.Seconds(2.5);
    if (!t.player()) {
        std::fprintf(stderr, "talvenor-shots: the new game did not start\n");
        return 1;
    }
    if (o.tour == "main" || o.tour == "all") MainTour(t);
    if (o.tour == "battle" || o.tour == "all") BattleTour(t);
    if (o.tour == "retreat" || o.tour == "all") RetreatTour(t);
    if (o.tour == "notices" || o.tour == "all") NoticesTour(t);
    if (o.tour == "founded") FoundedTour(t);
    if (o.tour == "help") HelpTour(t);
    if (o.tour == "spectator" || o.tour == "all") SpectatorTour(t, content, o, 101);

    if (o.frameStats) {
        const platform::FrameStats s = platform::SdlApp::Summarize(t.frameMs);
        const auto [rss, peak] = ResidentMb();
        std::printf(
            "Battle frames: %zu, median %.2f ms, 99th percentile %.2f ms, max %.2f ms (%s, %dx%d); "
            "resident %.1f MB, peak %.1f MB\n",
            s.frames, s.medianMs, s.p99Ms, s.maxMs, app.window().rendererName().c_str(), size.width,
            size.height, rss, peak);
        const platform::FrameStats fight = platform::SdlApp::Summarize(t.fightMs);
        std::printf(
            "In battle mode, no fade: %zu frames, median %.2f ms, 99th percentile %.2f ms, "
            "max %.2f ms\n",
            fight.frames, fight.medianMs, fight.p99Ms, fight.maxMs);
        const platform::FrameStats logic = platform::SdlApp::Summarize(t.fightLogicMs);
        const platform::FrameStats draw = platform::SdlApp::Summarize(t.fightRenderMs);
        std::printf(
            "  of which the game's logic: median %.2f ms, 99th percentile %.2f ms; drawing: "
            "median %.2f ms, 99th percentile %.2f ms (the rest is showing the frame)\n",
            logic.medianMs, logic.p99Ms, draw.medianMs, draw.p99Ms);
        const platform::FrameStats show = platform::SdlApp::Summarize(t.fightPresentMs);
        std::vector<int> rects = t.fightRects;
        std::sort(rects.begin(), rects.end());
        if (!rects.empty())
            std::printf(
                "  showing: median %.2f ms, 99th percentile %.2f ms; areas redrawn: median "
                "%d, 99th percentile %d\n",
                show.medianMs, show.p99Ms, rects[rects.size() / 2], rects[rects.size() * 99 / 100]);
        std::vector<double> f = t.redrawnFraction;
        std::sort(f.begin(), f.end());
        if (!f.empty())
            std::printf(
                "Redrawn per frame: median %.1f%%, 90th percentile %.1f%% of the screen; "
                "%d frames drawn whole, %d of them fading over the kept picture\n",
                100 * f[f.size() / 2], 100 * f[f.size() * 9 / 10], t.fullRedraws, t.veilReused);
    }
    if (o.frameStats) {
        for (const auto& [name, ms] : t.phases) {
            const platform::FrameStats s = platform::SdlApp::Summarize(ms);
            const auto slow =
                std::count_if(ms.begin(), ms.end(), [](double m) { return m > 16.7; });
            std::printf(
                "Phase \"%s\": %zu frames, median %.2f ms, 99th percentile %.2f ms, max %.2f ms, "
                "%ld over 16.7 ms\n",
                name.c_str(), s.frames, s.medianMs, s.p99Ms, s.maxMs, long(slow));
        }
    }
    if (t.failures) std::fprintf(stderr, "talvenor-shots: %d step(s) failed\n", t.failures);
    return t.failures ? 1 : 0;
}
