// The plate text field: taking the keyboard, typed text and its limit in characters, backspace,
// ending the edit, and the change and end-of-edit events.
#include "ui_test_support.h"

namespace oto::test {
namespace {

class InputFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = makeCanvas();
        GameObject* go = makeElement("Plate", canvas, {0, 200}, {500, 80});
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        label = makeElement("Text", go, {0, 0}, {480, 70})->AddComponent<Text>();
        label->raycastTarget = false;
        hint = makeElement("Placeholder", go, {0, 0}, {480, 70})->AddComponent<Text>();
        hint->text = "Enter plate";
        field->textComponent = label;
        field->placeholder = hint;
        field->characterLimit = 10;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        other = makeButton("Other", canvas, {0, -300});
    }
    void TearDown() override {
        // The engine goes after this fixture's vectors; an edit ended while it shuts down must not
        // write into them.
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
        UiTest::TearDown();
    }
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    Button* other = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingGoesToTheFieldOnlyWhileItHasTheKeyboard) {
    type("IGNORED");
    engine.frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());

    clickAt(centerOf(field));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(eventSystem().selected(), field->gameObject());
    type("34 ");
    type("ABC");
    engine.frame();
    EXPECT_EQ(field->text(), "34 ABC");
    EXPECT_EQ(label->text, "34 ABC");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"34 ", "34 ABC"}));
    EXPECT_TRUE(ends.empty());

    key(KeyCode::Return);
    engine.frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"34 ABC"});
    type("X");
    engine.frame();
    EXPECT_EQ(field->text(), "34 ABC");
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndBackspaceRemovesAWholeOne) {
    clickAt(centerOf(field));
    type("İSTANBUL 34");  // 11 characters, İ is two bytes
    engine.frame();
    EXPECT_EQ(field->text(), "İSTANBUL 3");
    key(KeyCode::Backspace);
    key(KeyCode::Backspace);
    engine.frame();
    EXPECT_EQ(field->text(), "İSTANBUL");
    for (int i = 0; i < 7; ++i)
        key(KeyCode::Backspace);
    engine.frame();
    EXPECT_EQ(field->text(), "İ");
    key(KeyCode::Backspace);
    key(KeyCode::Backspace);  // nothing left to remove: no change event
    engine.frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes.back(), "");
    EXPECT_EQ(std::count(changes.begin(), changes.end(), std::string()), 1);
    type(
        "ş\x01\xff"
        "ç");  // a control character and a broken byte are dropped
    engine.frame();
    EXPECT_EQ(field->text(), "şç");
}

TEST_F(InputFieldTest, PressingElsewhereOrEscapeEndsTheEdit) {
    clickAt(centerOf(field));
    type("06 TR");
    engine.frame();
    clickAt(centerOf(other));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"06 TR"});
    clickAt({50, 50});  // empty screen: nothing more to end
    EXPECT_EQ(ends.size(), 1u);
    clickAt(centerOf(field));
    key(KeyCode::Escape);
    engine.frame();
    EXPECT_EQ(ends.size(), 2u);
    // Pressing the field again after ending the edit takes the keyboard again.
    clickAt(centerOf(field));
    EXPECT_TRUE(field->isFocused());
    field->gameObject()->SetActive(false);
    EXPECT_EQ(ends.size(), 3u) << "hiding the field ends the edit";
}

TEST_F(InputFieldTest, TextSetFromCodeAndFromScripts) {
    field->setText("MELU GAMES 1234");
    EXPECT_EQ(field->text(), "MELU GAMES") << "the limit applies to code too";
    EXPECT_EQ(changes, std::vector<std::string>{"MELU GAMES"});
    field->SetTextWithoutNotify("");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(hint->enabled());
    field->setText("line\nbreak");
    EXPECT_EQ(field->text(), "linebreak") << "a one-line field has no line breaks";

    // The runner's `text` event: the whole text replaced, then the edit ends.
    ASSERT_TRUE(engine.automation().typeText(*field->gameObject(), "35 OTO 35"));
    EXPECT_EQ(field->text(), "35 OTO 35");
    EXPECT_EQ(ends, std::vector<std::string>{"35 OTO 35"});
    field->interactable = false;
    EXPECT_FALSE(engine.automation().typeText(*field->gameObject(), "NO"));
    EXPECT_FALSE(engine.automation().typeText(*canvas, "NO"));
    EXPECT_EQ(field->text(), "35 OTO 35");
    // Not interactable: pressing it does not take the keyboard.
    clickAt(centerOf(field));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, MultiLineFieldsKeepLineBreaks) {
    field->lineType = InputField::LineType::MultiLineNewline;
    field->characterLimit = 0;
    clickAt(centerOf(field));
    type("a");
    key(KeyCode::Return);
    type("b");
    engine.frame();
    EXPECT_EQ(field->text(), "a\nb");
    EXPECT_TRUE(field->isFocused());
    field->lineType = InputField::LineType::SingleLine;
    field->SetTextWithoutNotify("x");
    type("c\nd");  // a line break typed into a one-line field ends the edit there
    engine.frame();
    EXPECT_EQ(field->text(), "xc");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "xc");
}

}  // namespace
}  // namespace oto::test
