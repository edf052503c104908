/*
 * Fills and runs the sword list dialog. BuildItemScroll makes the fixed parts once; OpenView,
 * OpenEquip and OpenEnhance then have InitializeItemScroll rebuild the rows for one god and one
 * mode before the box opens. rows_ holds the rows in display order, and Sort, through LayOutRows,
 * is what places them. In battle mode the ticked toggle is the choice that Equip reads, while
 * Disarm clears both the ticks and the player's equipped sword. The last sort key outlives each
 * rebuild.
 */
#include "game/items/ItemScrollController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Toggle.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceWeaponMsgBoxController.h"
#include "game/items/ItemNodeController.h"
#include "game/items/SwordListBattle.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/TutorialsController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;
using engine::Vec2;

namespace {

constexpr float kListWidth = 480;
// 420 / 84 (kRowHeight) = 5 whole rows, so a change of row height needs a new value here too.
constexpr float kViewportHeight = 420;                       // five rows
// Offsets from the row's centre; the 480-wide list runs from -240 to 240.
constexpr float kColumnX[] = {-150, -2, 54, 104, 154, 206};  // name, durability, O, D, T, special

}  // namespace

// Fills only the pointers that are still null, so repeated calls cost little and an entry point
// may run before Start. Either pointer can still be null afterwards, which is why the callers test
// them.
void ItemScrollController::FindScene() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (enhWpnMsgBoxCtr == nullptr)
        enhWpnMsgBoxCtr = scene()->FindBehaviour<EnhanceWeaponMsgBoxController>();
}

void ItemScrollController::Start() {
    FindScene();
    // Rows() hands back a copy, and rows_ is emptied right after the loop so no pointer to a
    // destroyed row stays behind.
    for (ItemNodeController* r : Rows()) scene()->Destroy(r->node());
    rows_.clear();
}

std::vector<ItemNodeController*> ItemScrollController::Rows() const {
    return rows_;
}

// Reads the sword's present values on each call, so a sort reflects durability and grades as they
// are at that moment.
int32_t ItemScrollController::SortWeight(const ItemData& item, ITEM_LIST_SORT_KEY key) {
    switch (key) {
        case ITEM_LIST_SORT_KEY::DUR:
            return item.durability;
        case ITEM_LIST_SORT_KEY::OFF:
            return item.GetOffenseGradeInt();
        case ITEM_LIST_SORT_KEY::DEF:
            return item.GetDefenseGradeInt();
        case ITEM_LIST_SORT_KEY::TRK:
            return item.GetTrickGradeInt();
        case ITEM_LIST_SORT_KEY::SPC:
            return item.GetSpecialAttackInt();
    }
    // A key outside the listed cases weighs 0 for every sword, which would make them all equal.
    return 0;
}

