/*
 * Lists the gods that still hold regions, one tappable row each, in a national and an ability
 * view. Open rebuilds the rows from the scene's gods, sorts them by the first column and shows the
 * dialog; Close deletes them again. showingNationalParameters ties the parts together: it tells
 * which numbers the columns display and which key a column heading sorts by. godNodeList keeps the
 * order in which rows were collected, while shown_ keeps the order of the last sort.
 */
#include "game/mainscene/GodsListScrollController.h"

#include <algorithm>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodNodeController.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

namespace {

constexpr float kListWidth = 500;
constexpr float kViewportHeight = 648;  // nine rows
constexpr float kNameX = -148;
// Column centres, used both for the headings on the panel and for the texts inside a row. They
// line up because viewport and rows are centred at x 0.
constexpr float kColumnX[] = {18, 88, 158, 224};

}  // namespace

void GodsListScrollController::FindScene() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (godDataBoxCtr == nullptr) godDataBoxCtr = scene()->FindBehaviour<GodDataBoxController>();
}

void GodsListScrollController::Start() {
    FindScene();
}

// Delete makes a row inactive at once but its node lasts until the end of the frame, so the list
// is emptied here to drop the pointers in time.
void GodsListScrollController::DeleteRows() {
    for (GodNodeController* r : godNodeList) r->Delete();
    godNodeList.clear();
}

// The rows have no place in the list until a sort gives them one, so the sort must follow the
// build. The build ends in the national view, which makes column 1 the region amount.
void GodsListScrollController::Open() {
    FindScene();
    if (mbCtr != nullptr) mbCtr->Activate(true);
    InitializeGodsList();
    SortByCol1();
    if (mbCtr != nullptr) mbCtr->Open();
}

void GodsListScrollController::Close() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbCtr != nullptr) mbCtr->Close();
    DeleteRows();
}

// Builds the rows afresh, so calling it twice does not double them. It leaves them unsorted and in
// the national view, scrolled to the top.
void GodsListScrollController::InitializeGodsList() {
    FindScene();
    DeleteRows();
    if (contentObj == nullptr) return;
    engine::Scene& s = *scene();
    for (GodData* gd : s.FindBehaviours<GodData>()) {
        // Gods without a region have vanished and get no row.
        if (gd->god == GOD::NONE || gd->regionAmount <= 0) continue;
        Node* row = s.CreateNode("godRow_" + ToName(gd->god), contentObj);
        row->localScale = {1, 1};
        row->shape = engine::RectShape{{kListWidth - 8, kRowHeight - 8}};
        row->order = 3;
        auto* button = s.AddBehaviour<engine::Button>(row);
        button->normalColor = dp::kCell;
        button->highlightColor = {dp::kCell.r * 0.88f, dp::kCell.g * 0.88f, dp::kCell.b * 0.88f, 1};
        auto* node = s.AddBehaviour<GodNodeController>(row);
        node->godDataBoxCtr = godDataBoxCtr;
        // The handler keeps a pointer to the row's controller; both sit on the same node and go
        // together.
        button->onClick = [node] { node->OpenGodDataBox(); };
        node->imageSquare =
            dp::Panel(s, row, "Colour", {-kListWidth / 2 + 26, 0}, {28, 28}, {1, 1, 1, 1});
        node->imageSquare->order = 5;
        node->godNameText =
            dp::Text(s, row, "Name", {-112, 0}, 20, {176, 60}, engine::TextAlign::Left, true);
        node->column1Text = dp::Text(s, row, "Col1", {kColumnX[0], 0}, 22, {68, 0});
        node->column2Text = dp::Text(s, row, "Col2", {kColumnX[1], 0}, 22, {68, 0});
        node->column3Text = dp::Text(s, row, "Col3", {kColumnX[2], 0}, 22, {68, 0});
        node->column4Text = dp::Text(s, row, "Col4", {kColumnX[3], 0}, 22, {68, 0});
        // This call writes the name, colour and first view into the nodes made above, so it has to
        // come after them.
        node->SetGodData(gd);
        AdoptDrawPlace(*row, *contentObj);
    }
    // The content still holds the rows deleted above until the frame ends. They are inactive, and
    // skipping them keeps the old rows out of the new list.
    for (const auto& child : contentObj->children()) {
        if (child->IsDestroyed() || !child->activeSelf()) continue;
        auto* r = child->GetBehaviour<GodNodeController>();
        if (r != nullptr && r->regionAmount > 0) godNodeList.push_back(r);
    }
    if (auto* list = contentObj->parent()->GetBehaviour<engine::ScrollList>()) {
        // The height follows the number of rows: 12 gods give 864 against a viewport of 648, so
        // there are 216 to scroll.
        list->contentHeight = kRowHeight * static_cast<float>(godNodeList.size());
        list->SetOffset(0);
    }
    ShowNationalParameters();
}

