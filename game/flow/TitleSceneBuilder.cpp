/*
 * Lays out the title scene on the canvas and hands the nodes to a TitleSceneController, which
 * later decides what is visible and when. The controller is added first and its fields are filled
 * afterwards, so it must not use them before its Start. Stacking rests on two numbers: order sorts
 * pictures and texts among themselves, and layer lifts the fader and the loading text over the
 * rest. Button labels are taken in the language passed in, while both introductions and both logos
 * are handed over for the controller to choose from.
 */
#include "game/flow/TitleSceneBuilder.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/TitleSceneController.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/Fader.h"
#include "game/ui/NodeParts.h"
#include "game/world/ContentLoader.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;
namespace np = node_parts;

using palette::kCream;
using palette::kGold;
using palette::kNight;

}  // namespace

TitleSceneController* BuildTitleScene(engine::Scene& s, const GameContent& content, bool ja) {
    Node* canvas = &s.canvas();
    auto T = [&](const char* key) { return content.Text(key, ja); };
    // Wider and taller than any window, so the night reaches every edge.
    np::Rect(s, canvas, "Night", {0, 0, 0}, {4000, 4000}, kNight, 0);

    // The controller gets a node of its own and the parts hang on the canvas beside it, so hiding
    // a part leaves the controller's node active.
    Node* root = s.CreateNode("Title", canvas);
    auto* tsc = s.AddBehaviour<TitleSceneController>(root);
    tsc->introTextJPN = content.introduction.ja;
    tsc->introTextENG = content.introduction.en;

    tsc->backImage = np::Image(s, canvas, "BackImage", "ui/table_paper", {0, 0, 0}, {560, 980}, 1);
    tsc->backImage->color = {0.55f, 0.5f, 0.44f, 1};
    tsc->paperImage = np::Image(s, canvas, "Paper", "ui/ending_paper", {0, -90, 0}, {520, 640}, 2);

    // The introduction: lines already shown, and the same lines with the newest fading in.
    const np::TextLook intro{
        ja ? 19.0f : 17.0f, palette::kInk, engine::TextAlign::Center, false, {476, 600}, 4};
    tsc->shownText = np::Text(s, canvas, "ShownText", "", {0, -90, 0}, intro);
    tsc->showingText = np::Text(s, canvas, "ShowingText", "", {0, -90, 0}, intro);
    for (Node* n : {tsc->shownText, tsc->showingText}) {
        auto* t = n->ShapeAs<engine::TextShape>();
        // Anchored at the top, both blocks keep their earlier lines in place as more are appended,
        // so the two copies stay aligned.
        t->valign = engine::TextVAlign::Top;
        t->lineSpacing = 1.15f;
    }
    // Order 5 puts the copy holding the newest line over the settled one, which keeps order 4 from
    // the shared look.
    tsc->showingText->order = 5;

    // The seven gods watching over the introduction, from west to east.
    tsc->eyesLayer = s.CreateNode("EyesLayer", canvas);
    const struct {
        GOD god;
        float delay;
    } watchers[] = {{GOD::ROMAN_EMP, 2.5f}, {GOD::ATHENS, 6.5f}, {GOD::PERSIAN_EMP, 13.0f},
                    {GOD::MAURYA, 18.5f},   {GOD::HAN, 24.0f},   {GOD::GOGURYEO, 28.0f},
                    {GOD::YAMATAI, 31.5f}};
    for (size_t i = 0; i < std::size(watchers); ++i) {
        // The row is centred: x goes from -216 to -216 + 72 * 6 = 216, while y alternates between
        // 354 and 306.
        const float x = -216.0f + 72.0f * static_cast<float>(i);
        const float y = 330.0f + (i % 2 == 0 ? 24.0f : -24.0f);
        TitleSceneController::Eyes e;
        e.god = watchers[i].god;
        e.delay = watchers[i].delay;
        // The god's shadow first, its face lit over it.
        e.mask = np::Image(s, tsc->eyesLayer, "Mask " + ToName(e.god), "face/" + ToName(e.god),
                           {x, y - 3, 0}, {82, 82}, 3);
        // Ten units larger and 3 lower than the face, the gold picture reaches 5 units past it at
        // each side, 2 above and 8 below.
        e.mask->color = kGold;
        e.eyes = np::Image(s, tsc->eyesLayer, "Eyes " + ToName(e.god), "face/" + ToName(e.god),
                           {x, y, 0}, {72, 72}, 4);
        tsc->eyes.push_back(e);
    }

    // The maker's ink needs its paper.
    tsc->makerLogo = s.CreateNode("MakerLogo", canvas);
    np::Image(s, tsc->makerLogo, "MakerPaper", "ui/ending_paper", {0, 0, 0}, {460, 250}, 5);
    np::Image(s, tsc->makerLogo, "MakerInk", "ui/maker_logo", {0, 0, 0}, {420, 210}, 6);
    tsc->logoJP = np::Image(s, canvas, "LogoJP", "ui/logo_ja", {0, 250, 0}, {520, 162}, 6);
    tsc->logoEN = np::Image(s, canvas, "LogoEN", "ui/logo_en", {0, 250, 0}, {520, 162}, 6);

    tsc->characterImages = s.CreateNode("CharacterImages", canvas);
    const struct {
        GOD god;
        float x, y, h;
    } figures[] = {{GOD::ATHENS, -180, -250, 330},
                   {GOD::YAMATAI, 180, -250, 330},
                   {GOD::ROMAN_EMP, -70, -210, 400},
                   {GOD::HAN, 70, -210, 400}};
    // Later figures get higher orders, 3 to 6, so the two tall inner ones stand before the outer
    // pair they overlap.
    int order = 3;
    for (const auto& f : figures)
        np::Image(s, tsc->characterImages, "Figure " + ToName(f.god), "full/" + ToName(f.god),
                  {f.x, f.y, 0}, {f.h / 2, f.h}, order++);

    tsc->versionTextShadow =
        np::Text(s, canvas, "VersionShadow", "", {151, -449, 0},
                 {18, {0, 0, 0, 0.8f}, engine::TextAlign::Right, false, {200, 0}, 8});
    tsc->versionText = np::Text(s, canvas, "Version", "", {150, -448, 0},
                                {18, kCream, engine::TextAlign::Right, false, {200, 0}, 9});

    engine::Button* start = np::LabelledPaperButton(s, canvas, "titleStart", T("title.start"),
                                                    {0, 40, 0}, {300, 84}, 30);
    start->onClick = [tsc] { tsc->OnButtonStart(); };
    tsc->startButton = start->node();
    tsc->startText = np::Text(s, canvas, "StartText", T("title.startHint"), {0, -20, 0},
                              {20, kCream, engine::TextAlign::Center, false, {460, 0}, 8});

    engine::Button* skip = np::LabelledPaperButton(s, canvas, "titleSkip", T("title.skip"),
                                                   {190, -400, 0}, {140, 60}, 22);
    skip->onClick = [tsc] { tsc->OnButtonSkip(); };
    tsc->skipButton = skip->node();

    tsc->loadingText = np::Text(s, canvas, "Loading", T("title.loading"), {0, -380, 0},
                                {24, kCream, engine::TextAlign::Center, true, {460, 0}, 40});
    // Over the fader's 50, since this text is turned on after the start button has faded the scene
    // out.
    tsc->loadingText->layer = 60;

    Node* faderNode = np::Rect(s, canvas, "Fader", {0, 0, 0}, {4400, 4400}, {0, 0, 0, 0}, 0);
    faderNode->layer = 50;
    tsc->fader = s.AddBehaviour<Fader>(faderNode);
    // Skip works at any moment, fades included: the title's veil never takes a tap.
    faderNode->raycastTarget = false;
    // Runs last, because it hands on the layers set above; a node added or given a layer after it
    // would be left out.
    for (const auto& c : canvas->children()) np::PropagateLayer(*c, c->layer);
    return tsc;
}

}  // namespace talvenor::game