// Throws away the old rows and builds new ones for the god's swords, then shows the buttons that
// fit the mode and sorts. It does not open the box; the Open methods do that after it returns.
void ItemScrollController::InitializeItemScroll(GOD god, SCROLL_MODE scroll_mode) {
    FindScene();
    scrollMode = scroll_mode;
    shownGod = god;
    for (ItemNodeController* r : rows_) {
        // The old rows go at the end of the frame; until then they must neither be found by
        // name nor catch a tap.
        r->node()->SetName("swordRowRemoved");
        r->node()->SetActive(false);
        scene()->Destroy(r->node());
    }
    // Emptied at once, although the nodes live until the end of the frame, so Sort and Equip do
    // not reach a removed row.
    rows_.clear();
    // Leaving here gives an empty list and keeps the button groups as they were.
    if (gdc == nullptr || contentObj == nullptr) return;

    const std::vector<ItemData*> swords = gdc->GetOwnedWeaponsList(god);
    std::string equipped;
    // Used only in BATTLE mode, to tick the sword the player already carries.
    if (gdc->playerGodData != nullptr && gdc->playerGodData->itemDataEquipWeapon != nullptr)
        equipped = gdc->playerGodData->itemDataEquipWeapon->name;

    engine::Scene& s = *scene();
    for (ItemData* sword : swords) {
        Node* row = s.CreateNode("swordRow_" + sword->name, contentObj);
        row->localScale = {1, 1};
        row->shape = engine::RectShape{{kListWidth - 8, kRowHeight - 8}};
        row->order = 3;
        auto* button = s.AddBehaviour<engine::Button>(row);
        button->normalColor = dp::kCell;
        button->highlightColor = {dp::kCell.r * 0.88f, dp::kCell.g * 0.88f, dp::kCell.b * 0.88f, 1};
        button->disabledColor = dp::kCell;
        auto* item = s.AddBehaviour<ItemNodeController>(row);
        item->gdc = gdc;
        item->itemScrollCtr = this;
        item->toggleGroup = toggleGroup;
        // The button and the item sit on the same row node, so the captured pointer goes when the
        // button goes.
        button->onClick = [item] { item->OnClickWeapon(); };

        Node* highlight = dp::Panel(s, row, "Highlight", {0, 0}, {kListWidth - 8, kRowHeight - 8},
                                    {1.0f, 0.86f, 0.52f, 1});
        highlight->order = 4;
        highlight->SetActive(false);
        item->highlightImage = highlight;

        // In equip mode the box takes the row's left end and the name moves clear of it.
        const bool withBox = scroll_mode == SCROLL_MODE::BATTLE;
        // In equip mode the name is centred on -150 + 30 = -120 and is 120 wide, so it starts at
        // -180. The toggle box is 44 wide around -240 + 30 = -210 and ends at -188.
        const float nameX = kColumnX[0] + (withBox ? 30.0f : 0.0f);
        item->itemNameText =
            dp::Text(s, row, "Name", {nameX, 0}, ItemNodeController::kNameFontSize,
                     {withBox ? 120.0f : 170.0f, kRowHeight - 8}, engine::TextAlign::Center, true);
        item->itemDurabilityText = dp::Text(s, row, "Durability", {kColumnX[1], 0}, 24, {80, 0});
        item->itemOffenseText = dp::Text(s, row, "Offense", {kColumnX[2], 0}, 28, {44, 0},
                                         engine::TextAlign::Center, true);
        item->itemDefenseText = dp::Text(s, row, "Defense", {kColumnX[3], 0}, 28, {44, 0},
                                         engine::TextAlign::Center, true);
        item->itemTrickText = dp::Text(s, row, "Trick", {kColumnX[4], 0}, 28, {44, 0},
                                       engine::TextAlign::Center, true);
        item->itemSpecialText = dp::Text(s, row, "Special", {kColumnX[5], 0}, 22, {60, 0});

        // Each row gets a toggle whatever the mode. Its active flag tells whether the sword can be
        // chosen, and OpenEquip and Equip both go by that flag.
        Node* t = s.CreateNode("swordToggle_" + sword->name, row);
        t->localPosition = {-kListWidth / 2 + 30, 0, 0};
        t->shape = engine::RectShape{{44, 44}};
        t->color = dp::kSoftInk;
        t->order = 7;
        auto* toggle = s.AddBehaviour<engine::Toggle>(t);
        Node* check = dp::Panel(s, t, "Checkmark", {0, 0}, {28, 28}, dp::kRed);
        check->order = 8;
        toggle->checkmark = check;
        toggle->SetIsOn(false, false);
        toggle->SetGroup(toggleGroup);
        item->toggle = toggle;
        if (scroll_mode == SCROLL_MODE::BATTLE) {
            // A sword at durability 0 keeps its row but loses its box, so it is neither counted as
            // usable nor picked by Equip, even if it is the one now carried.
            t->SetActive(sword->durability > 0);
            if (sword->durability > 0 && sword->name == equipped) toggle->SetIsOn(true, false);
        } else {
            t->SetActive(false);
        }
        item->SetItemData(sword);
        AdoptDrawPlace(*row, *contentObj);
        rows_.push_back(item);
    }
    // VIEW and ENHANCE share one button group; only BATTLE shows the equip group.
    const bool battle = scroll_mode == SCROLL_MODE::BATTLE;
    if (buttonsEquipWeaponObj != nullptr) buttonsEquipWeaponObj->SetActive(battle);
    if (buttonsViewItemListObj != nullptr) buttonsViewItemListObj->SetActive(!battle);
    // The ScrollList sits on the content's parent. Seven rows give a height of 7 * 84 = 588
    // against the 420 in view, and the offset goes back to 0 so a rebuilt list starts at its top.
    if (auto* list = contentObj->parent()->GetBehaviour<engine::ScrollList>()) {
        list->contentHeight = kRowHeight * static_cast<float>(rows_.size());
        list->SetOffset(0);
    }
    // This also gives the new rows their positions, which are set nowhere else. Equal swords
    // follow the order of GetOwnedWeaponsList, since a rebuild drops the effect of earlier sorts.
    Sort(lastItemSortKey);
}

