/*
 * Prints queued battle text step by step and carries out the commands embedded in it, so that
 * hits, healing and sounds happen as the words about them appear. AddShowText appends to
 * stringToShow, Update decides when the next step is due, and ProcessNextCharacter either adds a
 * character to shownText or runs a command through playerBC. letterIndex marks how far the queue
 * has been read; the queue is kept until ClearShowingText resets it together with the position and
 * the pauses.
 */
#include "game/battle/BattleBottomMsgWindowController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/ITextLayout.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/ui/SoundEffectsController.h"
#include "game/ui/TutorialsController.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"

namespace talvenor::game {

using engine::Log;

namespace {
constexpr std::string_view kYen = "\xC2\xA5";  // U+00A5, the special-attack sound

size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte stands alone
}

// Reads the leading digits, so "12x" gives 12. Text without a number, or one too large for 32
// bits, leaves the 0.
int32_t ParseAmount(std::string_view s) {
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Anything that does not begin with '1', the empty string included, counts as side 2.
int32_t ParseSide(std::string_view s) {
    return !s.empty() && s[0] == '1' ? 1 : 2;
}
}  // namespace

std::string BattleBottomMsgWindowController::EscapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        // The length is cut to the bytes left, so a character broken off at the end of the name is
        // copied as it is.
        const size_t len =
            std::min(Utf8Length(static_cast<unsigned char>(name[i])), name.size() - i);
        // Whole characters are compared, not bytes, because the yen sign's second byte also occurs
        // inside other characters. "A|B#" becomes "A｜B＃".
        const std::string_view cp = name.substr(i, len);
        i += len;
        if (cp == "|")
            out += "｜";
        else if (cp == "*")
            out += "＊";
        else if (cp == "^")
            out += "＾";
        else if (cp == "@")
            out += "＠";
        else if (cp == "#")
            out += "＃";
        else if (cp == kYen)
            out += "￥";
        else
            out += cp;
    }
    return out;
}

void BattleBottomMsgWindowController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc && mBoxesCtr == nullptr) mBoxesCtr = gdc->mBoxesCtr;
}

void BattleBottomMsgWindowController::AddShowText(const std::string& str, float wait_sec) {
    // The "|" goes in front of the text, so the pause comes before it. Marker and time are added
    // together, which keeps waitSecList in the order of the "|" signs: ("Hit", 1.5) queues "|Hit"
    // and 1.5.
    if (wait_sec > 0) {
        stringToShow += "|";
        waitSecList.push_back(wait_sec);
    }
    stringToShow += str;
    dSec = 0;
}

void BattleBottomMsgWindowController::ClearShowingText() {
    letterIndex = 0;
    letter_counter = 0;
    dSec = 0;
    waitSec = 0;
    shownText.clear();
    stringToShow.clear();
    waitSecList.clear();
    SyncWidget();
}

// Counts unread bytes, markers included, so it stays true while a command at the end of the queue
// has yet to run.
bool BattleBottomMsgWindowController::MsgOutputInProgress() const {
    return letterIndex < static_cast<int32_t>(stringToShow.size());
}

