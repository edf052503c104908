#pragma once
// Whole player battles played through the battle screen's buttons: the battle's dice answered
// by what is drawn, the log read off the screen frame by frame into a transcript, and the
// transcript compared line by line with a table of expected lines in both languages, with the
// hearts checked against the moment each line that moves them is printed.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/TimeGaugeController.h"
#include "game/world/ItemList.h"
#include "tests/battlescreen/BattleScreenFixture.h"

namespace mainscene {

// The battle's dice, answered by what is being drawn, so that a scenario does not depend on the
// order of draws: every damage and estimate factor is 1, speed offsets 0, the paralysis,
// flinch and absorption amounts fixed. Special attacks fire only when a test asks for it.
class BattleDice : public talvenor::engine::IRandom {
  public:
    explicit BattleDice(talvenor::engine::IRandom& other) : other_(other) {}
    bool armed = true;
    std::deque<int32_t> chances;  // draws from 0 to 99; 99 (never fires) when none is queued
    std::vector<std::string> unexpected;

    int32_t Range(int32_t a, int32_t b) override {
        if (!armed) return other_.Range(a, b);
        if (a == 0 && b == 99) {
            if (chances.empty()) return 99;
            const int32_t v = chances.front();
            chances.pop_front();
            return v;
        }
        if (a == 50 && b == 84) return 60;  // paralysis
        if (a == 25 && b == 39) return 30;  // flinch
        unexpected.push_back(fmt::format("int {}..{}", a, b));
        return other_.Range(a, b);
    }
    float Range(float a, float b) override {
        if (!armed) return other_.Range(a, b);
        if (a == 0.9f && b == 1.1f) return 1.0f;
        if (a == -0.08f && b == 0.08f) return 0.0f;
        if (a == 0.5f && b == 0.7f) return 0.6f;
        unexpected.push_back(fmt::format("float {}..{}", a, b));
        return other_.Range(a, b);
    }

  private:
    talvenor::engine::IRandom& other_;
};

// One line of the transcript (or, for the Japanese turn line, a blank line and the line), with
// the heart change it carries: a damage or absorption marker changes the heart while the log
// prints it; a retreat's heart comes back before its line is printed.
struct Expect {
    const char* ja;
    const char* en;
    char who = 0;  // 'p' the player's god, 'e' the enemy
    int delta = 0;
    bool recovery = false;
};

class TranscriptBattleTest : public BattleScreenFixture {
  protected:
    BattleDice dice{h.random};
    std::string transcript;
    std::string lastShown;
    struct Sample {
        size_t length;
        std::string heart1, heart2;
    };
    std::vector<Sample> samples;
    int maxCharsPerFrame = 0;
    int maxLinesShown = 0;
    // Where the player's god stands, remembered while the battle screen is up.
    bool playerLeft = true;
    // The hearts' maxima, the player's first, where a regained heart stops.
    std::pair<int, int> maxHearts{999, 999};

    void SetUp() override {
        BattleScreenFixture::SetUp();
        h.runtime.Provide<talvenor::engine::IRandom>(&dice);
    }

    tg::ItemData* Sword(const std::string& name, int durability) {
        tg::ItemData* item = gdc->itemList->GetItemData(name);
        EXPECT_NE(item, nullptr) << name;
        if (item) item->durability = durability;
        return item;
    }
    void Give(tg::GodData* gd, tg::ItemData* item) { item->ownerGod = gd->god; }
    // Leaves the god without any item, so that only the swords a test gives it take part.
    void TakeAllItems(tg::GodData* gd) {
        for (auto& item : gdc->itemList->itemDataList)
            if (item->ownerGod == gd->god) item->ownerGod = tg::GOD::NONE;
    }

    void SetFighter(tg::GodData* gd, int heart, int offense, int intellect, int speed) {
        gd->heart = heart;
        gd->chronicalBattleOffense = gd->territorialBattleOffense = offense;
        gd->intellect = intellect;
        gd->speed = speed;
    }

    // The first automatic god that may battle the player's god.
    tg::GodData* Invader() const {
        for (tg::GodData* a : gdc->GetGodDataList())
            if (a != p && a->GetRegionAmount() > 0 && a->CanBattleWith(p->god)) return a;
        return nullptr;
    }
    // What an automatic god does once it has chosen to invade the player: builds the field and
    // announces it; the player confirms. Returns once the battle screen stands.
    bool BeInvadedBy(tg::GodData* invader) {
        bc = parts.battle.playerBC;
        enemy = invader;
        invader->gold = std::max(invader->gold, invader->heart + 100);
        const bool terr = invader->CanTerritorialBattleWith(p->god);
        if (terr)
            invader->CreateTerritorialBattleFieldORCs(p->god);
        else
            invader->CreateChronicalBattleFieldORCs(p->god);
        parts.battle.announcement->Open(*invader, *p, terr);
        h.Seconds(1.0);
        if (!h.Press("battleStartedOK")) return false;
        if (!RunUntil([&] { return bc->godData1 && Shown("God1Heart"); }, 10)) return false;
        playerLeft = bc->godData1 == p;
        return true;
    }