// Takes the given order over as rows_ and stacks the rows downward. The added half row places each
// row by its centre: row 0 at -0.5 * 84 = -42, row 1 at -1.5 * 84 = -126.
void ItemScrollController::LayOutRows(const std::vector<ItemNodeController*>& rows) {
    rows_ = rows;
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->node()->localPosition = {0, -(static_cast<float>(i) + 0.5f) * kRowHeight, 0};
}

// Reorders the present rows and leaves lastItemSortKey alone, so a key passed straight in lasts
// only until the next rebuild. Every row must already have its item data.
void ItemScrollController::Sort(ITEM_LIST_SORT_KEY sort_key) {
    if (!IsDefined(sort_key)) return;
    // Insertion before the first strictly smaller key: equal keys keep the order they came in,
    // so one sort after another breaks ties by the earlier sort.
    std::vector<ItemNodeController*> sorted;
    for (ItemNodeController* r : rows_) {
        const int32_t key = SortWeight(*r->GetItemData(), sort_key);
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](ItemNodeController* o) {
            return SortWeight(*o->GetItemData(), sort_key) < key;
        });
        // With durabilities A 30, B 50 and C 30, B goes in front of A, then C finds nothing below
        // 30 and goes to the end: B, A, C.
        sorted.insert(at, r);
    }
    LayOutRows(sorted);
}

// The key is stored as well as used, because InitializeItemScroll sorts by the stored one when the
// dialog opens again. The other four heading handlers work the same way.
void ItemScrollController::SortByDurability() {
    lastItemSortKey = ITEM_LIST_SORT_KEY::DUR;
    Sort(lastItemSortKey);
}
void ItemScrollController::SortByOffense() {
    lastItemSortKey = ITEM_LIST_SORT_KEY::OFF;
    Sort(lastItemSortKey);
}
void ItemScrollController::SortByDefense() {
    lastItemSortKey = ITEM_LIST_SORT_KEY::DEF;
    Sort(lastItemSortKey);
}
void ItemScrollController::SortByTrick() {
    lastItemSortKey = ITEM_LIST_SORT_KEY::TRK;
    Sort(lastItemSortKey);
}
void ItemScrollController::SortBySpecialAttack() {
    lastItemSortKey = ITEM_LIST_SORT_KEY::SPC;
    Sort(lastItemSortKey);
}
// Weighs the swords again without rebuilding the rows, so changed values move a row while equal
// ones keep their present order.
void ItemScrollController::SortByLastSortKey() {
    Sort(lastItemSortKey);
}