int32_t BattleBottomMsgWindowController::GetShowingTextLinesAmount() const {
    std::string_view text = shownText;
    // The line being started after a break is not a line yet.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // "a\nb\n" has lost its last break by now and counts as two lines; a lone break counts as
    // none.
    if (text.empty()) return 0;
    if (scene() != nullptr)
        if (engine::ITextLayout* layout = runtime().Get<engine::ITextLayout>())
            return layout->Measure(std::string(text), fontSize, wrapWidth).lineCount;
    // Without a layout service only explicit breaks are counted, not wrapped lines.
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void BattleBottomMsgWindowController::DeleteTopLine() {
    const size_t pos = shownText.find('\n');
    // Text that is one wrapped paragraph has no break to cut at and stays whole.
    if (pos == std::string::npos) return;
    shownText.erase(0, pos + 1);
    SyncWidget();
}

void BattleBottomMsgWindowController::Update(float dt) {
    if (gdc == nullptr || gdc->currentGameMode != GAME_MODE::BATTLE) return;
    const bool dialogOpen =
        playerBC ? playerBC->DialogOpen() : (mBoxesCtr && mBoxesCtr->messageBoxOpen);
    // An open dialog stops the pauses as well as the printing, since waitSec is only counted down
    // in here.
    if (!dialogOpen && MsgOutputInProgress()) {
        waitSec -= dt;
        if (waitSec <= 0) {
            waitSec = 0;
            dSec += dt;
            float threshold = 0.006f;
            if (gdc->inJapanese) {
                ++letter_counter;
                // letter_counter counts frames that get this far, not letters. At 60 frames a
                // second dt is about 0.017, so every sixth frame misses 0.03 and prints nothing;
                // dSec carries over and the next frame prints.
                threshold = letter_counter % 6 == 0 ? 0.03f : 0.0f;
            }
            if (dSec > threshold) {
                ProcessNextCharacter();
                dSec = 0;
            }
        }
    }
    // Runs outside the dialog check and drops at most one line a frame. The count includes wrapped
    // lines, while the cut is made at a line break, so one cut can remove several displayed lines.
    if (GetShowingTextLinesAmount() > kMaxLines) DeleteTopLine();
}

void BattleBottomMsgWindowController::ProcessNextCharacter() {
    const std::string& s = stringToShow;
    const size_t i = static_cast<size_t>(letterIndex);
    if (i >= s.size()) return;
    const char c = s[i];
    if (c == '|') {
        // A pause is only ever queued together with its "|"; a stray one waits for nothing.
        if (!waitSecList.empty()) {
            waitSec = waitSecList.front();
            waitSecList.pop_front();
        }
        ++letterIndex;
        return;
    }
    if (c == '*') {
        waitSec = 0.5f;
        ++letterIndex;
        return;
    }
    if (c == '^' || c == '@' || c == '#') {
        size_t close = s.find(c, i + 1);
        // Without a closing marker the rest of the queue is taken as the command's content.
        if (close == std::string::npos) close = s.size();
        const std::string inner = s.substr(i + 1, close - i - 1);
        // Moved past the command before it runs, so a handler that changes the queue or the
        // position is not overwritten afterwards.
        letterIndex = static_cast<int32_t>(std::min(close + 1, s.size()));
        if (c == '^')
            ProcessDurabilityDecrease(inner);
        else if (c == '@')
            ProcessDamage(inner);
        else
            ProcessSpecialAttack(inner);
        return;
    }
    const size_t len = std::min(Utf8Length(static_cast<unsigned char>(c)), s.size() - i);
    const std::string_view cp = std::string_view(s).substr(i, len);
    letterIndex += static_cast<int32_t>(len);
    // The yen sign is two bytes long, so it can only be recognised once the whole character has
    // been cut out.
    if (cp == kYen) {
        if (playerBC)
            if (SoundEffectsController* sfx = playerBC->Sfx()) sfx->PlaySpecialAttackSound();
        return;
    }
    shownText += cp;
    SyncWidget();
}

// The content is the side that is hit, a sound letter and the amount: "1C35" takes 35 from side 1
// with a sword clash. A missing letter means a punch, a missing amount 0.
void BattleBottomMsgWindowController::ProcessDamage(const std::string& str) {
    const int32_t side = ParseSide(str);
    const char letter = str.size() > 1 ? str[1] : 'P';
    const int32_t amount = str.size() > 2 ? ParseAmount(std::string_view(str).substr(2)) : 0;
    Log::Info(fmt::format("Processing damage {} {} {}", side, letter, amount));
    if (playerBC == nullptr) return;
    if (SoundEffectsController* sfx = playerBC->Sfx()) {
        if (letter == 'C')
            sfx->PlaySwordClashSound(0.2f);
        else if (letter == 'S')
            sfx->PlaySwordSlashSound(0.2f);
        else
            sfx->PlayPunchSound(0.2f);
    }
    // The side in the command is the one struck, so the striker is the god of the other side; the
    // sword effect depends on the striker's weapon but plays on the struck side.
    const GodData* striker = playerBC->GodOfSide(side == 1 ? 2 : 1);
    if (striker && striker->itemDataEquipWeapon) playerBC->ProcessSwordDamageEffect(side);
    playerBC->ShakeSprite(side, 0.2f);
    playerBC->AddGDHeart(playerBC->GodOfSide(side), -amount, 0.4f);
    playerBC->StartNumberEffect(side, amount, NUMBER_EFFECT::DAMAGE, 0.2f);
    if (striker && striker == playerBC->PlayerGodData())
        if (TutorialsController* tc = playerBC->Tutorials())
            tc->CheckAndOpen(TUTORIAL::BATTLE_ATTACK, 0);
}

// Same layout as damage, but the side is the one affected: "2A20" gives 20 back to side 2, and
// "1P3" paralyses side 1 with the value 3. A small 'p' does so without the sound, and other
// letters do nothing.
void BattleBottomMsgWindowController::ProcessSpecialAttack(const std::string& str) {
    const int32_t side = ParseSide(str);
    const char letter = str.size() > 1 ? str[1] : ' ';
    const int32_t amount = str.size() > 2 ? ParseAmount(std::string_view(str).substr(2)) : 0;
    if (playerBC == nullptr) return;
    SoundEffectsController* sfx = playerBC->Sfx();
    if (letter == 'P' || letter == 'p') {
        playerBC->Paralyze(side, static_cast<float>(amount));
        if (letter == 'P' && sfx) sfx->PlayParalyzeSound();
    } else if (letter == 'A') {
        if (sfx) sfx->PlayAbsorbSound();
        playerBC->AddGDHeart(playerBC->GodOfSide(side), amount, 0.5f);
        playerBC->PlayLifeRecoverEffect(side, 0);
        playerBC->StartNumberEffect(side, amount, NUMBER_EFFECT::RECOVERY, 0.4f);
    }
}

void BattleBottomMsgWindowController::ProcessDurabilityDecrease(const std::string& str) {
    if (playerBC) playerBC->ProcessDurabilityDecrease(playerBC->GodOfSide(ParseSide(str)));
}

// shownText is the source and the widget a copy, so each change to shownText must be followed by
// this call.
void BattleBottomMsgWindowController::SyncWidget() {
    if (showingText == nullptr) return;
    if (auto* t = showingText->ShapeAs<engine::TextShape>()) t->text = shownText;
}

}  // namespace talvenor::game