// Changes headings, row texts and the flag together. Were the flag to lag behind, a heading would
// sort by a number that is not on display.
void GodsListScrollController::ShowNationalParameters() {
    const bool jp = dp::InJapanese(gdc);
    dp::SetText(topTextCol1, FixedText("mainscene.regn").In(jp));
    dp::SetText(topTextCol2, FixedText("mainscene.hrt").In(jp));
    dp::SetText(topTextCol3, FixedText("mainscene.ecnmy").In(jp));
    dp::SetText(topTextCol4, FixedText("mainscene.topBox.gold").In(jp));
    for (GodNodeController* r : godNodeList) r->ShowNationalParameters();
    showingNationalParameters = true;
}

void GodsListScrollController::ShowAbilityParameters() {
    const bool jp = dp::InJapanese(gdc);
    dp::SetText(topTextCol1, FixedText("mainscene.topBox.territorialOffense").In(jp));
    dp::SetText(topTextCol2, FixedText("mainscene.topBox.chronicalOffense").In(jp));
    dp::SetText(topTextCol3, FixedText("mainscene.intl").In(jp));
    dp::SetText(topTextCol4, FixedText("mainscene.speed").In(jp));
    for (GodNodeController* r : godNodeList) r->ShowAbilityParameters();
    showingNationalParameters = false;
}

// Switching leaves the rows where they are. A list sorted by gold keeps that order in the ability
// view until a heading is tapped, which then sorts by the new view's key.
void GodsListScrollController::SwitchParameters() {
    if (showingNationalParameters)
        ShowAbilityParameters();
    else
        ShowNationalParameters();
}

// The four column sorts pick their key by the current view, so these pairs must match the columns
// that the two Show methods fill.
void GodsListScrollController::SortByCol1() {
    Sort(showingNationalParameters ? GODLIST_SORT_KEY::REGION_AMOUNT
                                   : GODLIST_SORT_KEY::TERR_BATTLE);
}
void GodsListScrollController::SortByCol2() {
    Sort(showingNationalParameters ? GODLIST_SORT_KEY::HEART : GODLIST_SORT_KEY::CHR_BATTLE);
}
void GodsListScrollController::SortByCol3() {
    Sort(showingNationalParameters ? GODLIST_SORT_KEY::ECONOMY : GODLIST_SORT_KEY::DEV);
}
void GodsListScrollController::SortByCol4() {
    Sort(showingNationalParameters ? GODLIST_SORT_KEY::GOLD : GODLIST_SORT_KEY::SPEED);
}

// Sorts from the largest value down by insertion and places the rows accordingly. godNodeList
// itself is left untouched.
void GodsListScrollController::Sort(GODLIST_SORT_KEY sort_key) {
    // Every sort starts from the stored order, not from what the last sort showed, so a sort
    // by gold gives the same order whichever column was sorted before.
    std::vector<GodNodeController*> sorted;
    for (GodNodeController* r : godNodeList) {
        const int32_t key = r->SortKeyValue(sort_key);
        // A row goes before the first one with a smaller key, so equal keys keep their stored
        // order. Keys 5, 9, 5 become 9, first 5, second 5.
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](const GodNodeController* o) {
            return o->SortKeyValue(sort_key) < key;
        });
        sorted.insert(at, r);
    }
    // A row is placed by its centre, hence the added half: the first three lie at y -36, -108 and
    // -180.
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i]->node()->localPosition = {0, -(static_cast<float>(i) + 0.5f) * kRowHeight, 0};
    shown_ = sorted;
}

