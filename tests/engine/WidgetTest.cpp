/*
 * Tests the UI widgets mostly as a player would use them, and the log at the end. The fixture
 * loads an empty scene; a test puts panels on its canvas, adds a widget behaviour, runs a frame,
 * then presses, drags or types through the harness and reads the widget's state and callbacks.
 * Where the input helpers would do too much, a test feeds one InputSnapshot to the runtime or
 * calls the widget itself. The text field tests also watch the harness's textEntry, which stands
 * for the platform's text entry and counts its starts and stops.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/harness/Harness.h"

using namespace talvenor::engine;
using talvenor::testing::Harness;

namespace {

// gtest builds a new fixture for each test, so no scene, input or text entry state carries over
// from one test to the next.
struct Widgets : ::testing::Test {
    Harness h;
    void SetUp() override {
        h.runtime.RegisterScene("UI", [](Scene&) {});
        h.runtime.LoadScene("UI");
    }
    // Without a parent the node goes on the scene's canvas. The rectangle is centred on pos: a 200
    // wide panel at x = 0 runs from -100 to 100, which the drag distances in the tests rely on.
    Node* Panel(const char* name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
        Node* n = h.scene().CreateNode(name, parent ? parent : &h.scene().canvas());
        n->localPosition = {pos.x, pos.y, 0};
        n->shape = RectShape{size};
        return n;
    }
    // The button keeps a reference to clicks, so the counter must live for as long as the button
    // can still be clicked.
    Button* MakeButton(const char* name, Vec2 pos, int& clicks) {
        Button* b = h.scene().AddBehaviour<Button>(Panel(name, pos, {120, 60}));
        b->onClick = [&clicks] { ++clicks; };
        return b;
    }
};

}  // namespace

TEST_F(Widgets, ButtonClicksOnATapThatBeginsAndEndsOnIt) {
    int ok = 0, cancel = 0;
    // At 120 wide, the buttons cover x -160..-40 and 40..160, so a press on one cannot touch the
    // other.
    Button* okButton = MakeButton("mbOK", {-100, 0}, ok);
    MakeButton("mbCancel", {100, 0}, cancel);
    h.Frames(1);

    ASSERT_TRUE(h.Press("mbOK")) << h.lastError();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);

    // A press that slides off the button before release is no click, on either button.
    h.Drag(h.ScreenPointOf(*h.Find("mbOK")), h.ScreenPointOf(*h.Find("mbCancel")), 0.1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);

    okButton->interactable = false;
    h.Frames(1);
    // Press reports failure for a button that cannot be used, whether disabled, hidden or not
    // there at all, so the return value is tested along with the count.
    EXPECT_FALSE(h.Press("mbOK"));
    EXPECT_EQ(ok, 1);
    okButton->node()->SetActive(false);
    EXPECT_FALSE(h.Press("mbOK"));
    EXPECT_FALSE(h.Press("noSuchButton"));
}

TEST_F(Widgets, ButtonUnderAnotherPanelCannotBePressed) {
    int clicks = 0;
    MakeButton("below", {0, 0}, clicks);
    Node* cover = Panel("dialog", {0, 0}, {400, 400});
    // A panel stops presses from reaching what lies below it once it is a raycast target; Panel
    // itself leaves that flag alone.
    cover->raycastTarget = true;
    h.Frames(1);
    EXPECT_FALSE(h.Press("below"));
    EXPECT_EQ(clicks, 0);
    cover->SetActive(false);
    EXPECT_TRUE(h.Press("below"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonLooksFollowItsState) {
    int clicks = 0;
    Button* b = MakeButton("b", {0, 0}, clicks);
    b->normalColor = {1, 1, 1, 1};
    b->highlightColor = {0.5f, 0.5f, 0.5f, 1};
    b->disabledColor = {0.2f, 0.2f, 0.2f, 1};
    h.Frames(1);
    EXPECT_EQ(b->node()->color.r, 1);
    InputSnapshot held;
    held.pointerPosition = h.ScreenPointOf(*b->node());
    // A single frame with the pointer down and no release: h.Press would complete the click and
    // leave no held state to look at.
    held.pointerPressed = held.pointerHeld = true;
    h.runtime.SetInput(held);
    h.runtime.Frame(1 / 60.f, 0);
    EXPECT_TRUE(b->IsHighlighted());
    EXPECT_EQ(b->node()->color.r, 0.5f);
    b->interactable = false;
    h.Frames(1);
    // The disabled colour wins as soon as interactable is off, although the button was highlighted
    // a frame ago.
    EXPECT_EQ(b->node()->color.r, 0.2f);
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    auto* group = h.scene().AddBehaviour<ToggleGroup>(Panel("group", {0, 0}, {0, 0}));
    Toggle* t[3];
    const char* names[3] = {"jp", "en", "auto"};
    for (int i = 0; i < 3; ++i) {
        t[i] = h.scene().AddBehaviour<Toggle>(Panel(names[i], {-150.f + 150 * i, 0}, {100, 50}));
        // The three checkmarks share one name, so they are reached through their toggle and not
        // through Find.
        t[i]->checkmark = Panel("check", {0, 0}, {20, 20}, t[i]->node());
        t[i]->SetGroup(group);
    }
    t[0]->SetIsOn(true);
    h.Frames(1);
    ASSERT_TRUE(h.Press("en"));
    // Turning one toggle on makes the group turn the other off, and its checkmark node is hidden
    // with it.
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->checkmark->activeSelf());
    ASSERT_TRUE(h.Press("en"));  // tapping the one that is on leaves it on
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(group->ActiveToggle(), t[1]);
}

TEST_F(Widgets, SliderFollowsTheFingerAndClamps) {
    auto* s = h.scene().AddBehaviour<Slider>(Panel("speed", {0, 0}, {200, 20}));
    s->minValue = 1;
    s->maxValue = 5;
    s->wholeNumbers = true;
    float reported = 0;
    s->onValueChanged = [&](float v) { reported = v; };
    h.Frames(1);
    const CanvasSpace& cs = h.runtime.canvasSpace();
    h.Drag(cs.CanvasToScreen({-100, 0}), cs.CanvasToScreen({50, 0}), 0.1);
    // The finger at x = 50 is 150 of 200 along the track, and 1 + 0.75 * (5 - 1) = 4.
    EXPECT_EQ(s->value(), 4);  // 75 % of 1..5
    EXPECT_EQ(reported, 4);
    // The finger ends 300 past the right edge at x = 100; the value stops at maxValue.
    h.Drag(cs.CanvasToScreen({0, 0}), cs.CanvasToScreen({400, 0}), 0.1);
    EXPECT_EQ(s->value(), 5);
}

// An input method composes in the field (shown, not kept) and commits; the platform's text entry
// is on exactly while the field is focused.
TEST_F(Widgets, TextInputShowsTheCompositionAndKeepsOnlyTheCommittedText) {
    Node* field = Panel("name", {0, 0}, {300, 50});
    auto* in = h.scene().AddBehaviour<TextInput>(field);
    in->label = h.scene().CreateNode("label", field);
    in->label->shape = TextShape{};
    int changes = 0;
    in->onValueChanged = [&](const std::string&) { ++changes; };
    h.Frames(1);
    EXPECT_FALSE(h.textEntry.active);
    ASSERT_TRUE(h.Press("name"));
    EXPECT_TRUE(h.textEntry.active);
    EXPECT_EQ(h.textEntry.starts, 1);
    EXPECT_GT(h.textEntry.area.size.x, 0);
    // Reads the label afresh on each call. The trailing "|" in the expected texts is the caret,
    // drawn while the field is focused and never part of text().
    auto shown = [&] { return in->label->ShapeAs<TextShape>()->text; };
    h.Type("A");
    h.Compose("や");
    // A new composition replaces the one before it, so "や" is not left in front of "やまと".
    h.Compose("やまと");
    EXPECT_EQ(in->text(), "A");
    EXPECT_EQ(in->composition(), "やまと");
    EXPECT_EQ(shown(), "Aやまと|");
    // The input method's own backspace edits the composition, not the text.
    h.HoldKey(&InputSnapshot::keyBackspace);
    EXPECT_EQ(in->text(), "A");
    // Committed text takes the place of the composition; it is not added behind it.
    h.Type("大和");
    EXPECT_EQ(in->text(), "A大和");
    EXPECT_EQ(shown(), "A大和|");
    h.Compose("くに");
    h.Compose("");  // given up
    EXPECT_EQ(in->text(), "A大和");
    EXPECT_EQ(shown(), "A大和|");
    // One change for "A" and one for "大和": composing, the backspace within it and giving up leave
    // the text as it was and report nothing.
    EXPECT_EQ(changes, 2);
    h.HoldKey(&InputSnapshot::keyEnter);
    EXPECT_FALSE(in->focused());
    EXPECT_FALSE(h.textEntry.active);
    EXPECT_EQ(h.textEntry.stops, 1);
    h.Compose("ふ");  // nothing reaches a field that is not focused
    EXPECT_EQ(shown(), "A大和");
}

// A field being edited that goes away (its dialog hidden, the field or its dialog destroyed, the
// scene unloaded) turns the platform's text entry off: a phone drops its keyboard with it.
TEST_F(Widgets, TextInputThatGoesAwayWhileFocusedTurnsTheTextEntryOff) {
    struct Case {
        const char* how;
        // A plain function pointer: the lambdas below capture nothing and get all they act on as
        // arguments.
        void (*goAway)(Harness&, Node* dialog, Node* field);
        bool fieldKept;  // hidden, to be shown again
    };
    const Case cases[] = {
        {"dialog hidden", [](Harness&, Node* dialog, Node*) { dialog->SetActive(false); }, true},
        {"field hidden", [](Harness&, Node*, Node* field) { field->SetActive(false); }, true},
        {"dialog destroyed", [](Harness& h, Node* dialog, Node*) { h.scene().Destroy(dialog); },
         false},
        {"scene loaded", [](Harness& h, Node*, Node*) { h.runtime.LoadScene("UI"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        h.runtime.LoadScene("UI");
        // Reset after the load, so that whatever unloading the previous case's scene did to the
        // counters is wiped too.
        h.textEntry = {};
        Node* dialog = Panel("dialog", {0, 0}, {400, 300});
        Node* field = Panel("name", {0, 0}, {300, 50}, dialog);
        auto* in = h.scene().AddBehaviour<TextInput>(field);
        in->label = h.scene().CreateNode("label", field);
        in->label->shape = TextShape{};
        int ends = 0;
        in->onEndEdit = [&](const std::string&) { ++ends; };
        h.Frames(1);
        ASSERT_TRUE(h.Press("name"));
        h.Type("A");
        ASSERT_TRUE(h.textEntry.active);
        c.goAway(h, dialog, field);
        h.Frames(1);
        EXPECT_FALSE(h.textEntry.active);
        EXPECT_EQ(h.textEntry.stops, 1);
        // The player did not end the edit: nothing is submitted on their behalf.
        EXPECT_EQ(ends, 0);
        // In the other cases the field went away with its node or scene, so in must not be touched
        // there. In a kept field the text stays and the caret is gone.
        if (c.fieldKept) {
            EXPECT_FALSE(in->focused());
            EXPECT_EQ(in->label->ShapeAs<TextShape>()->text, "A");
        }
    }
}

// Tapping from one field straight into another keeps the platform's text entry on, whichever of
// the two the frame updates first: the one given up must not turn off the keyboard the other
// has just asked for.
TEST_F(Widgets, MovingFromOneTextFieldToAnotherKeepsTheTextEntryOn) {
    for (const bool toTheEarlierField : {false, true}) {
        SCOPED_TRACE(toTheEarlierField ? "to the field made first" : "to the field made last");
        h.runtime.LoadScene("UI");
        h.textEntry = {};
        TextInput* fields[2];
        const char* names[2] = {"first", "second"};
        for (int i = 0; i < 2; ++i) {
            Node* n = Panel(names[i], {0, i == 0 ? 100.0f : -100.0f}, {300, 50});
            fields[i] = h.scene().AddBehaviour<TextInput>(n);
            fields[i]->label = h.scene().CreateNode("label", n);
            fields[i]->label->shape = TextShape{};
        }
        h.Frames(1);
        // Gives 0 to 1 on the first pass and 1 to 0 on the second, so both update orders are
        // covered.
        const int from = toTheEarlierField ? 1 : 0, to = 1 - from;
        ASSERT_TRUE(h.Press(names[from]));
        ASSERT_TRUE(h.Press(names[to]));
        // One more frame, so that a stop arriving late from the field given up would show in the
        // checks below.
        h.Frames(1);
        EXPECT_FALSE(fields[from]->focused());
        EXPECT_TRUE(fields[to]->focused());
        EXPECT_TRUE(h.textEntry.active);
        h.Type("7");
        EXPECT_EQ(fields[to]->text(), "7");
        EXPECT_EQ(fields[from]->text(), "");
    }
}

TEST_F(Widgets, TextInputTakesTypedTextWhileFocused) {
    Node* field = Panel("passcode", {0, 0}, {200, 50});
    auto* in = h.scene().AddBehaviour<TextInput>(field);
    in->contentType = TextInput::ContentType::IntegerNumber;
    in->characterLimit = 4;
    std::string ended;
    in->onEndEdit = [&](const std::string& s) { ended = s; };
    h.Frames(1);
    h.Type("12");
    EXPECT_EQ(in->text(), "");  // not focused yet
    ASSERT_TRUE(h.Press("passcode"));
    h.Type("1a2345");
    // The "a" is dropped as no digit, leaving "12345", which the limit of 4 cuts to "1234". The
    // refused letter does not use up a place.
    EXPECT_EQ(in->text(), "1234");
    InputSnapshot bs;
    bs.keyBackspace = true;
    h.runtime.SetInput(bs);
    h.runtime.Frame(1 / 60.f, 0);
    EXPECT_EQ(in->text(), "123");
    InputSnapshot enter;
    enter.keyEnter = true;
    h.runtime.SetInput(enter);
    h.runtime.Frame(1 / 60.f, 0);
    EXPECT_FALSE(in->focused());
    EXPECT_EQ(ended, "123");

    // Calls the widget directly, with no frames. Backspace must remove a whole character: "マ" is
    // three bytes in UTF-8, and taking one byte would leave a broken string.
    auto* name = h.scene().AddBehaviour<TextInput>(Panel("name", {0, 200}, {200, 50}));
    name->Focus();
    name->Type("ローマ");
    name->Backspace();
    EXPECT_EQ(name->text(), "ロー");
}

TEST_F(Widgets, TheNetworkIdTypeAcceptsLettersDigitsAndHashOnly) {
    struct Case {
        TextInput::ContentType type;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {TextInput::ContentType::NetworkID, "a#Z9-/ .%", "a#Z9"},
        // The plain alphanumeric type cannot take a "#", so it cannot hold every ID.
        {TextInput::ContentType::Alphanumeric, "a#Z9", "aZ9"},
    };
    for (const Case& c : cases) {
        // The fields lie on top of each other under one name, which does no harm as they are
        // focused and typed into through the pointer.
        auto* in = h.scene().AddBehaviour<TextInput>(Panel("id", {0, 0}, {200, 50}));
        in->contentType = c.type;
        in->Focus();
        in->Type(c.typed);
        EXPECT_EQ(in->text(), c.kept) << c.typed;
    }
}

TEST_F(Widgets, ScrollListClampsToItsContent) {
    Node* view = Panel("list", {0, 0}, {300, 400});
    auto* list = h.scene().AddBehaviour<ScrollList>(view);
    list->content = h.scene().CreateNode("content", view);
    // The view is 400 high, so the offset can run from 0 to 1000 - 400 = 600.
    list->contentHeight = 1000;
    h.Frames(1);
    const CanvasSpace& cs = h.runtime.canvasSpace();
    h.Drag(cs.CanvasToScreen({0, -100}), cs.CanvasToScreen({0, 150}), 0.1);
    // Dragging up from -100 to 150 scrolls by 250. The next drag adds 1000 and would reach 1250,
    // so it stops at 600, normalized 1.
    EXPECT_FLOAT_EQ(list->offset(), 250);
    h.Drag(cs.CanvasToScreen({0, -100}), cs.CanvasToScreen({0, 900}), 0.1);
    EXPECT_FLOAT_EQ(list->offset(), 600);
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1);
    list->SetNormalizedPosition(-1);
    EXPECT_FLOAT_EQ(list->offset(), 0);
}

TEST_F(Widgets, TextLabelReportsItsLineCount) {
    Node* n = Panel("msg", {0, 0}, {0, 0});
    // Replaces the rectangle Panel gave the node, since the label's text, font size and box live
    // in a TextShape.
    n->shape = TextShape{};
    auto* label = h.scene().AddBehaviour<TextLabel>(n);
    n->ShapeAs<TextShape>()->fontSize = 20;
    n->ShapeAs<TextShape>()->box = {100, 0};
    struct Case {
        const char* text;
        int lines;
    };
    // The fake layout: ASCII is 10 wide at size 20, other characters 20; wrap at 100.
    for (const Case& c : {Case{"", 1}, Case{"0123456789", 1}, Case{"0123456789A", 2},
                          Case{"一二三四五六", 2}, Case{"a\nb\n", 3}}) {
        label->SetText(c.text);
        EXPECT_EQ(label->LineCount(), c.lines) << c.text;
    }
}

TEST(LogTest, ErrorLinesArePrefixedAndCapturedAndFileRotates) {
    LogCapture cap;
    Log::Info("Live god amount = 26");
    Log::Errorf("God data not found! GOD={}", "NONE");
    auto lines = cap.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[ERROR] God data not found! GOD=NONE");

    auto dir =
        std::filesystem::temp_directory_path() / ("talvenor-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Log::OpenFile(dir, 200));
    // The messages alone come to 690 bytes, well over the 200 byte limit, so the file has to
    // rotate.
    for (int i = 0; i < 100; ++i) Log::Infof("line {}", i);
    // Closed before the checks, so that the sizes are read from finished files.
    Log::CloseFile();
    EXPECT_TRUE(std::filesystem::exists(dir / "talvenor.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "talvenor.log.1"));
    EXPECT_LE(std::filesystem::file_size(dir / "talvenor.log"), 200u);
    std::filesystem::remove_all(dir);
}
