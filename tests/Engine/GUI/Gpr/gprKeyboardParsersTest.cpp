/*
 * Checks the keyboard parsers: key and toggle names, the two key prototype parsers, the sample
 * keyboard script, layout grids chosen by toggle value, keyboard selector pairs, and that each
 * widget kind saves under its own keyword. The fixture adds helpers. LoadPrototype feeds one
 * prototype's text straight to its parser, and WriteSets writes the lower- and upper-case text
 * sets and the key images the scripts name. Sample reads the shipped sample, and Captions joins
 * the keys' idle captions. In the tests, a checked toggle key followed by Think switches the keys'
 * captions or layout.
 */
#include "Engine/App/Ch/chTxtReader.h"
#include "Engine/App/Gf/gfFile.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/GUI/Gpr/gprKeyNames.h"
#include "Engine/GUI/Gpr/gprKeyPrototypeParser.h"
#include "Engine/GUI/Gpr/gprKeywords.h"
#include "Engine/GUI/Gpr/gprParserUtil.h"
#include "Engine/GUI/Gpr/gprWindowParser.h"
#include "Engine/GUI/Gui/guiCheckbox.h"
#include "Engine/GUI/Gui/guiImage.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Engine/GUI/Xui/xuiKeyboardSelector.h"
#include "Engine/GUI/Xui/xuiOrderedKeyboard.h"
#include "Engine/Graphics/G2d/g2dImageBuilder.h"
#include "gprTestScripts.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

class gprKeyboardParsersTest : public gprTestScripts {
  protected:
    // Loads the text form of one prototype with its own parser, as the keyboard's parser does.
    template <class P> void LoadPrototype(P& parser, const std::string& text) {
        // The tag map turns keywords into ids, and BeginChunk consumes the prototype's own opening
        // keyword so that Load starts on its body. ASSERT_TRUE in a void function returns early on
        // failure.
        gfFile file(folder.Write("o.gst", text), gfFileRead);
        chTxtReader reader(&file);
        reader.SetTagMap(&gprGetKeywords());
        u32 id = 0, size = 0;
        u16 version = 0;
        ASSERT_TRUE(reader.BeginChunk(&id, &version, &size));
        parser.Load(reader, nullptr);
    }
    void WriteSets() {
        // Numbers 0 to 25 map to "a" to "z" in lower.tsf and to "A" to "Z" in upper.tsf.
        std::map<u32, envString> lower, upper;
        for (u32 i = 0; i < 26; ++i) {
            lower[i] = envString(std::string(1, static_cast<char>('a' + i)).c_str());
            upper[i] = envString(std::string(1, static_cast<char>('A' + i)).c_str());
        }
        gfWriteTextSet(folder.Locator("lower.tsf"), gfTextSetNumber, lower);
        gfWriteTextSet(folder.Locator("upper.tsf"), gfTextSetNumber, upper);
        // The same image bytes are written under every key image name the scripts ask for.
        const std::string pixel = g2dImageBuilder::Png(1, 8, 6, {std::string("\x80\x80\x80\xFF", 4)});
        for (const char* name : {"key_i.png", "key_o.png", "key_p.png", "key_d.png", "key_c.png"})
            folder.Write(name, pixel);
    }
    static std::string Sample() {
        std::ifstream in(std::string(LV_GPR_SAMPLES) + "/keyboard.gst", std::ios::binary);
        // Reads the whole file; a missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string Captions(const xuiOrderedKeyboard& keyboard) {
        std::vector<guiButton*> keys;
        keyboard.GetKeys(keys);
        std::string captions;
        for (const guiButton* key : keys)
            captions += envStringToNarrow(key->GetText()->GetText(guiStateIdle));
        return captions;
    }
};

} // namespace