std::vector<GodNodeController*> GodsListScrollController::ShownRows() const {
    return shown_;
}

// Builds the dialog with headings, viewport and buttons but no rows; those come with Open.
// godDataBoxCtr stays null here and is set by the caller or by FindScene.
GodsListScrollController* BuildGodsList(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {520, 900};
    MessageBoxController* mbc = MakeMessageBox(s, parent, "godsList", look);
    auto* list = s.AddBehaviour<GodsListScrollController>(mbc->node());
    list->mbCtr = mbc;
    Node* panel = mbc->msgBoxObj;
    dp::Bilingual(s, mbc->titleText, FixedText("mainscene.godsList.title").ja,
                  FixedText("mainscene.godsList.title").en);
    mbc->titleText->localPosition.y = 404;
    mbc->messageText->SetActive(false);

    dp::Bilingual(s,
                  dp::Text(s, panel, "NameHeading", {kNameX, 346}, 22, {160, 0},
                           engine::TextAlign::Center, true),
                  FixedText("mainscene.name").ja, FixedText("mainscene.name").en);
    // The column headings are the sort buttons.
    Node** tops[] = {&list->topTextCol1, &list->topTextCol2, &list->topTextCol3,
                     &list->topTextCol4};
    // Same order as tops, so that heading i and sort i belong to one column.
    void (GodsListScrollController::*const sorts[])() = {
        &GodsListScrollController::SortByCol1, &GodsListScrollController::SortByCol2,
        &GodsListScrollController::SortByCol3, &GodsListScrollController::SortByCol4};
    for (int i = 0; i < 4; ++i) {
        engine::Button* b = dp::TextButton(s, panel, "godsListCol" + std::to_string(i + 1),
                                           {kColumnX[i], 346}, {66, 64}, "", dp::kSoftInk, 16);
        *tops[i] = b->node()->FindChild("Label");
        // The short English headings need the whole cell, or "Ecnmy." breaks before its stop.
        if (auto* t = (*tops[i])->ShapeAs<engine::TextShape>()) t->box.x = 66;
        // The method pointer is copied into the handler, since the local array is gone by the time
        // of a click.
        b->onClick = [list, sort = sorts[i]] {
            if (list->gdc != nullptr) list->gdc->PlayChangeSound();
            (list->*sort)();
        };
    }

    Node* viewport = s.CreateNode("godsListViewport", panel);
    // The centre comes to y -18, which puts the top edge at 306 and the bottom at -342. The
    // headings end at 314, so a gap of 8 remains.
    viewport->localPosition = {0, 346 - 36 - kViewportHeight / 2 - 4, 0};
    viewport->shape = engine::RectShape{{kListWidth, kViewportHeight}};
    viewport->color = {0.93f, 0.88f, 0.78f, 1};
    viewport->order = 2;
    auto* scroll = s.AddBehaviour<engine::ScrollList>(viewport);
    Node* content = s.CreateNode("godsListContent", viewport);
    scroll->content = content;
    list->contentObj = content;

    mbc->okButtonObj->SetName("godsListOK");
    // Close moves left to make room for the switch button: at 220 wide and centred on -120 and
    // 120, the two leave a gap of 20.
    mbc->okButtonObj->localPosition.x = -120;
    mbc->okButtonObj->shape = engine::RectShape{{220, 72}};
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), FixedText("mainscene.close").ja,
                  FixedText("mainscene.close").en);
    if (auto* ok = mbc->OkButton()) ok->onClick = [list] { list->Close(); };
    engine::Button* sw =
        dp::TextButton(s, panel, "godsListSwitch", {120, mbc->okButtonObj->localPosition.y},
                       {220, 72}, "", dp::kGreen);
    dp::BilingualButton(s, sw, FixedText("mainscene.switchView").ja,
                        FixedText("mainscene.switchView").en);
    sw->onClick = [list] {
        if (list->gdc != nullptr) list->gdc->PlayChangeSound();
        list->SwitchParameters();
    };
    return list;
}

}  // namespace talvenor::game