// Works for any god, not just the player's. The scene lookup is left to InitializeItemScroll, as
// nothing before it needs gdc.
void ItemScrollController::OpenView(GodData* gd) {
    if (gd == nullptr || mbc == nullptr) return;
    mbc->Activate(true);
    mbc->setMessageText(FormatText("items.listOfSwordsOwnedBy", true, gd->GetNameText()),
                        FormatText("items.listOfSwordsOwnedBy", false, gd->GetNameText()));
    InitializeItemScroll(gd->god, SCROLL_MODE::VIEW);
    mbc->Open();
}

// Fills the list before choosing the message, because the text and the Equip button both depend on
// how many rows can be chosen.
void ItemScrollController::OpenEquip() {
    FindScene();
    if (gdc == nullptr || gdc->playerGodData == nullptr || mbc == nullptr) return;
    mbc->Activate(true);
    // Must be noted on opening: Disarm clears the equipped sword at once, and Equip later needs to
    // know whether there was one.
    initiallyEquipped = gdc->playerGodData->itemDataEquipWeapon != nullptr;
    InitializeItemScroll(gdc->playerGod, SCROLL_MODE::BATTLE);
    // With nothing to choose the list says so, and Equip is not offered on an empty list.
    size_t usable = 0;
    // Swords at durability 0 have an inactive toggle, so a list with rows can still count as
    // having nothing to choose.
    for (ItemNodeController* r : rows_)
        if (r->toggle != nullptr && r->toggle->node()->activeSelf()) ++usable;
    if (usable == 0)
        mbc->setMessageText(FixedText("items.youHaveNoSwordYou").ja,
                            FixedText("items.youHaveNoSwordYou").en);
    else
        mbc->setMessageText(FixedText("items.chooseTheSwordToEquip").ja,
                            FixedText("items.chooseTheSwordToEquip").en);
    // Found by the name BuildItemScroll gives it; if the two names differ, the button is no longer
    // switched here.
    if (Node* equip =
            buttonsEquipWeaponObj ? buttonsEquipWeaponObj->FindChild("swordListEquip") : nullptr)
        if (auto* b = equip->GetBehaviour<engine::Button>()) b->interactable = usable > 0;
    mbc->Open();
    // The list can also open outside a battle, and then no tutorial is asked for.
    if (playerBattle != nullptr && playerBattle->InBattle() && gdc->tutorialsCtr != nullptr)
        gdc->tutorialsCtr->CheckAndOpen(TUTORIAL::BATTLE_EQUIP, 0);
}

// A ticked box equips that sword and closes the list. No tick means going without a sword: the
// equipped one is cleared and the no-sword box opens.
void ItemScrollController::Equip() {
    FindScene();
    if (gdc == nullptr || gdc->playerGodData == nullptr) return;
    ItemNodeController* chosen = nullptr;
    // The active check matters as much as the tick, since it keeps out rows that offer no choice.
    // The shared toggle group is what holds the ticks to one; were there more, the lowest row
    // would win.
    for (ItemNodeController* r : rows_)
        if (r->toggle != nullptr && r->toggle->node()->activeSelf() && r->toggle->isOn())
            chosen = r;
    if (chosen != nullptr) {
        gdc->PlayOKSound();
        // The battle writes the log line and repeats the prompt when the player's turn waits.
        if (playerBattle != nullptr && playerBattle->InBattle())
            playerBattle->Equip(chosen->GetItemData());
        else
            gdc->playerGodData->itemDataEquipWeapon = chosen->GetItemData();
        Close();
        return;
    }
    gdc->PlayCancelSound();
    if (noWeaponConfirmMBC != nullptr)
        noWeaponConfirmMBC->Open(FixedText("items.noSword").ja, FixedText("items.noSword").en,
                                 FixedText("items.youWillFightWithoutA").ja,
                                 FixedText("items.youWillFightWithoutA").en);
    GodData* player = gdc->playerGodData;
    player->itemDataEquipWeapon = nullptr;
    // Disarm has already let go of the sword, so the battle would see no change to report;
    // the list knows the player came in armed.
    if (initiallyEquipped && playerBattle != nullptr && playerBattle->InBattle())
        playerBattle->ReportDisarmed(*player);
}