TEST_F(gprKeyboardParsersTest, KeyAndToggleNamesAreExact) {
    const std::pair<const char*, u32> keys[] = {
        {"KeyUndefined", 0}, {"KeySpace", 1}, {"KeyBackspace", 3},
        {"KeyCapsLock", 6},  {"KeyF12", 34},  {"KeyLanguageModifier2", 36},
        {"keyf12", 0},       {"KeyF", 0},     {"KeyEnter", 0},
        {"KeyReturn", 0},    {"KeyF12 ", 0}};
    // Names must match exactly: wrong case, a trailing space, a bare prefix or an unlisted name
    // all give 0, which is also KeyUndefined's id.
    for (const auto& [name, id] : keys)
        EXPECT_EQ(gprKeyIdOfName(name), id) << name;
    const std::pair<const char*, u32> flags[] = {
        {"NumLock", 2}, {"LanguageModifier2", 8}, {"KeyNumLock", 0}, {"capitalletters", 0}};
    // Toggle names are a separate table, so "KeyNumLock" is no toggle.
    for (const auto& [name, flag] : flags)
        EXPECT_EQ(gprToggleFlagOfName(name), flag) << name;
}

TEST_F(gprKeyboardParsersTest, PrototypeKeywords) {
    gprKeyPrototypeToggleParser toggle;
    LoadPrototype(toggle,
                  "KeyPrototypeToggle { ToggleVal \"CapitalLetters\" ToggleVal \"NumLock\" ToggleOnce 1\n"
                  "TextColor 300 255 16 TextOffset 5 -3 KeyId \"KeyF12\" KeyLabel \"F12\" Position 1 2 3\n"
                  "EnableKey 0 EnableKeyText 1 ShowText 0 KeySize 40 20 Size 9 9 Id \"x\"\n"
                  "ImageState \"k.png\" Pressed ImageState \"k.png\" Bogus Transparency 0.5 Pressed\n"
                  "MakeTransparencyMap 0.25 Idle TextFont \"DejaVu Sans\" 601 TextFontNum 0 0\n"
                  "StateColor 150 150 406 Disabled StateColor 1 2 3 Disabled }");
    const auto& key = static_cast<const xuiKeyPrototypeToggle&>(*toggle.GetTarget());
    // Of the two ToggleVal lines, the value ends as 2, the NumLock flag.
    EXPECT_EQ(key.GetToggleValue(), 2u);
    EXPECT_FALSE(key.IsToggleOnce());
    EXPECT_EQ(key.GetTextColor(), (std::array<u8, 3>{44, 255, 16}));
    // The second StateColor for Disabled replaces the first, and the 300 in TextColor wraps to 44.
    EXPECT_EQ(key.GetStateTextColors(), (std::map<i32, std::array<u8, 3>>{{guiStateDisabled, {1, 2, 3}}}));
    EXPECT_EQ(std::pair(key.GetTextOffsetX(), key.GetTextOffsetY()), std::pair(5.0f, -3.0f));
    EXPECT_EQ(key.GetKeyId(), 34u);
    EXPECT_EQ(key.GetKeyLabel(), envString(u"F12"));
    EXPECT_EQ(key.GetKeyPosition().z, 3.0f);
    EXPECT_FALSE(key.IsKeyEnabled() || !key.IsKeyTextEnabled() || key.GetShowText());
    EXPECT_EQ(std::pair(key.GetKeyWidth(), key.GetKeyHeight()), std::pair(40, 20));
    std::vector<i32> states;
    key.GetImageStates(states);
    // Bogus is no state, so its image goes to the default state -1, beside Pressed, which is 3.
    EXPECT_EQ(states, (std::vector<i32>{-1, 3}));
    EXPECT_EQ(key.GetTransparency(guiStatePressed), 0.5f);
    EXPECT_EQ(key.GetTransparencyMap(guiStateIdle), 0.25f);
    EXPECT_FALSE(key.GetTextFont());
    // Size 601 in TextFont and size 0 in TextFontNum each log a line and leave no font.
    EXPECT_EQ(log.Count("font of size"), 2u);

    // A standard prototype ignores the special keywords.
    gprKeyPrototypeStandardParser standard;
    LoadPrototype(standard, "KeyPrototypeStandard { KeyId \"KeyF12\" KeySize 7 8 Position 1 1 1 }");
    EXPECT_EQ(standard.GetTarget()->GetKeyWidth(), 7);
}

