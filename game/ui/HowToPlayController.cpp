/*
 * Builds the rules dialog and switches between its pages. BuildHowToPlay creates a message box,
 * five topic buttons and five pages up front, and stores the buttons and pages in arrays indexed
 * by Topic. From then on ShowPage only activates one page and highlights its button, whether
 * called from a topic button or from OpenAt. The message box does the opening and closing, and its
 * OK button serves as the close button.
 */
#include "game/ui/HowToPlayController.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Node;

void HowToPlayController::Start() {
    // A controller already set by BuildHowToPlay is kept; the search is for one that was not there
    // yet.
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void HowToPlayController::PlayOkSound() {
    if (gdc) gdc->PlayOKSound();
}

void HowToPlayController::PlayCancelSound() {
    if (gdc) gdc->PlayCancelSound();
}

void HowToPlayController::OpenMain() {
    OpenAt(Topic::GOD_PARAMETERS);
}

void HowToPlayController::OpenAt(Topic topic) {
    // The page is chosen before the box opens, so it never opens on the previous topic. If the box
    // is open already, only the page changes.
    ShowPage(topic);
    if (mbc && !mbc->isOpen) mbc->Open();
}

void HowToPlayController::CloseMain() {
    if (mbc && mbc->isOpen) mbc->Close();
}

void HowToPlayController::ShowPage(Topic topic) {
    shown = topic;
    // The loop visits all topics, not just the old and new ones, so exactly one page ends up
    // active whatever the state before. Empty slots are skipped.
    for (int i = 0; i < kTopicCount; ++i) {
        const bool on = i == static_cast<int>(topic);
        if (pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->SetActive(on);
        // The open topic's button is drawn pressed and does nothing.
        if (engine::Button* b = topicButtons[static_cast<size_t>(i)]) b->forceHighlight = on;
    }
}

namespace {

// A missing page, child or text shape gives an empty string. The child names must match those
// BuildHowToPlay gives the nodes, "Title" and "Text".
std::string TextOf(const Node* page, const char* child) {
    const Node* n = page ? page->FindChild(child) : nullptr;
    const auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr;
    return t ? t->text : std::string();
}

}  // namespace

std::string HowToPlayController::PageTitle() const {
    return TextOf(pages[static_cast<size_t>(shown)], "Title");
}

std::string HowToPlayController::PageText() const {
    return TextOf(pages[static_cast<size_t>(shown)], "Text");
}

namespace {

// Positions are measured from the middle of the box, so its top edge is at 900 / 2 = 450 and its
// bottom edge at -450.
constexpr float kWidth = 520;
constexpr float kHeight = 900;
constexpr float kPageTop = 250;
// The page's text starts under its title and ends above the close button.
constexpr float kBodyTop = 230;
constexpr float kBodyBottom = -352;
constexpr float kBodyWidth = 480;
constexpr float kBodyFont = 18;

// One row per topic: key is the middle part of its text keys, button the node name, and onClick
// the member function that shows its page.
struct TopicLook {
    const char* key;
    const char* button;
    void (HowToPlayController::*onClick)();
    engine::Vec3 pos;
};

}  // namespace

HowToPlayController* BuildHowToPlay(engine::Scene& scene, Node* canvas, bool inJapanese) {
    const bool ja = inJapanese;
    // The keys are built per topic; the pages test checks each is in the catalogue.
    auto T = [ja](const std::string& key) { return GameTexts().Get("help." + key).In(ja); };
    MessageBoxLook look;
    look.size = {kWidth, kHeight};
    look.okJPN = FixedText("help.howto.close").ja;
    look.okENG = FixedText("help.howto.close").en;
    MessageBoxController* mb = MakeMessageBox(scene, canvas, "howToPlay", look);
    auto* how = scene.AddBehaviour<HowToPlayController>(mb->node());
    how->mbc = mb;
    how->gdc = scene.FindBehaviour<GameDataController>();
    mb->setTitleText(FixedText("help.howto.title").ja, FixedText("help.howto.title").en);
    // The box's own message stays blank because the pages carry the text.
    mb->SetMessageText("");
    mb->OkButton()->onClick = [how] {
        how->PlayCancelSound();
        how->CloseMain();
    };

    // The rows must stand in the order of Topic: the row number becomes the index in pages and
    // topicButtons, which ShowPage compares with the enum value.
    const TopicLook topics[HowToPlayController::kTopicCount] = {
        {"godParameters",
         "howToPlayGodParameters",
         &HowToPlayController::OnButtonGodParameters,
         {-166, 362, 0}},
        {"swords", "howToPlaySwords", &HowToPlayController::OnButtonSwords, {0, 362, 0}},
        {"commands",
         "howToPlayCommands",
         &HowToPlayController::OnButtonAdminCommands,
         {166, 362, 0}},
        {"battleCommands",
         "howToPlayBattle",
         &HowToPlayController::OnButtonBattleCommands,
         {-84, 302, 0}},
        {"others", "howToPlayOthers", &HowToPlayController::OnButtonOthers, {84, 302, 0}},
    };
    for (int i = 0; i < HowToPlayController::kTopicCount; ++i) {
        const TopicLook& t = topics[i];
        engine::Button* b =
            node_parts::PaperButton(scene, mb->msgBoxObj, t.button, t.pos, {158, 54});
        node_parts::Text(scene, b->node(), "Label", T(std::string("howto.tab.") + t.key), {0, 0, 0},
                         {20, palette::kInk, engine::TextAlign::Center, true, {150, 0}, 6});
        // The member pointer is copied into the handler because topics is a local array, gone by
        // the time a button is clicked.
        b->onClick = [how, fn = t.onClick] { (how->*fn)(); };
        how->topicButtons[static_cast<size_t>(i)] = b;

        Node* page = scene.CreateNode("howToPlayPage" + std::to_string(i), mb->msgBoxObj);
        node_parts::Text(scene, page, "Title", T(std::string("howto.") + t.key + ".title"),
                         {0, kPageTop, 0},
                         {24, palette::kInk, engine::TextAlign::Center, true, {kBodyWidth, 0}, 6});
        // The body's centre is (230 - 352) / 2 = -61 and its height 230 + 352 = 582, which spans
        // exactly kBodyTop to kBodyBottom.
        Node* body =
            node_parts::Text(scene, page, "Text", T(std::string("howto.") + t.key + ".text"),
                             {0, (kBodyTop + kBodyBottom) / 2, 0},
                             {kBodyFont,
                              palette::kInk,
                              engine::TextAlign::Left,
                              false,
                              {kBodyWidth, kBodyTop - kBodyBottom},
                              6});
        // Top alignment makes a short text start right under the title instead of floating in the
        // middle of the tall area.
        if (auto* shape = body->ShapeAs<engine::TextShape>())
            shape->valign = engine::TextVAlign::Top;
        how->pages[static_cast<size_t>(i)] = page;
    }
    // This puts the box's title at 450 - 38 = 412, above the upper row of topic buttons at 362.
    mb->titleText->localPosition.y = kHeight / 2 - 38;
    // Leaves only the first page active, with its button highlighted; the box itself is not opened
    // here.
    how->ShowPage(HowToPlayController::Topic::GOD_PARAMETERS);
    return how;
}

}  // namespace talvenor::game