// Takes effect at once, without waiting for Equip. With every tick gone, pressing Equip next takes
// the no-sword branch unless the player ticks another box.
void ItemScrollController::Disarm() {
    if (gdc != nullptr && gdc->playerGodData != nullptr) {
        gdc->PlayChangeSound();
        gdc->playerGodData->itemDataEquipWeapon = nullptr;
    }
    for (ItemNodeController* r : rows_)
        if (r->toggle != nullptr) r->toggle->SetIsOn(false, false);
}

// Looks the scene up first because the player's god is read from gdc here, before
// InitializeItemScroll does its own lookup.
void ItemScrollController::OpenEnhance() {
    FindScene();
    if (gdc == nullptr || mbc == nullptr) return;
    mbc->Activate(true);
    mbc->setMessageText(FixedText("items.chooseTheSwordToEnhance").ja,
                        FixedText("items.chooseTheSwordToEnhance").en);
    InitializeItemScroll(gdc->playerGod, SCROLL_MODE::ENHANCE);
    mbc->Open();
}

// Opens the enhancement box for one sword and leaves this list open behind it.
void ItemScrollController::OnClickEnhanceWeapon(ItemData* item_data) {
    FindScene();
    if (enhWpnMsgBoxCtr != nullptr && item_data != nullptr) enhWpnMsgBoxCtr->Open(item_data);
}

// Only the box closes. The rows stay in rows_ until the next InitializeItemScroll replaces them.
void ItemScrollController::Close() {
    if (mbc != nullptr) mbc->Close();
}