TEST_F(gprKeyboardParsersTest, TheSampleKeyboardLoadsTypesAndSwitchesCase) {
    WriteSets();
    log.lines.clear();
    guiContainer screen;
    LoadText(Sample(), &screen);
    auto& keyboard = dynamic_cast<xuiOrderedKeyboard&>(*screen.FindChild("Keyboard"));
    // Before any toggle, the keys show the lower-case set.
    EXPECT_EQ(Captions(keyboard), "abcdefghijklmnopqrstuvwxyz");
    ASSERT_NE(keyboard.GetKeyById(1), nullptr);
    ASSERT_NE(keyboard.GetKeyById(3), nullptr);
    // Key 1 is space and key 3 is backspace, as in the names test; the caps-lock key 6 is a
    // checkbox.
    EXPECT_EQ(keyboard.GetKeyById(3)->GetPosition().x, 240.0f);
    guiCheckbox* capsLock = keyboard.FindKey(6);
    ASSERT_NE(capsLock, nullptr);
    EXPECT_EQ(keyboard.GetChildCount(), 29);
    capsLock->SetChecked(true);
    // Think applies the checked toggle, which switches the keys to the upper-case set.
    keyboard.Think();
    EXPECT_EQ(Captions(keyboard), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(log.Count("**Warning**"), 0u);
}

TEST_F(gprKeyboardParsersTest, GridsByToggleValueFirstWinsLastPrototypeWins) {
    WriteSets();
    guiContainer screen;
    // The first grid takes the toggle value of CapitalLetters with LanguageModifier1. The second
    // and third grids name none, so both claim 0, and the third is dropped with a log line.
    LoadText("Container { OrderedKeyboard {\n"
             "LayoutGrid { LayoutToggleVal \"CapitalLetters\" LayoutToggleVal \"LanguageModifier1\"\n"
             "  CharacterSetPath \"upper.tsf\" NumColumns 26 StandardLayoutSize 260 10 }\n"
             "LayoutGrid { CharacterSetPath \"lower.tsf\" NumColumns 13 StandardLayoutSize 130 20\n"
             "  LayoutDirection \"Sideways\" KeyPrototypeStandard { KeySize 1 1 } KeyPrototypeStandard { "
             "KeySize 5 6 }\n"
             "  ImageState \"key_i.png\" Idle }\n"
             "LayoutGrid { CharacterSetPath \"upper.tsf\" NumColumns 13 }\n"
             "KeyPrototypeToggle { KeyId \"KeyCapsLock\" ToggleVal \"CapitalLetters\" }\n"
             "KeyPrototypeToggle { KeyId \"KeyLanguageModifier1\" ToggleVal \"LanguageModifier1\" } } }",
             &screen);
    auto& keyboard = dynamic_cast<xuiOrderedKeyboard&>(*screen.GetChild(0));
    std::vector<guiButton*> keys;
    keyboard.GetKeys(keys);
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(envStringToNarrow(keys[0]->GetText()->GetText(guiStateIdle)), "");
    i32 w = 0, h = 0;
    keys[0]->GetSize(w, h);
    // Of the two standard prototypes, the last one, KeySize 5 6, sizes the keys.
    EXPECT_EQ(std::pair(w, h), std::pair(5, 6));
    // The expected 10 matches a grid 20 high split into two rows of 13, with key 13 starting the
    // second row.
    EXPECT_EQ(keys[13]->GetPosition().y, 10.0f);
    EXPECT_TRUE(log.Holds("holds a grid for toggle value 0 already"));
    keyboard.FindKey(6)->SetChecked(true);
    // Key 6 is caps lock and key 35 is the other toggle key. After Think, the value 5 selects the
    // 26-column upper-case grid, where key 25 sits at 25 × 260 / 26 = 250.
    keyboard.FindKey(35)->SetChecked(true);
    keyboard.Think();
    EXPECT_EQ(keyboard.GetToggleValue(), 5u);
    keyboard.GetKeys(keys);
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys[25]->GetPosition().x, 250.0f);
}