    // One frame, then what the log window shows is added to the transcript: whatever is new
    // after the lines the window has dropped from its top.
    void Step() {
        h.Frames(1);
        const std::string shown = TextOf("BattleLogText");
        std::string prev = lastShown;
        while (shown.compare(0, prev.size(), prev) != 0) {
            const size_t nl = prev.find('\n');
            prev = nl == std::string::npos ? std::string() : prev.substr(nl + 1);
        }
        const std::string added = shown.substr(prev.size());
        int chars = 0;
        for (unsigned char c : added) chars += (c & 0xC0) != 0x80;
        maxCharsPerFrame = std::max(maxCharsPerFrame, chars);
        maxLinesShown = std::max(maxLinesShown, LinesShown());
        transcript += added;
        lastShown = shown;
        samples.push_back({transcript.size(), TextOf("God1Heart"), TextOf("God2Heart")});
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += h.frameSeconds()) Step();
    }
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds = 60) {
        for (double t = 0; t < maxSeconds; t += h.frameSeconds()) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    bool Tap(const std::string& name) {
        const bool ok = h.Press(name);
        EXPECT_TRUE(ok) << h.lastError();
        Run(0.5);
        return ok;
    }
    // Until the command buttons are offered and the prompt is printed.
    bool WaitTurn(double maxSeconds = 60) {
        return RunUntil([&] { return Pressable("battleAttack") && !bc->MsgOutputInProgress(); },
                        maxSeconds);
    }
    bool SwordListOpen() { return Shown("swordListEquip"); }
    // Opens with a short animation.
    bool WaitSwordList() {
        const bool open = RunUntil([&] { return SwordListOpen(); });
        Run(1);
        return open;
    }
    std::string PlayerGauge() const { return playerLeft ? "God1Gauge" : "God2Gauge"; }
    std::string EnemyGauge() const { return playerLeft ? "God2Gauge" : "God1Gauge"; }
    // The player's gauge is full and marked, the enemy's is not.
    void ExpectPlayersGaugeFull() {
        Node* mine = h.Find(PlayerGauge());
        Node* theirs = h.Find(EnemyGauge());
        ASSERT_TRUE(mine && theirs);
        EXPECT_TRUE(mine->ActiveInHierarchy() && mine->FindChild("Ready")->ActiveInHierarchy());
        EXPECT_FALSE(theirs->FindChild("Ready")->ActiveInHierarchy());
        EXPECT_EQ(mine->FindChild("Fill")->ShapeAs<talvenor::engine::RectShape>()->size.x,
                  parts.battle.timeGauge->gaugeMaxX);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < transcript.size()) {
            const size_t nl = transcript.find('\n', at);
            if (nl == std::string::npos) {
                out.push_back(transcript.substr(at));
                break;
            }
            out.push_back(transcript.substr(at, nl - at));
            at = nl + 1;
        }
        return out;
    }
    // Compares the transcript with the expected lines and checks every heart change against
    // the moment its line is printed.
    void CheckTranscript(std::span<const Expect> expected, const fmt::format_args& names,
                         std::pair<int, int> startHearts) {
        std::vector<std::string> want;
        struct Event {
            size_t line;
            char who;
            int delta;
            bool recovery;
        };
        std::vector<Event> events;
        const bool ja = gdc->inJapanese;
        for (const Expect& e : expected) {
            std::string text = fmt::vformat(ja ? e.ja : e.en, names);
            size_t at = 0;
            for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
                want.push_back(text.substr(at, nl - at));
            want.push_back(text.substr(at));
            if (e.who) events.push_back({want.size() - 1, e.who, e.delta, e.recovery});
        }
        const std::vector<std::string> got = Lines();
        for (size_t i = 0; i < std::max(want.size(), got.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<none>")
                << "line " << i;
        if (got.size() < want.size()) return;

        std::vector<size_t> lineStart(got.size() + 1, 0);
        for (size_t i = 0; i < got.size(); ++i) lineStart[i + 1] = lineStart[i] + got[i].size() + 1;
        int heart[2] = {startHearts.first, startHearts.second};
        for (size_t k = 0; k < events.size(); ++k) {
            const Event& ev = events[k];
            SCOPED_TRACE(testing::Message() << "heart change of line " << ev.line);
            const int side = (ev.who == 'p') == playerLeft ? 0 : 1;
            const int before = heart[ev.who == 'e'];
            const int after = std::clamp(before + ev.delta, 0,
                                         ev.who == 'e' ? maxHearts.second : maxHearts.first);
            auto shown = [&](const Sample& s) {
                const std::string& t = side == 0 ? s.heart1 : s.heart2;
                return t.empty() || !std::isdigit(static_cast<unsigned char>(t[0])) ? -1
                                                                                    : std::stoi(t);
            };
            // The first frame on which the transcript reaches `offset`.
            auto at = [&](size_t offset) -> const Sample* {
                for (const Sample& s : samples)
                    if (s.length >= offset) return &s;
                return nullptr;
            };
            // Settled by the next change of the same heart, or a few lines on for the last one
            // (the battle's end moves hearts again).
            size_t next = lineStart[std::min(ev.line + 3, got.size())];
            for (size_t m = k + 1; m < events.size(); ++m)
                if (events[m].who == ev.who) {
                    // A regained heart moves while its retreat line stands, before its own
                    // line; the line before the retreat's comes only once this one settled.
                    next = lineStart[events[m].recovery ? std::max(ev.line + 1, events[m].line - 2)
                                                        : events[m].line];
                    break;
                }
            if (ev.recovery) {
                // Regained while the share flows out, before the line says so.
                const Sample* s = at(lineStart[ev.line] + 1);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(shown(*s), after);
            } else {
                const std::string digits = std::to_string(std::abs(ev.delta));
                const size_t number = lineStart[ev.line] + got[ev.line].find(digits);
                for (const Sample& s : samples) {
                    if (s.length > number) break;
                    if (s.length <= lineStart[ev.line] || shown(s) < 0) continue;
                    ASSERT_EQ(shown(s), before) << "changed before the marker was printed";
                }
                const Sample* s = at(next);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(shown(*s), after);
            }
            heart[ev.who == 'e'] = after;
        }
    }
    void Dump() const {
        int i = 0;
        for (const auto& l : Lines()) fmt::print("{:3} [{}]\n", i++, l);
    }
};

}  // namespace mainscene
