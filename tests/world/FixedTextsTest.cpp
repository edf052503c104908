/*
 * Checks the game's two-language texts from three sides: the content files against a table of
 * expected wording, the string literals in the game sources against the loaded catalogue, and the
 * loader and formatter against small files made for the purpose. LoadTextCatalog turns a folder
 * into a catalogue, and InstallGameTexts makes one the source for FixedText and FormatText, which
 * take no catalogue argument. That installed catalogue is shared by the tests of one process, so
 * the test that swaps it puts the real one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>

#include "game/world/ContentLoader.h"
#include "game/world/TextCatalog.h"

namespace fs = std::filesystem;
using namespace talvenor::game;

namespace {

// The folder with the real texts, below a content path that comes in as a macro. The wording test
// and the key test load it directly, and the placeholder test uses it to restore the installed
// catalogue.
const fs::path kTexts = fs::path(TALVENOR_CONTENT_DIR) / kTextsFolderName;

// The texts as the code held them before they moved to content/texts, byte for byte.
struct OldLiteral {
    // The full key as the catalogue knows it: the part before the first dot names the subsystem,
    // and the rest may hold more dots, as in "gods.chronicle.amount.all". A key can also be the
    // front part of another, as "mainscene.develop" is of "mainscene.develop.ask", so keys are
    // looked up whole.
    const char* key;
    // Placeholders are numbered by argument and not by position, so the two languages may use them
    // in a different order. In "persistence.savedAt" the Japanese text starts with {0}, the year,
    // while the English one puts it third, after {1} and {2}.
    const char* ja;
    // Spaces and line breaks are part of the text. "gods.chronicle.amount.all" ends in a space in
    // English, and "gods.chronicle.area.europe" has none between {0} and its name, so trimming
    // either kind of text in an editor would be a real change and fail the comparison.
    const char* en;
};
// A deliberate change to a text that is listed here needs the same change in its row. Long texts
// are split into neighbouring literals, which the compiler joins without adding anything: in
// "gods.chronicle.history.interrupted" the split falls inside a placeholder, and the pieces ending
// in "{" and starting with "4}" become {4}. Rows with equal Japanese cannot simply be merged,
// since the English may differ, as with "Others" and "OTHERS" for "battlescreen.others" and
// "battlescreen.others2".
const OldLiteral kOldLiterals[] = {
    {"ui.bgm.title", "BGM変更", "Change BGM"},
    {"ui.bgm.westEurope", "西ヨーロッパ", "West Europe"},
    {"ui.bgm.eastEurope", "東ヨーロッパ", "East Europe"},
    {"ui.bgm.persia", "ペルシャ", "Persia"},
    {"ui.bgm.india", "インド", "India"},
    {"ui.bgm.china", "中国", "China"},
    {"ui.bgm.korea", "朝鮮", "Korea"},
    {"ui.bgm.japan", "日本", "Japan"},
    {"ui.bgm.none", "なし", "Silence"},
    {"items.enhanceMenu.title", "強化", "ENHANCE"},
    {"items.enhanceMenu.message", "金と強化石を使って強化します", "Spend gold and stones"},
    {"items.enhanceMenu.parameters", "能力を強化", "Enhance Parameters"},
    {"items.enhanceMenu.sword", "霊剣を強化", "Enhance a Sword"},
    {"items.enhanceMenu.close", "閉じる", "Close"},
    {"battle.seizure.title", "奪取", "Seizure"},
    {"battle.seizure.intro", "{0}の持っていた以下を奪いました。\n", "Taken below from {0}.\n"},
    {"battle.seizure.gold", "・金：{0}\n", "・Gold: {0}\n"},
    {"battle.seizure.stone", "・強化石：{0}\n", "・Enhancement Stone: {0}\n"},
    {"battle.seizure.sword", "・霊剣：{0}\n", "・Sword: {0}\n"},
    {"battle.seizure.economy", "・経済力：{0}\n", "・Economy: {0}\n"},
    {"battle.backToBefore.fromAutoSave",
     "戦闘をやめて、戦闘前の状態に戻りますか？\n（最後の自動保存から再開します）",
     "Stop the battle and go back to before it?\n(The game resumes from the last automatic save.)"},
    {"battle.backToBefore.regionsBack",
     "戦闘をやめて、戦闘前の状態に戻りますか？\n（この戦闘で動いた領域は元に戻ります）",
     "Stop the battle and go back to before it?\n(Any region moved in this battle goes back.)"},
    {"mainscene.godDead.title", "消滅", "DISAPPEARANCE"},
    {"mainscene.godDead.message", "{0}は全ての支配領域を失い、歴史からその名を消しました・・・",
     "{0} has lost all its region and vanished from history..."},
    {"mainscene.battleType.title", "戦闘の種類", "BATTLE TYPE"},
    {"mainscene.battleType.territorial", "領土戦（列を奪う）", "Territorial Battle"},
    {"mainscene.battleType.chronical", "年代戦（年代を奪う）", "Chronical Battle"},
    {"mainscene.battleType.cancel", "やめる", "Cancel"},
    {"ui.close", "閉じる", "Close"},
    {"ui.cancel", "キャンセル", "Cancel"},
    {"network.idHeader", "あなたのネットワークID： {0}", "Your Network ID: {0}"},
    {"battle.turn", "\n{0}のターン！\n", "{0}'s turn!\n"},
    {"battle.equip", "{0}は霊剣「{1}」を装備した。\n", "{0} equipped the sword '{1}'.\n"},
    {"battle.title.chronical", "年代戦", "Chronical Battle"},
    {"battle.title.territorial", "領土戦", "Territorial Battle"},
    {"battlescreen.yourTurn", "あなたのターン", "Your turn"},
    {"battlescreen.waiting", "ゲージがたまるまで待機中…", "Waiting for your gauge..."},
    {"flow.chooser.level", "＜レベル：{0}＞", "<Lv. {0}>"},
    {"flow.newGamePlus.title", "強くてニューゲーム", "New Game+"},
    {"flow.setParameters.message",
     "{0}で新たにゲームを始めます。\n下の枠内をタップして能力を決めて下さい。",
     "Starting a new game with {0}.\nTap inside the frame below to fix the parameters"},
    {"items.finding.gold", "ゴールド", "Gold"},
    {"items.finding.stone", "強化石", "Enhancement Stone"},
    {"persistence.savedAt", "{0}年{1}月{2}日 {3}:{4}{5}", "{1}/{2}/{0} {3}:{4} {5}"},
    {"persistence.clock.am", "午前", "AM"},
    {"persistence.clock.pm", "午後", "PM"},
    {"persistence.played", "{0}時間{1}分", "{0} hr.  {1} min."},
    {"scenes.resume", "前回のゲームを再開する", "Resume Last Game"},
    {"scenes.resume.god", "\n（{0}）", "\n({0})"},
    {"mainscene.message.chooseCommand", "コマンドを選択して下さい", "Choose the next command"},
    {"mainscene.message.chooseBlank", "入植する歴史的空白を選んで下さい",
     "Choose the historical blank to colonize."},
    {"mainscene.message.chooseEnemy", "攻め込む国神を選んで下さい",
     "Choose the country to invade."},
    {"network.connectionErrorTitle", "通信エラー", "CONNECTION ERROR"},
    {"network.connectionErrorMsg",
     "通信エラーが発生しました。通信環境を確認の上、再トライして下さい。",
     "A connection error occurred. Please check your connectiong status and try again."},
    {"network.errorTitle", "エラー", "ERROR"},
    {"network.timeoutTitle", "通信エラー", "ERROR"},
    {"network.timeoutMsg", "接続が時間切れになりました。通信環境を確認の上、再トライして下さい。",
     "Connectiong timed-up. Please check your connectiong status and try again."},
    {"network.downloadErrorMsg",
     "ダウンロード時にエラーが発生しました。通信環境とネットワークIDを確認して下さい。",
     "Error occurred during the download. Please check the connection status and the network ID."},
    {"network.passcodeMsg",
     "パスコードがマッチしません。ネットワークIDとパスコードを再確認して下さい。",
     "Invalid Passcode. Please check the network ID and the Passcode again"},
    {"network.passcodeOrDamagedNote",
     "\n(パスコードが違うか、ダウンロードしたファイルが壊れています。)",
     "\n(Either the passcode is wrong or the downloaded file is damaged.)"},
    {"network.damagedMsg",
     "ダウンロードしたファイルが壊れています。もう一度アップロードしてから再トライして下さい。",
     "The downloaded file is damaged. Please upload it again and retry."},
    {"network.newerVersionMsg",
     "ダウンロードしたデータは新しいバージョンのゲームで作られています。ゲームを更新して下さい。",
     "The downloaded data was made by a newer version of the game. Please update the game."},
    {"network.noSavesInDownloadMsg", "ダウンロードしたデータにはセーブデータがありません。",
     "The downloaded data holds no saved game."},
    {"network.badIDMsg", "ネットワークIDかパスコードの形式が正しくありません。",
     "The network ID or the passcode is not in the right form."},
    {"network.noIDForUploadMsg",
     "ネットワークIDがまだありません。通信環境を確認の上、再トライして下さい。",
     "You have no network ID yet. Please check the connection status and try again."},
    {"network.noSavesForUploadMsg",
     "アップロードするセーブデータがありません。ゲームを一度セーブしてから再トライして下さい。",
     "There is no saved game to upload. Please save a game first and try again."},
    {"network.storeRefusedMsg",
     "データを書き込めませんでした。端末の空き容量を確認して下さい。元のデータはそのままです。",
     "The data could not be written. Please check the free space of the device. Your own data is "
     "unchanged."},
    {"network.transferredTitle", "データ移行完了", "DATA TRANSFERRED"},
    {"network.transferredMsg", "データ移行が完了しました！", "Data transfer complete!"},
    {"network.creatingUpload", "アップロードデータを作成しています・・・\n暫くお待ち下さい。",
     "Creating a data file to upload... \nPlease wait for a while."},
    {"network.creatingDownload", "ダウンロードしたデータを展開しています・・・\n暫くお待ち下さい。",
     "Extracting data from the downloaded file... \nPlease wait for a while."},
    {"network.orbTitle", "オーブ取得", "GOT ORB"},
    {"network.orbMsg", "日付が変わりました。ログインボーナスとして、オーブ1個を入手しました！",
     "The date has changed. You have obtained 1 orb for your first log-in today."},
    {"battle.selectACommand", "コマンドを選んでください。\n", "Select a command.\n"},
    {"battle.postBattleProcessing", "戦後処理中...", "Post Battle Processing..."},
    {"battlescreen.others", "その他", "Others"},
    {"battlescreen.close", "閉じる", "Close"},
    {"battlescreen.others2", "その他", "OTHERS"},
    {"battlescreen.howToBattle", "戦闘の遊び方", "How to Battle"},
    {"battlescreen.backToBeforeBattle", "戦闘前に戻る", "Back to Before Battle"},
    {"battlescreen.howToBattle2", "戦闘の遊び方", "HOW TO BATTLE"},
    {"battlescreen.aSideActsWhenIts",
     "・時間ゲージが満ちた側のターンになります。\n・攻撃：攻撃力と知力、霊剣、ハートでダメージが決"
     "まります。\n・装備：戦う霊剣を選びます。霊剣は戦闘ごとに選び直します。\n・占領：攻め込んだ側"
     "が空白領域を自分のものにします。\n・後退：攻め込まれた側が戦闘領域を手放し、その分ハートを回"
     "復します。\n・戦闘停止：攻め込んだ側が占領した領域を確定して戦闘を終えます。\n\n攻め込んだ側"
     "のハートが0になるか、全ての戦闘領域を占領すると戦闘は終わります。",
     "- A side acts when its time gauge is full.\n- Attack: offense, intellect, the sword and the "
     "heart decide the damage.\n- Equip: choose the sword to fight with. Swords are chosen afresh "
     "in every battle.\n- Occupy: the invader takes the blank battle region.\n- Retreat: the "
     "invaded side gives up battle region and recovers as much heart.\n- Cease: the invader keeps "
     "the region it occupied and ends the battle.\n\nThe battle ends when the invader's heart "
     "reaches 0 or it holds the whole battle region."},
    {"battlescreen.goBack", "戻る", "Go back"},
    {"battlescreen.cancel", "やめる", "Cancel"},
    {"battlescreen.backToBeforeBattle2", "戦闘前に戻る", "BACK TO BEFORE BATTLE"},
    {"battlescreen.battleRegion", "戦闘領域", "Battle region"},
    {"battlescreen.paralyzed", "マヒ", "PARALYZED"},
    {"battlescreen.turn", "ターン！", "TURN!"},
    {"battlescreen.attack", "攻撃", "Attack"},
    {"battlescreen.equip", "装備", "Equip"},
    {"battlescreen.occupy", "占領", "Occupy"},
    {"battlescreen.retreat", "後退", "Retreat"},
    {"battlescreen.cease", "戦闘停止", "Cease"},
    {"battlescreen.ok", "決定", "OK"},
    {"battlescreen.retreat2", "後退", "RETREAT"},
    {"battlescreen.chooseTheBattleRegionTo",
     "手放す戦闘領域の量を選んで下さい\n（その分ハートが回復します）",
     "Choose the battle region to give up.\n(Heart recovers as much.)"},
    {"battlescreen.yes", "はい", "Yes"},
    {"battlescreen.no", "いいえ", "No"},
    {"battlescreen.ceaseBattle", "戦闘停止", "CEASE BATTLE"},
    {"battlescreen.battleResult", "戦闘結果", "BATTLE RESULT"},
    {"battlescreen.seizure", "奪取", "Seizure"},
    {"gods.theCoastOfNorthAfrica", "北アフリカの沿岸部", "the Coast of North Africa"},
    {"gods.balkan", "バルカン半島", "Balkan"},
    {"gods.egypt", "エジプト", "Egypt"},
    {"gods.theEntireKoreanPeninsula", "朝鮮半島の全域", "the entire Korean Peninsula"},
    {"gods.theEntireJapaneseIslands", "日本列島の全域", "the entire Japanese Islands"},
    {"gods.none", "無し", "None"},
    {"gods.developing", "開発中", "Developing"},
    {"gods.increasingHeart", "ハート増強中", "Increasing Heart"},
    {"gods.searching", "探索中", "Searching"},
    {"gods.colonizing", "入植中", "Colonizing"},
    {"gods.enhancing", "強化中", "Enhancing"},
    {"gods.postBattleProcessing", "戦後処理中", "Post Battle Processing"},
    {"items.notEnoughEnhancementStonesTo", "強化石が足りないため、これ以上は強化できません。",
     "Not enough enhancement stones to raise it further."},
    {"items.notEnoughGoldToRaise", "金が足りないため、これ以上は強化できません。",
     "Not enough gold to raise it further."},
    {"items.max", "最大", "MAX"},
    {"items.enhanceParameters", "能力強化", "ENHANCE PARAMETERS"},
    {"items.gold", "金", "Gold"},
    {"items.stones", "強化石", "Stones"},
    {"items.enhance", "強化", "Enhance"},
    {"items.cancel", "キャンセル", "Cancel"},
    {"items.enhanceSword", "霊剣強化", "ENHANCE SWORD"},
    {"items.scv", "連続", "SCV"},
    {"items.successive", "連続", "Successive"},
    {"items.cnt", "反撃", "CNT"},
    {"items.counter", "反撃", "Counter"},
    {"items.prz", "マヒ", "PRZ"},
    {"items.paralyze", "マヒ", "Paralyze"},
    {"items.abs", "吸収", "ABS"},
    {"items.absorb", "吸収", "Absorb"},
    {"items.youHaveNoSwordYou", "装備できる霊剣がありません。", "You have no sword you can equip."},
    {"items.chooseTheSwordToEquip", "装備する霊剣を選んで下さい。", "Choose the sword to equip."},
    {"items.noSword", "霊剣未装備", "NO SWORD"},
    {"items.youWillFightWithoutA", "霊剣を装備せずに戦います。", "You will fight without a sword."},
    {"items.chooseTheSwordToEnhance", "強化する霊剣を選んで下さい", "Choose the sword to enhance"},
    {"items.swords", "霊剣一覧", "SWORDS"},
    {"items.sword", "霊剣名", "Sword"},
    {"items.equip", "装備", "Equip"},
    {"items.disarm", "解除", "Disarm"},
    {"items.enhanceParameters2", "能力を強化", "ENHANCE PARAMETERS"},
    {"items.enhanceSword2", "霊剣を強化", "ENHANCE SWORD"},
    {"mainscene.none", "無し", "None"},
    {"mainscene.command", "実行中", "Command"},
    {"mainscene.swords", "霊剣一覧", "Swords"},
    {"mainscene.ranking", "ランキング", "Ranking"},
    {"mainscene.close", "閉じる", "Close"},
    {"mainscene.battle", "戦闘", "Battle"},
    {"mainscene.battleNeedsGoldEqualTo", "戦闘にはハートと\n同数の金が必要です",
     "Battle needs gold\nequal to your heart"},
    {"mainscene.regn", "支配領域", "Regn."},
    {"mainscene.hrt", "ハート", "Hrt."},
    {"mainscene.ecnmy", "経済力", "Ecnmy."},
    {"mainscene.intl", "知力", "Intl."},
    {"mainscene.speed", "ｽﾋﾟｰﾄﾞ", "Speed"},
    {"mainscene.name", "国名", "Name"},
    {"mainscene.switchView", "表示切替", "Switch View"},
    {"mainscene.notEnoughGold", "金不足", "NOT ENOUGH GOLD"},
    {"mainscene.youNeedAtLeast50", "開発するには最低50の金が必要です。",
     "You need at least 50 gold to develop."},
    {"mainscene.unableToDevelop", "開発不可", "UNABLE TO DEVELOP"},
    {"mainscene.theEconomyIsAtIts", "経済が最大です。最大値を上げるには、支配領域を広げて下さい。",
     "The economy is at its max. You need to expand the region to increase the max amount."},
    {"mainscene.develop", "開発する", "DEVELOP"},
    {"mainscene.developing", "開発中...", "Developing..."},
    {"mainscene.youNeedAtLeast502", "ハートを増加するには最低50の金が必要です。",
     "You need at least 50 gold to increase heart."},
    {"mainscene.increaseHeart", "ハートを増やす", "INCREASE HEART"},
    {"mainscene.increasingHeart", "ハート増強中", "Increasing Heart"},
    {"mainscene.searching", "探索中...", "Searching..."},
    {"mainscene.searchResult", "探索結果", "SEARCH RESULT"},
    {"mainscene.nothingWasFound", "何も見つかりませんでした・・・", "Nothing was found..."},
    {"mainscene.unableToColonize", "入植不可", "UNABLE TO COLONIZE"},
    {"mainscene.thereIsNoHistoricalBlank", "入植できる歴史的空白が残ってません。",
     "There is no historical blank region left to colonize."},
    {"mainscene.youNeedAtLeast503", "入植するには最低50の金が必要です。",
     "You need at least 50 gold to colonize."},
    {"mainscene.colonizing", "入植中...", "Colonizing..."},
    {"mainscene.youNeedTheAmountOf", "戦闘するにはハートと同数の金が必要です。",
     "You need the amount of gold equal to the heart to battle."},
    {"mainscene.newGod", "新国神", "NEW GOD"},
    {"mainscene.useAStoneToHurry", "強化石を使って高速化", "Use a stone to hurry"},
    {"mainscene.restingTimeIsPassing", "休息中… 時が流れています", "Resting... time is passing"},
    {"mainscene.stopResting", "休息をやめる", "Stop resting"},
    {"mainscene.command.develop", "開発", "Develop"},
    {"mainscene.search", "探索", "Search"},
    {"mainscene.colonize", "入植", "Colonize"},
    {"mainscene.rest", "休息", "Rest"},
    {"mainscene.enhance", "強化", "Enhance"},
    {"mainscene.others", "その他", "Others"},
    {"mainscene.back", "戻る", "Back"},
    {"mainscene.colonizeHere", "この範囲に入植", "Colonize here"},
    {"mainscene.proceed", "実行", "Proceed"},
    {"mainscene.search2", "探索する", "SEARCH"},
    {"mainscene.searchForSwordsBooksGold", "霊剣や書物、金、強化石を探しに出ます。\n宜しいですか？",
     "Search for swords, books, gold and enhancement stones.\nProceed?"},
    {"mainscene.colonize2", "入植する", "COLONIZE"},
    {"mainscene.ok", "決定", "OK"},
    {"mainscene.chooseTheGoldToUse", "使う金の量を選んで下さい\n（ハートも金の1/10以上必要です）",
     "Choose the gold to use.\n(Heart must be at least a tenth of it.)"},
    {"mainscene.chooseTheGoldToUse2", "使う金の量を選んで下さい", "Choose the gold to use."},
    {"mainscene.data", "データ", "DATA"},
    {"mainscene.save", "セーブ", "Save"},
    {"mainscene.load", "ロード", "Load"},
    {"mainscene.upload", "アップロード", "Upload"},
    {"mainscene.download", "ダウンロード", "Download"},
    {"mainscene.goBack", "戻る", "Go back"},
    {"mainscene.backToTitle", "タイトルへ戻る", "BACK TO TITLE"},
    {"mainscene.goBackToTheTitle",
     "タイトル画面に戻りますか？\n自動保存したところから再開できます。",
     "Go back to the title screen?\nYou can resume from the last automatic save."},
    {"mainscene.gameOver", "ゲームオーバー", "GAME OVER"},
    {"mainscene.worldConquered", "世界統一", "WORLD CONQUERED"},
    {"mainscene.enhance2", "強化", "ENHANCE"},
    {"mainscene.enhanceAbilities", "能力を強化する", "Enhance abilities"},
    {"mainscene.enhanceASword", "霊剣を強化する", "Enhance a sword"},
    {"mainscene.startTerritorialBattle", "領土戦開始！", "Start Territorial Battle!"},
    {"mainscene.startChronicalBattle", "年代戦開始！", "Start Chronical Battle!"},
    {"network.connecting", "通信中", "CONNECTING"},
    {"network.talkingToTheServer", "サーバーと通信しています・・・", "Talking to the server..."},
    {"network.pleaseWait", "お待ち下さい", "PLEASE WAIT"},
    {"network.upload", "アップロード", "Upload"},
    {"network.uploadData", "データのアップロード", "UPLOAD DATA"},
    {"network.allYourSavedGamesWill",
     "全てのセーブデータをサーバーに\nアップロードします。\n完了後に表示されるパスコードを\n控えて"
     "下さい。",
     "All your saved games will be\nuploaded to the server.\nNote the passcode shown\nafter the "
     "upload."},
    {"network.uploadComplete", "アップロード完了", "UPLOAD COMPLETE"},
    {"network.enterBothOnTheOther", "別の端末でダウンロードする時に\n両方を入力して下さい。",
     "Enter both on the other device\nto download your games."},
    {"network.networkId", "ネットワークID", "Network ID"},
    {"network.passcode", "パスコード", "Passcode"},
    {"network.download", "ダウンロード", "Download"},
    {"network.downloadData", "データのダウンロード", "DOWNLOAD DATA"},
    {"network.theSavedGamesOnThis", "この端末のセーブデータは、\nダウンロードで置き換わります。",
     "The saved games on this device\nwill be replaced by the download."},
    {"persistence.close", "閉じる", "Close"},
    {"persistence.proceed", "実行", "Proceed"},
    {"persistence.loading", "ロード中…", "Loading..."},
    {"persistence.cannotLoad", "ロードできません", "CANNOT LOAD"},
    {"persistence.save", "セーブ", "SAVE"},
    {"persistence.chooseTheSlotToSave", "セーブ先を選んで下さい。", "Choose the slot to save."},
    {"persistence.load", "ロード", "LOAD"},
    {"persistence.chooseTheSlotToLoad", "ロード元を選んで下さい。",
     "Choose the slot to load from."},
    {"persistence.save2", "セーブ実行", "SAVE"},
    {"persistence.load2", "ロード実行", "LOAD"},
    {"persistence.saved", "セーブ完了", "SAVED"},
    {"persistence.saveFailed", "セーブできません", "SAVE FAILED"},
    {"gods.chronicle.amount.all", "全域", "the entire "},
    {"gods.chronicle.amount.nearHalf", "半分近く", "half of "},
    {"gods.chronicle.amount.aboutHalf", "半分近く", "about half of "},
    {"gods.chronicle.amount.most", "大半", "most of "},
    {"gods.chronicle.amount.part", "一部", "a part of "},
    {"gods.chronicle.area.europe", "ヨーロッパの{0}", "{0}Europe"},
    {"gods.chronicle.area.westAsia", "西アジアの{0}", "{0}West Asia"},
    {"gods.chronicle.area.india", "インド亜大陸{0}", "{0}Indian Subcontinent"},
    {"gods.chronicle.area.china", "中国大陸の{0}", "{0} Mainland China"},
    {"gods.chronicle.area.korea", "朝鮮半島の{0}", "{0}Korean Peninsula"},
    {"gods.chronicle.area.japan", "日本列島の{0}", "{0}Japanese Islands"},
    {"gods.chronicle.part.north", "北部", "north of "},
    {"gods.chronicle.part.south", "南部", "south of "},
    {"gods.chronicle.part.west", "西部", "west of "},
    {"gods.chronicle.part.east", "東部", "east of "},
    {"gods.chronicle.titleLine", "{0}（{1}〜{2}）", "{0}（{1}〜{2}）"},
    {"gods.chronicle.history", "＜{0}略史＞\n{0}は、{1}で{2}に建国され、{3}存在していた国家。\n{4}",
     "<Brief History of {0}>\n{0} was founded in {1} in {2} It existed {3}\n{4}"},
    {"gods.chronicle.history.interrupted",
     "＜{0}略史＞\n{0}は、{1}で{2}に建国され、途中で滅んだものの再興され、{3}存在していた国家。\n{"
     "4}",
     "<Brief History of {0}>\n{0} was founded in {1} in {2} Its history was interruped for a "
     "while, but was rebuilt and existed {3}\n{4}"},
    {"gods.chronicle.history.ancient", "古代", " ancient time."},
    {"gods.chronicle.history.lasting", "中世以降も", "after the midieval period. "},
    {"gods.chronicle.history.until", "{0}迄", "until {0}"},
    {"gods.chronicle.peak", "{0}に全盛期を迎え、{1}",
     "It was at its peak in the {0}, when it was {1}"},
    {"gods.chronicle.join.second", "から", ", "},
    {"gods.chronicle.join.next", "、", ", "},
    {"gods.chronicle.join.last", "、", " and "},
    {"gods.chronicle.realm.world",
     "{0}に渡るユーラシア世界の統一を果たした、世界史上最大の帝国であった。",
     "the largest empire in history that ruled {0}."},
    {"gods.chronicle.realm.global",
     "{0}に渡るユーラシア世界の半分以上を支配下に置く、世界帝国であった。",
     "a global power that ruled {0}."},
    {"gods.chronicle.realm.empire", "{0}に渡る広大な領土を有する大帝国であった。",
     "a great empire that ruled {0}."},
    {"gods.chronicle.realm.regional", "{0}に渡る領土を持つ地域大国であった",
     "a regional power that ruled {0}."},
    {"gods.chronicle.realm.power", "{0}に渡る地域を支配する大国であった。",
     "a great power that ruled {0}."},
    {"gods.chronicle.listSeparator", "、", ", "},
    {"battle.log.swordHasInitiatedItsSpecial", "¥霊剣「{0}」が必殺技を発動！\n",
     "¥Sword '{0}' has initiated its special attack!\n"},
    {"battle.log.disarmed", "{0}は装備を解除した。\n", "{0} disarmed.\n"},
    {"battle.log.equippedTheSword", "{0}は霊剣「{1}」を装備した。\n",
     "{0} equipped the sword '{1}'.\n"},
    {"battle.log.gavePointsOfDamageTo", "{0}に{1}のダメージを与えた！\n",
     "Gave {1} points of damage to {0}!\n"},
    {"battle.log.receivedPointsOfDamage", "{0}は{1}のダメージを受けた！\n",
     "{0} received {1} points of damage!\n"},
    {"battle.log.attacksWithTheSword", "{0}は霊剣「{1}」で攻撃！\n",
     "{0} attacks with the sword '{1}'!\n"},
    {"battle.log.attack", "{0}の攻撃！\n", "{0}'s attack!\n"},
    {"battle.log.defendsWithTheSword", "{0}は霊剣「{1}」で防御！\n",
     "{0} defends with the sword '{1}'!\n"},
    {"battle.log.successiveAttack", "{0}の連続攻撃！\n", "{0}'s successive attack!\n"},
    {"battle.log.paralyzed", "{0}{1}をマヒさせた！\n", "{0}Paralyzed {1}!\n"},
    {"battle.log.hasBeenParalyzed", "{0}{1}はマヒさせられた！\n", "{0}{1} has been paralyzed!\n"},
    {"battle.log.absorbedHeartFromTheGiven", "{0}与えたダメージの内、{1}のハートを吸収した！\n",
     "{0}Absorbed {1} heart from the given damage!\n"},
    {"battle.log.absorbedHeartFromTheReceived",
     "{0}受けたダメージの内、{1}のハートを吸収された！\n",
     "{0}Absorbed {1} heart from the received damage!\n"},
    {"battle.log.counterAttack", "{0}の反撃攻撃！\n", "{0}'s counter attack!\n"},
    {"battle.log.flinched", "{0}{1}を怯ませた！\n", "{0}Flinched {1}!\n"},
    {"battle.log.hasBeenFlinched", "{0}{1}は怯んだ！\n", "{0}{1} has been flinched!\n"},
    {"battle.log.durabilityOfHasGoneTo", "霊剣「{0}」の耐久がなくなった。\n",
     "Durability of '{0}' has gone to zero.\n"},
    {"battle.log.hasStartedToOccupyThe", "{0}は空白領域の占領を始めた！\n",
     "{0} has started to occupy the blank battling region!\n"},
    {"battle.log.hasOccupiedBlankBattlingRegion", "{0}は{1}の空白領域を占領した！\n",
     "{0} has occupied {1} blank battling region!\n"},
    {"battle.log.hasOccupiedAllTheBattling", "{0}は全ての戦闘領域を占領しました。\n",
     "{0} has occupied all the battling region.\n"},
    {"battle.log.startedToRetreat", "{0}は後退を始めた。\n", "{0} started to retreat.\n"},
    {"battle.log.heartHasRecoveredBy", "{0}のハートが{1}回復した！\n",
     "{0}'s Heart has recovered by {1}!\n"},
    {"battle.log.hasFallen", "{0}は倒れた。\n", "{0} has fallen.\n"},
    {"battle.log.hasCeasedBattle", "{0}は戦闘を停止しました。\n", "{0} has ceased battle.\n"},
    {"battle.log.failedToGainARegion", "{0}は領域獲得に失敗し、退却しました。\n",
     "{0} failed to gain a region and retreated.\n"},
    {"battle.log.hasEstablishedRuleInRegion", "{0}は{1}の領域における支配を確定しました。\n",
     "{0} has established rule in {1} region.\n"},
    {"battle.log.blankRegionLeftGoesBack", "残っている空白領域は{0}の支配下に戻ります。\n",
     "Blank region left goes back under the control of {0}\n"},
    {"battle.log.blankRegionLeftIsTaken", "残された空白領域は{0}が占領します。\n",
     "Blank region left is taken is by {0}.\n"},
    {"battle.log.invaded", "{0}が{1}に攻め込んだ！\n", "{0} has invaded {1}!\n"},
    {"battle.cease.establish", "戦闘を停止して、占領中の{0}の領域を\n支配領域に組み込みますか？",
     "Stop the battle and establish rule\nin {0} occupied battle region?"},
    {"battle.cease.retreat",
     "新たに占領した領域はありませんが、\n本当に戦闘を停止して退却しますか？",
     "You have not occupied any new region.\nYou sure to stop the battle and retreat?"},
    {"battle.end.repelled", "{0}は攻め込んできた{1}を撃退し、退却させました。\n",
     "{1} was defeated by {0} and retreated back.\n"},
    {"battle.end.taken", "{0}が{1}から{2}の支配領域を奪いました。\n",
     "{0} has taken {2} region from {1}.\n"},
    {"mainscene.hasVanishedFromHistoryGoing",
     "{0}は歴史からその名を消しました…\nタイトル画面に戻ります",
     "{0} has vanished from history...\nGoing back to the title screen."},
    {"mainscene.hasConqueredTheWorldHistory", "{0}が世界史を統一しました！",
     "{0} has conquered the world history!"},
    {"items.enhance2", "「{0}」を強化します", "Enhance \"{0}\""},
    {"mainscene.battleWithToInvadeGold",
     "{0}に戦いを挑みます。\n攻め込むにはハートと同数の金（{1}）を消費します。",
     "Battle with {0}. To invade, gold amount equal to the heart amount ({1}) needs to be "
     "consumed.\nProceed?"},
    {"items.use1EnhancementStoneAnd", "強化石1個と金{0}を使って{1}の{2}を強化しますか？{3}",
     "Use 1 enhancement stone and {0} gold to increase {2} of {1}? {3}"},
    {"items.listOfSwordsOwnedBy", "{0}が保有する霊剣一覧", "List of Swords owned by {0}"},
    {"persistence.noData", "データなし", "NO DATA"},
    {"persistence.damagedData", "破損データ", "DAMAGED DATA"},
    {"persistence.unreadable", "読めません", "UNREADABLE"},
    {"persistence.slot.damaged",
     "スロット{0}のデータが壊れているため、ロードできません。\n今のゲームはそのまま続けられます。",
     "The game data in data slot {0} is damaged and cannot be loaded.\nThe current game goes on "
     "unchanged."},
    {"persistence.slot.saveAsk", "スロット{0}にセーブします。\n宜しいですか？",
     "Save game data to data slot {0}.\nAre you sure to proceed?"},
    {"persistence.slot.overwriteAsk",
     "スロット{0}にセーブします。\n前のデータは上書きされて消えてしまいますが、宜しいですか？",
     "Save game data to data slot {0}.\nCurrent game data in the slot will be overwritten. Are you "
     "sure to proceed?"},
    {"persistence.slot.loadAsk", "スロット{0}のデータをロードします。\n宜しいですか？",
     "Load game data from data slot {0}.\nAre you sure to proceed?"},
    {"persistence.slot.saved", "スロット{0}にセーブしました。", "Saved to slot {0}."},
    {"persistence.slot.saveFailed",
     "スロット{0}にセーブできませんでした。\nスロットのデータは元のままです。",
     "The game could not be saved to data slot {0}.\nThe data in the slot is unchanged."},
    {"mainscene.develop.ask", "金{0}を使って経済力を{1}強化します。\n宜しいですか？",
     "Use {0} gold to develop economy by {1}.\nProceed?"},
    {"mainscene.increaseHeart.ask", "金{0}を使ってハートを{1}増やします。\n宜しいですか？",
     "Use {0} gold to increase Heart by {1}. Proceed?"},
    {"mainscene.search.gold", "アイテムは見つかりませんでしたが、\n金{0}を見つけました！",
     "No item found, but found {0} gold!"},
    {"mainscene.search.stone", "強化石を見つけました！", "Found an enhancement stone!"},
    {"mainscene.search.sword", "霊剣「{0}」を見つけました！", "Found a historical sword, \"{0}\"!"},
    {"mainscene.search.book", "歴史的な書物、「{0}」を見つけました！",
     "Found a historical book, \"{0}\"!"},
    {"mainscene.colonize.ask", "{0}〜{1}の{2}に入植しますか？\n入植には金{3}を使います。",
     "Colonize {0} to {1} in {2}?\nConsume {3} gold and proceed?"},
    {"mainscene.colonize.short", "\n\n金が足りません！", "\n\nNot enough gold!"},
    {"mainscene.enhance.progress", "{0}を強化中...", "Enhancing {0}..."},
    {"mainscene.enhance.swordProgress", "霊剣の{0}を強化中...", "Enhancing Sword {0}..."},
    {"items.sword.maxOffense", "攻撃力は最大です", "Maximum Offense"},
    {"items.sword.maxDefense", "防御力は最大です", "Maximum Defense"},
    {"items.sword.maxTrick", "技は最大です", "Maximum Trick"},
    {"items.sword.enhanceOffense", "攻撃力を強化{0}\n【金{1}を消費します】",
     "Enhance offense{0}\n<{1} gold will be consumed>"},
    {"items.sword.enhanceDefense", "防御力を強化{0}\n【金{1}を消費します】",
     "Enhance defense{0}\n<{1} gold will be consumed>"},
    {"items.sword.enhanceTrick", "技を強化{0}\n【金{1}を消費します】",
     "Enhance trick{0}\n<{1} gold will be consumed>"},
    {"items.sword.headOffense", "攻撃力", "Offense"},
    {"items.sword.headDefense", "防御力", "Defense"},
    {"items.sword.headTrick", "技", "Trick"},
    {"items.sword.headSpecial", "特殊攻撃", "Special"},
    {"items.enhance.parameterProgress", "能力を強化中...", "Enhancing Parameter..."},
    {"items.enhance.swordProgress", "霊剣の{0}を強化中...", "Enhancing Sword {0}..."},
    {"items.enhance.confirmOneStone", "強化石{0}個と金{1}を使って強化を実行しますか？",
     "Use {0} enhancement stone and {1} gold to enhance?"},
    {"items.enhance.confirmStones", "強化石{0}個と金{1}を使って強化を実行しますか？",
     "Use {0} enhancement stones and {1} gold to enhance?"},
    {"items.frame.territorialOffense", "領土戦闘力（最大{0}）", "Territorial Offense (Max {0})"},
    {"items.frame.chronicalOffense", "年代戦闘力（最大{0}）", "Chronical Offense (Max {0})"},
    {"items.frame.intellect", "知力（最大{0}）", "Intellect (Max {0})"},
    {"items.frame.speed", "スピード（最大{0}）", "Speed (Max{0})"},
    {"items.frame.unknown", "{0}）", "{0})"},
    {"mainscene.godBox.more", "他（合計{0}本）", " and more. (Total: {0})"},
    {"mainscene.godBox.territorialOffense", "領土戦闘力", "Territorial Battle"},
    {"mainscene.godBox.chronicalOffense", "年代戦闘力", "Chronical Battle"},
    {"mainscene.godBox.intellect", "知力", "Intellect"},
    {"mainscene.godBox.speed", "スピード", "Speed"},
    {"mainscene.godBox.gold", "金", "Gold"},
    {"mainscene.godBox.stones", "強化石", "Stones"},
    {"mainscene.godBox.economy", "経済力", "Economy"},
    {"mainscene.godBox.region", "支配領域", "Region"},
    {"mainscene.godBox.heart", "ハート", "Heart"},
    {"mainscene.amountBox.develop", "開発", "DEVELOP"},
    {"mainscene.amountBox.heart", "ハートを増やす", "INCREASE HEART"},
    {"mainscene.amountBox.colonize", "入植", "COLONIZE"},
    {"mainscene.rank.region", "支配領域（{0}）", "Occupied Region ({0})"},
    {"mainscene.rank.total", "合計能力（{0}）", "Total Parameter ({0})"},
    {"mainscene.rank.economy", "経済力（{0}）", "Economy ({0})"},
    {"mainscene.rank.swords", "霊剣数（{0}）", "Sword Amount ({0})"},
    {"mainscene.rank.place", "第{0}位", "#{0}"},
    {"mainscene.newGod.message",
     "新たな歴史的発見により、{0}に、{1}で建国された「{2}"
     "」という国があったことが明らかになりました。",
     "There has been a new historical finding, and it became clear that there was a nation called "
     "{2}, found in {1} at {0}"},
    {"battle.announce.territorial", "{0}が{1}に領土戦を挑みました!",
     "{0} challenged a territorial battle to {1}!"},
    {"battle.announce.chronical", "{0}が{1}に年代戦を挑みました!",
     "{0} challenged a chronological battle to {1}!"},
    {"items.sort.dur", "耐久", "Dur."},
    {"items.sort.off", "攻", "Off."},
    {"items.sort.def", "防", "Def."},
    {"items.sort.trk", "技", "Trk."},
    {"items.sort.spc", "特殊", "Spc."},
    {"items.enhanceHead.now", "現在", "Now"},
    {"items.enhanceHead.use", "消費", "Use"},
    {"items.enhanceHead.after", "強化後", "After"},
    {"persistence.slotCard.saved", "セーブ日時", "Saved"},
    {"persistence.slotCard.played", "プレイ時間", "Played"},
    {"persistence.slotCard.level", "難易度", "Level"},
    {"mainscene.godBox.swordSeparator", "、", ", "},
};

// Owns one folder on disk for as long as the object lives: the constructor makes it, Write fills
// it and the destructor deletes it with its contents. Tests keep it as a local variable and hand
// out just the path, so the folder must not be used after the scope has ended.
class TempDir {
  public:
    TempDir() {
        // The random number keeps folders apart when several objects are made in a row or when two
        // test runs share the system's temporary directory. The first braces create a
        // random_device, and the parentheses after them draw one number from it, which becomes the
        // end of the folder name.
        path_ = fs::temp_directory_path() /
                ("talvenor-texts-" + std::to_string(std::random_device{}()));
        // The folder has to exist before Write is called, because opening an output file does not
        // create the folders above it.
        fs::create_directories(path_);
    }
    // Runs however the scope is left, so the folder also goes away when a check has failed or an
    // exception passes through. It removes the whole tree below path_, including files a test
    // added by other means than Write.
    ~TempDir() { fs::remove_all(path_); }
    // The name should be a plain file name. A part with a folder in it would need that folder to
    // exist already, and an absolute path would replace path_ when the two are joined, so the file
    // would land outside the temporary folder.
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before a loader reads it. Binary mode keeps the bytes as given, with
        // no translation of line ends on platforms that do so. Writing the same name again
        // replaces the earlier contents.
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    // Gives a reference into the object and not a copy, so it is valid while the TempDir lives.
    // Callers here pass it straight to LoadTextCatalog.
    const fs::path& path() const { return path_; }

  private:
    // Set once in the constructor and not changed afterwards, which guarantees that the destructor
    // deletes the folder that was created.
    fs::path path_;
};

}  // namespace

// Goes from the table to the catalogue and not the other way round. A text that exists in the
// content files without a row here is therefore not reported, and new texts can be added without
// touching the table.
TEST(FixedTexts, MovedTextsAreByteIdenticalToTheOldLiterals) {
    // The catalogue is loaded afresh and queried directly, so the result does not depend on which
    // catalogue is installed at this moment.
    const TextCatalog catalog = LoadTextCatalog(kTexts);
    for (const OldLiteral& old : kOldLiterals) {
        // Adds the key to the message of any check that fails in this round of the loop. Without
        // it a failed comparison would show two texts but not which row they came from.
        SCOPED_TRACE(old.key);
        // ASSERT leaves the test at the first missing key, so the lines below never compare the
        // text of a key that is not there. Rows after the missing one stay unchecked until it is
        // back.
        ASSERT_TRUE(catalog.Has(old.key));
        // The two languages are checked with EXPECT, so a difference in the Japanese text does not
        // hide one in the English text, and the loop goes on to the remaining rows.
        EXPECT_EQ(catalog.Get(old.key).ja, old.ja);
        EXPECT_EQ(catalog.Get(old.key).en, old.en);
    }
}

// A key the code names but no content file holds would show the key on screen. A key is any
// string literal that starts with the name of a texts file and a dot ("battle.turn"), whether it
// is passed to FixedText at once or chosen first.
TEST(FixedTexts, EveryKeyTheGameNamesIsInTheCatalogue) {
    const TextCatalog catalog = LoadTextCatalog(kTexts);
    // The set of subsystem names is taken from the loaded keys and not written down here, so a new
    // texts file is picked up by itself. A name gets into the set as soon as one entry of that
    // subsystem is loaded.
    std::set<std::string> subsystems;
    // Keeps what stands before the first dot: for "battle.log.attack" the dot is found at position
    // 6, and the first 6 characters give "battle". The set drops the many repeats.
    for (const auto& [key, text] : catalog.all()) subsystems.insert(key.substr(0, key.find('.')));
    // Matches a complete literal between double quotes. The first group has no dot in it, so it
    // stops at the first one: "mainscene.command.develop" splits into "mainscene" and
    // "command.develop". A literal with a space or a slash does not match. The delimiter re is
    // needed because the pattern itself contains a closing parenthesis followed by a quote, which
    // would end a plain raw string. The regex has to outlive the iterators below, since they keep
    // a pointer to it.
    static const std::regex kLiteral(R"re("([a-z_]+)\.([A-Za-z0-9_.]+)")re");
    // Problems are collected first and reported after the scan. Being a set, it lists a key once
    // per file name however often that file uses it, and in sorted order.
    std::set<std::string> missing;
    int uses = 0;
    // Walks through all subfolders and does not look at file extensions. Since the scan works on
    // plain text and not on parsed code, a quoted key inside a comment counts as a use as well.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TALVENOR_SOURCE_DIR) / "game")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        // Reads the file as it is, white space included, which istreambuf_iterator does and the
        // formatted istream_iterator would not by default. The empty braces stand for the end of
        // the stream. The text is kept in a named variable because the regex matches below point
        // into it.
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Each step continues the search after the previous match, so a line with several keys
        // yields them one by one. A default-made sregex_iterator marks the end.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kLiteral);
             it != std::sregex_iterator(); ++it) {
            // Many literals have the shape of a key without being one. Just those whose first
            // group is a known subsystem go further, so something like "foo.bar" is ignored as
            // long as no texts are loaded under "foo".
            if (!subsystems.count((*it)[1].str())) continue;
            const std::string key = (*it)[1].str() + "." + (*it)[2].str();
            // File names such as "battle.json" have the same shape as a key and would otherwise be
            // reported as missing. A literal that ends in a dot is the front part of a key and has
            // no entry of its own to look up.
            if (key.ends_with(".json") || key.ends_with(".")) continue;
            // Counts each occurrence, repeats and missing keys included, so the number says how
            // much the scan has found and not how many different keys there are.
            ++uses;
            // A key built on at run time ("world.region." + member) is checked where it is built.
            if (!catalog.Has(key) && !key.ends_with("."))
                missing.insert(e.path().filename().string() + ": " + key);
        }
    }
    // Guards against a test that passes because it has looked at nothing. If the pattern stopped
    // matching the way keys are written, the missing set would stay empty, and this line would be
    // the one to fail. At least 101 uses have to be found.
    EXPECT_GT(uses, 100);
    // One failure per entry, so a single run shows the full list with file name and key.
    for (const auto& m : missing) ADD_FAILURE() << "no text for " << m;
}

// Uses a small catalogue of its own, so the expected results do not depend on the wording of the
// real texts. The second argument of FormatText picks the language: true gives Japanese, false
// gives English.
TEST(FixedTexts, PlaceholdersAreFilledInEachLanguage) {
    TempDir dir;
    // The file is called demo.json, so its entries are reached as "demo.seized" and "demo.brace".
    // The first entry has its placeholders in opposite order in the two languages, and the second
    // has doubled braces and no placeholder.
    dir.Write("demo.json", R"({"seized": {"ja": "{0}の持っていた{1}", "en": "{1} of {0}"},
                               "brace": {"ja": "{{霊剣}}", "en": "{{sword}}"}})");
    // From here on FormatText and FixedText answer from the demo catalogue, and the real texts are
    // out of reach until the last line of the test.
    InstallGameTexts(LoadTextCatalog(dir.path()));
    EXPECT_EQ(FormatText("demo.seized", true, "ローマ", "金"), "ローマの持っていた金");
    // The arguments keep their order in both calls, owner first and thing second. The English text
    // is "{1} of {0}", so "gold" comes out in front of "Rome", whereas the Japanese one starts
    // with the owner.
    EXPECT_EQ(FormatText("demo.seized", false, "Rome", "gold"), "gold of Rome");
    // A doubled brace stands for one literal brace, so "{{sword}}" becomes "{sword}". This is how
    // a text can show braces without having them taken for a placeholder.
    EXPECT_EQ(FormatText("demo.brace", false), "{sword}");
    // An unknown key is not an error at run time: its text is the key itself. That is why a
    // forgotten entry has to be found by the scan of the sources and does not show up as a crash.
    EXPECT_EQ(FixedText("demo.unknown").en, "demo.unknown");
    // The checks above use EXPECT and not ASSERT, so a failed one still lets control reach this
    // line. Without it, later tests in the same process would get the demo texts.
    InstallGameTexts(LoadTextCatalog(kTexts));
}

// Each broken file must be refused with a ContentError whose message leads the person who edits
// the texts to the place. The rows differ in one fault each, so the expected problem cannot be
// hidden by another.
TEST(FixedTexts, BrokenTextsFileNamesFileEntryAndProblem) {
    struct Case {
        // The file name matters as much as the contents, because the part before .json becomes the
        // first part of each key.
        const char* file;
        const char* text;
        // Where the problem sits: usually the subsystem and the entry joined by a dot, and for a
        // syntax error the line number between colons.
        const char* entryPart;
        // A fragment of the expected message, long enough to tell the problems apart. Rewording a
        // message in the loader means adapting the fragment here.
        const char* problemPart;
    };
    const Case cases[] = {
        {"demo.json", R"({"title": {"ja": "題"}})", "demo.title", "missing required field \"en\""},
        {"demo.json", R"({"title": {"ja": "題", "en": ""}})", "demo.title", "must not be empty"},
        {"demo.json", R"({"title": {"ja": "題", "en": "Title", "fr": "Titre"}})", "demo.title",
         "unknown field \"fr\""},
        {"demo.json", R"({"title": "Title"})", "demo.title", "expected an object"},
        {"demo.json", R"({"bad key": {"ja": "題", "en": "Title"}})", "demo.bad key",
         "letters, digits"},
        {"demo.json", R"({"a": {"ja": "{0}が", "en": "{1} did"}})", "demo.a", "same placeholders"},
        {"demo.json", R"({"a": {"ja": "{name}が", "en": "{name} did"}})", "demo.a",
         "a placeholder is {0}"},
        {"demo.json", R"({"a": {"ja": "}", "en": "x"}})", "demo.a", "a lone '}'"},
        {"demo.json", R"({"a": {"ja": "一", "en": "x"}, "a": {"ja": "二", "en": "y"}})", "",
         "appears twice"},
        {"demo.json", R"([1, 2])", "demo", "expected an object of texts"},
        {"demo.json", "{\"a\": {\"ja\": \"x\",\n \"en\": }}", ":2:", "JSON syntax error"},
        {"my-texts.json", R"({})", "my-texts", "named after its subsystem"},
    };
    for (const Case& c : cases) {
        // The contents of the file identify the row in a failure message, since most rows share
        // the same file name.
        SCOPED_TRACE(c.text);
        // A new folder for each row, because the loader is given a folder and not a file. With a
        // shared one, the demo.json of an earlier row would still lie beside my-texts.json and
        // could be the file that is reported.
        TempDir dir;
        dir.Write(c.file, c.text);
        try {
            // The result is not used, because for these files the call has to end in an exception.
            LoadTextCatalog(dir.path());
            // Reached just when the loader has not thrown. It records a failure without leaving
            // the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // Copied into a string so that it can be searched several times and printed in full
            // when a part is not found.
            const std::string what = e.what();
            // The three parts are searched for separately, so their order and the words between
            // them may change without breaking the test.
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            EXPECT_NE(what.find(c.entryPart), std::string::npos) << what;
            EXPECT_NE(what.find(c.problemPart), std::string::npos) << what;
        }
    }
    // A folder that does not exist must be an error and not an empty catalogue. With an empty one
    // the game would start and show keys in place of its texts.
    try {
        LoadTextCatalog("/nonexistent/texts");
        ADD_FAILURE() << "a missing folder was accepted";
    } catch (const ContentError& e) {
        // The message has to hold the path that was asked for, which shows at once when the
        // content folder is set wrongly.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/texts"), std::string::npos);
    }
}