TEST_F(gprKeyboardParsersTest, SelectorPairsInEitherOrderAndMalformedOnesAddNothing) {
    WriteSets();
    const auto keyboard = [](int i) { return "OrderedKeyboard { Id \"K" + std::to_string(i) + "\" }"; };
    const std::string image = "Image { Id \"I\" }";
    guiContainer screen;
    // A pair holds one OrderedKeyboard and one Image in either order. A pair with an extra Text,
    // with the keyboard alone or with two images is logged and adds nothing, so K9 never appears.
    LoadText("Container { KeyboardSelector { Previous { Size 20 20 } Next { Id \"Forward\" }\n"
             "KeyboardSelectorPair { " +
                 keyboard(0) + image +
                 " }\n"
                 "KeyboardSelectorPair { " +
                 image + keyboard(1) +
                 " }\n"
                 "KeyboardSelectorPair { Text { } " +
                 keyboard(9) + image +
                 " }\n"
                 "KeyboardSelectorPair { " +
                 keyboard(9) +
                 " }\n"
                 "KeyboardSelectorPair { " +
                 image + image + keyboard(9) +
                 " }\n"
                 "KeyboardSelectorPair { " +
                 keyboard(2) + image +
                 " }\n"
                 "Next { Size 5 5 } } Text { Id \"After\" } }",
             &screen);
    auto& selector = dynamic_cast<xuiKeyboardSelector&>(*screen.GetChild(0));
    // Only K0, K1 and K2 survive, in script order.
    ASSERT_EQ(selector.GetNumKeyboards(), 3);
    for (i32 i = 0; i < 3; ++i)
        EXPECT_EQ(selector.GetKeyboard(i)->GetName(), "K" + std::to_string(i));
    EXPECT_EQ(selector.GetCurrentIndex(), 0);
    EXPECT_EQ(selector.GetCurrentKeyboard(), selector.GetKeyboard(0));
    EXPECT_EQ(log.Count("does not hold one \"OrderedKeyboard\" and one \"Image\""), 3u);
    i32 w = 0, h = 0;
    selector.GetPrevious()->GetSize(w, h);
    EXPECT_EQ(w, 20);
    // Next was renamed Forward, so the later Next block finds no child by that name.
    EXPECT_TRUE(log.Holds("no child named \"Next\""));
    // Previous, the renamed Next and three pairs; the sibling after the selector loads under the screen.
    EXPECT_EQ(selector.GetChildCount(), 8);
    ASSERT_EQ(screen.GetChildCount(), 2);
    EXPECT_EQ(screen.GetChild(1)->GetName(), "After");

    // Saved as window keywords and children, it loads again.
    const std::string saved = Save(&screen);
    guiContainer again;
    LoadBytes(saved, &again);
    // Reloading the saved bytes gives back the selector and its sibling.
    EXPECT_EQ(again.GetChildCount(), 2);
}

// The widget list puts derived widgets' parsers first: each kind's new widget is saved by its own parser.
TEST_F(gprKeyboardParsersTest, EveryWidgetKindSavesUnderItsOwnKeyword) {
    size_t kinds = 0;
    for (const auto& [keyword, code] : gprKeywordTable) {
        const u32 id = gprLookUpKeyword(keyword);
        // Keywords that name no widget find no parser.
        gprWindowParser* parser = gprParserUtil::FindWidgetParser(id);
        // A kind read by another kind's parser ("ComboBoxText") saves as that kind.
        if (!parser || parser->GetType() != id)
            continue;
        std::unique_ptr<guiWindow> widget(parser->CreateWidget());
        // A parser may create no widget, and such kinds are skipped too.
        if (!widget)
            continue;
        // The first four saved bytes are the chunk id, which must equal the table's code for this
        // keyword.
        EXPECT_EQ(Save(widget.get()).substr(0, 4), code) << keyword;
        ++kinds;
    }
    EXPECT_GE(kinds, 12u);
}