// Builds everything except the rows. gdc is not set here but found later by FindScene, so the
// button handlers test it before playing a sound.
ItemScrollController* BuildItemScroll(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {500, 820};
    look.okJPN = FixedText("items.enhanceMenu.close").ja;
    look.okENG = FixedText("items.enhanceMenu.close").en;
    MessageBoxController* mbc = MakeMessageBox(s, parent, "swordList", look);
    // The controller lives on the message box's own node, so the two share one lifetime.
    auto* isc = s.AddBehaviour<ItemScrollController>(mbc->node());
    isc->mbc = mbc;
    Node* panel = mbc->msgBoxObj;
    mbc->titleText->localPosition.y = 372;
    dp::Bilingual(s, mbc->titleText, FixedText("items.swords").ja, FixedText("items.swords").en);
    mbc->messageText->localPosition.y = 326;
    if (auto* t = mbc->messageText->ShapeAs<engine::TextShape>()) t->fontSize = 19;

    // Column headings double as the sort buttons.
    const char* keys[] = {"DUR", "OFF", "DEF", "TRK", "SPC"};
    const BilingualText* labels[] = {&FixedText("items.sort.dur"), &FixedText("items.sort.off"),
                                     &FixedText("items.sort.def"), &FixedText("items.sort.trk"),
                                     &FixedText("items.sort.spc")};
    // The five arrays run in parallel. Their entries must keep the same order, or a heading would
    // sort by another column's value.
    const float headX[] = {kColumnX[1], kColumnX[2], kColumnX[3], kColumnX[4], kColumnX[5]};
    const float headW[] = {84, 50, 50, 50, 56};
    void (ItemScrollController::*const sorts[])() = {
        &ItemScrollController::SortByDurability, &ItemScrollController::SortByOffense,
        &ItemScrollController::SortByDefense, &ItemScrollController::SortByTrick,
        &ItemScrollController::SortBySpecialAttack};
    for (int i = 0; i < 5; ++i) {
        engine::Button* b =
            dp::TextButton(s, panel, std::string("swordSort") + keys[i], {headX[i], 268},
                           {headW[i], 56}, labels[i]->en, dp::kSoftInk, 16);
        dp::BilingualButton(s, b, labels[i]->ja, labels[i]->en);
        // The method pointer is captured by value because the sorts array is gone once this
        // function returns.
        b->onClick = [isc, sort = sorts[i]] {
            if (isc->gdc != nullptr) isc->gdc->PlayChangeSound();
            (isc->*sort)();
        };
    }
    dp::Text(s, panel, "NameHeading", {kColumnX[0], 268}, 22, {150, 0}, engine::TextAlign::Center,
             true);
    dp::Bilingual(s, panel->FindChild("NameHeading"), FixedText("items.sword").ja,
                  FixedText("items.sword").en);

    Node* viewport = s.CreateNode("swordListViewport", panel);
    // The headings are 56 high around 268, so they end at 240. The centre works out as 268 - 28 -
    // 210 - 6 = 24, which puts the viewport's top at 234, 6 below them.
    viewport->localPosition = {0, 268 - 28 - kViewportHeight / 2 - 6, 0};
    viewport->shape = engine::RectShape{{kListWidth, kViewportHeight}};
    viewport->color = {0.93f, 0.88f, 0.78f, 1};
    viewport->order = 2;
    auto* list = s.AddBehaviour<engine::ScrollList>(viewport);
    // Must stay a direct child of the viewport: InitializeItemScroll reaches the ScrollList
    // through the content's parent.
    Node* content = s.CreateNode("swordListContent", viewport);
    list->content = content;
    isc->contentObj = content;
    isc->toggleGroup = s.AddBehaviour<engine::ToggleGroup>(content);
    // Having no box ticked is a valid state here; Equip reads it as fighting without a sword.
    isc->toggleGroup->allowSwitchOff = true;

    const float buttonsY = -350;
    const float equipY = -260;
    // The message box's own OK closes the view and enhance lists; in battle the equip buttons
    // take its place.
    isc->buttonsViewItemListObj = s.CreateNode("swordListViewButtons", panel);
    mbc->okButtonObj->SetName("swordListClose");
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), FixedText("items.enhanceMenu.close").ja,
                  FixedText("items.enhanceMenu.close").en);
    mbc->okButtonObj->localPosition.y = buttonsY;
    if (auto* ok = mbc->OkButton())
        ok->onClick = [isc] {
            if (isc->gdc != nullptr) isc->gdc->PlayCancelSound();
            isc->Close();
        };
    isc->buttonsEquipWeaponObj = s.CreateNode("swordListEquipButtons", panel);
    engine::Button* equip = dp::TextButton(s, isc->buttonsEquipWeaponObj, "swordListEquip",
                                           {110, equipY}, {200, 80}, "Equip");
    dp::BilingualButton(s, equip, FixedText("items.equip").ja, FixedText("items.equip").en);
    equip->onClick = [isc] { isc->Equip(); };
    engine::Button* disarm = dp::TextButton(s, isc->buttonsEquipWeaponObj, "swordListDisarm",
                                            {-110, equipY}, {200, 80}, "Disarm", dp::kGrey);
    dp::BilingualButton(s, disarm, FixedText("items.disarm").ja, FixedText("items.disarm").en);
    disarm->onClick = [isc] { isc->Disarm(); };
    // Hidden until InitializeItemScroll runs in BATTLE mode.
    isc->buttonsEquipWeaponObj->SetActive(false);

    MessageBoxLook noLook;
    noLook.size = {440, 280};
    // Made under the same parent as the list, not inside it, so it opens and closes on its own.
    MessageBoxController* no = MakeMessageBox(s, parent, "noSword", noLook);
    if (auto* ok = no->OkButton())
        ok->onClick = [no] {
            if (no->gdc != nullptr) no->gdc->PlayOKSound();
            no->Close();
        };
    isc->noWeaponConfirmMBC = no;
    return isc;
}

}  // namespace talvenor::game
