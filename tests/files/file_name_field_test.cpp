// The file-name field on a plain screen in the built-in font, typed at
// through the simulated keyboard.
#include "files/file_name_field.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "support/editor_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

// Types keys at the file-name field on a simulated machine and checks both the name it yields and
// the whole screen it leaves. Where a screen is checked, expected_field first draws the wanted one
// on a fresh machine, and the field then runs on another fresh one, so the wanted screen must be
// taken before the keys are typed. The name comes back through the shared variable yielded, preset
// to "left over" so that a field still waiting differs from one that yielded an empty name.
// Further tests give the field a folder to complete names from, raw key presses of other layouts,
// or a remembered name.
constexpr int kX0 = 255;
constexpr int kY = 355;

void plain_screen() {
    detect_svga();
    set_mode_640x480();
    fill_screen(126);
}

// What the field yielded last; "left over" until it has.
std::string yielded;

// Starts the field on a fresh machine and types keys into it.
void run_field(const std::string& keys, int x0 = kX0, int y = kY, int text = 31, int bg = 126) {
    test::reset();
    yielded = "left over";
    // The arguments are captured by value because run_field can return while the field still waits
    // for keys; references to its parameters would then dangle when a later sim::type resumes it.
    sim::start([=] {
        plain_screen();
        yielded = enter_file_name(x0, y, text, bg);
    });
    sim::type(keys);
}

// The screen the field must leave: the shown characters in the text
// colour from slot 1 on, and the cursor glyph in text colour + 5 after
// them, on a plain screen.
std::vector<std::uint8_t> expected_field(const std::string& shown, int x0 = kX0, int y = kY,
                                         int text = 31, int bg = 126) {
    test::reset();
    // EXPECT_TRUE rather than ASSERT_TRUE, since gtest's fatal checks need a function that returns
    // void.
    EXPECT_TRUE(sim::call([&] {
        plain_screen();
        for (std::size_t k = 0; k < shown.size(); ++k) {
            draw_text(kDrawReplace, text, bg, shown.substr(k, 1), x0 + 8 * int(k + 1), y);
        }
        // Slot n starts at x0 + 8 * n. With x0 255, "AB" stands at 263 and 271 and the cursor at
        // 279 in colour 36; an empty field has its cursor at 263.
        draw_text(kDrawReplace, text + 5, bg, "\xAE", x0 + 8 * int(shown.size() + 1), y);
    }));
    return sim::screen();
}

std::string repeat_text(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The shown text, given without the cursor, and the name are separate because Esc parts them: "ab"
// and Esc leave AB on the screen but yield an empty name.
struct FieldCase {
    const char* what;
    std::string keys;
    std::string shown;
    std::string name;
};

// Types each case's keys into a fresh field: it must end with the name and
// show what the case says.
void expect_each(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        // This has to come before run_field: it resets the machine, and would wipe the screen that
        // is compared below.
        const std::vector<std::uint8_t> want = expected_field(c.shown);
        run_field(c.keys);
        EXPECT_FALSE(sim::running()) << c.what;
        EXPECT_EQ(yielded, c.name) << c.what;
        EXPECT_TRUE(sim::screen() == want) << c.what;
    }
}

TEST(FileNameField, KeysShownAndNameYielded) {
    // Tab completes from the current folder: an empty one completes nothing.
    const test::ScratchFolder folder;
    // After 49 characters the next one goes to slot 50, the last, which takes letters and digits
    // but no punctuation. So of ".:\9" typed there, the 9 alone gets in.
    const std::string letters49(49, 'q');
    const std::string upper49(49, 'Q');
    const std::vector<FieldCase> cases = {
        {"letters and digits in capitals", "pic1.dat\r", "PIC1.DAT", "PIC1.DAT"},
        {"capitals stay", "PiC\r", "PIC", "PIC"},
        {"Enter at once", "\r", "", ""},
        {"Esc at once", "\x1b", "", ""},
        {"Esc after typing", "ab\x1b", "AB", ""},
        {"Backspace in an empty field", "\b\b\r", "", ""},
        {"Backspace back to empty", "a\b\b\r", "", ""},
        {"A B Backspace", "ab\b\r", "A", "A"},
        {"A B Backspace C", "ab\bc\r", "AC", "AC"},
        {"three Backspaces", "abcd\b\b\b\r", "A", "A"},
        {"path characters", "c:\\x.y\r", "C:\\X.Y", "C:\\X.Y"},
        {"other characters ignored", " -_=+/*,;a\t\r", "A", "A"},
        {"fifty letters and no more", std::string(52, 'z') + "\r", std::string(50, 'Z'),
         std::string(50, 'Z')},
        {"slot 50 takes no punctuation", letters49 + ".:\\9\r", upper49 + "9", upper49 + "9"},
        {"slot 49 takes punctuation", std::string(48, 'q') + ".\r", std::string(48, 'Q') + ".",
         std::string(48, 'Q') + "."},
        {"after deleting slot 50 it still takes no punctuation", letters49 + "a\b.\r", upper49,
         upper49},
        {"a full field can lose its last character", std::string(50, 'a') + "\bb\r",
         std::string(49, 'A') + "B", std::string(49, 'A') + "B"},
    };
    expect_each(cases);
}

TEST(FileNameField, WaitsForEnterOrEsc) {
    run_field("abc");
    sim::run_for(2.0);
    EXPECT_TRUE(sim::running());
    EXPECT_EQ(yielded, "left over") << "assigned before Enter or Esc";
    sim::type("\r");
    EXPECT_FALSE(sim::running());
    EXPECT_EQ(yielded, "ABC");
}

TEST(FileNameField, ExtendedKeysAreIgnored) {
    const std::vector<std::uint8_t> want = expected_field("AB");
    run_field("a");
    // Up belongs in this list because run_field gives the field no remembered name; with one, Up
    // would replace the text. An a typed before and a b after make any moved cursor or deleted
    // letter show up in the name.
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::F1, Key::Delete, Key::Home}) {
        sim::key_and_run(k);
    }
    // Were Ctrl+S taken as the letter, the name would be ASB.
    sim::key_and_run(Key::S, kModCtrl);
    sim::type("b\r");
    EXPECT_FALSE(sim::running());
    EXPECT_EQ(yielded, "AB");
    EXPECT_TRUE(sim::screen() == want);
}

// Key presses as the window system reports them on layouts other than
// US: the key's place, the modifiers, what the key types alone and what it
// typed.
KeyPress typed(Key place, char32_t own, char32_t what, unsigned mods = kModNone) {
    // KeyPress takes the modifiers second, while typed has them last so that they can be left out.
    KeyPress press{place, mods, own, what};
    press.capitals = (mods & kModShift) != 0;
    return press;
}
KeyPress altgr(Key place, char32_t own, char32_t what) {
    KeyPress press = typed(place, own, what);
    press.through_altgr = true;
    return press;
}
const KeyPress kEnter{Key::Enter};
// A dead key, which types no character of its own (SDL passes on its
// accent as text only where that is not UTF-8, and such text is dropped).
const KeyPress kDeadAcute{Key::Equals};

TEST(FileNameField, TakesWhatEveryLayoutTypes) {
    struct Case {
        const char* what;
        std::vector<KeyPress> presses;
        std::string name;
    };
    // In code page 437 the left arrow has code 27, the same as Esc, and Ctrl+M is character 13,
    // the same as Enter; neither press may end the field. Where the typed character is none the
    // field takes, the key's own one can still count: an e that comes out accented gives E.
    const std::vector<Case> cases = {
        {"German arrows and section sign are ignored, not Esc",
         {typed(Key::A, U'a', U'a'), altgr(Key::Y, U'z', U'\u2190'), typed(Key::B, U'b', U'b'),
          altgr(Key::U, U'u', U'\u2193'), altgr(Key::I, U'i', U'\u2192'),
          typed(Key::Digit3, U'3', U'\u00A7', kModShift), typed(Key::C, U'c', U'c'), kEnter},
         "ABC"},
        {"backslash through AltGr on German and French",
         {altgr(Key::Minus, U'\u00DF', U'\\'), altgr(Key::Digit8, U'8', U'\\'),
          typed(Key::Slash, U'-', U'-'), typed(Key::Period, U':', U':'), kEnter},
         "\\\\:"},
        {"Turkish dotless and dotted i",
         {typed(Key::I, U'\u0131', U'\u0131'), typed(Key::Apostrophe, U'i', U'\u0130', kModShift),
          typed(Key::I, U'\u0131', U'I', kModShift), typed(Key::Apostrophe, U'i', U'i'), kEnter},
         "IIII"},
        {"a dead key without a Compose table",
         {kDeadAcute, typed(Key::E, U'e', U'e'), kEnter},
         "E"},
        {"a dead key with a Compose table",
         {kDeadAcute, typed(Key::E, U'e', U'\u00E9'), kEnter},
         "E"},
        {"Russian letters by their keys' Latin letters, or none",
         {typed(Key::Y, U'\u043D', U'\u043D'), typed(Key::Semicolon, U'\u0436', U'\u0436'),
          typed(Key::N, U'\u0442', U'\u0422', kModShift), kEnter},
         "YN"},
        {"AZERTY Ctrl+comma is no Enter",
         {typed(Key::Q, U'a', U'a'), KeyPress{Key::M, kModCtrl, U',', U','},
          typed(Key::Digit1, U'1', U'1', kModShift), kEnter},
         "A1"},
    };
    for (const Case& c : cases) {
        // No keys yet: this starts the field and leaves it waiting for the presses below.
        run_field("");
        for (const KeyPress& press : c.presses) {
            sim::key_press(press);
            // Simulated time passes after each press, so the field can deal with it before the
            // next one comes.
            sim::run_for(0.05);
        }
        EXPECT_FALSE(sim::running()) << c.what;
        EXPECT_EQ(yielded, c.name) << c.what;
    }
}

TEST(FileNameField, PlaceAndColoursFollowTheArguments) {
    // The arguments differ from the defaults in every place. Background 3 on a screen filled with
    // 126 makes the text's cells visible, and with x0 0 the X stands at 8 and the cursor at 16, in
    // colour 15.
    const std::vector<std::uint8_t> want = expected_field("X", 0, 100, 10, 3);
    run_field("x\r", 0, 100, 10, 3);
    EXPECT_EQ(yielded, "X");
    EXPECT_TRUE(sim::screen() == want);
}

TEST(FileNameField, EveryCallStartsEmpty) {
    test::reset();
    std::vector<std::string> names;
    sim::start([&] {
        plain_screen();
        names.push_back(enter_file_name(kX0, kY, 31, 126));
        names.push_back(enter_file_name(kX0, kY, 31, 126));
    });
    // One string feeds both calls: the first Enter ends the first field, and the c goes to the
    // second. Text kept from the first call would make the second name ABC.
    sim::type("ab\rc\r");
    EXPECT_FALSE(sim::running());
    EXPECT_EQ(names, (std::vector<std::string>{"AB", "C"}));
}

// A folder with names of every kind, as the current folder.
class FileNameCompletion : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"SHIP1.DAT", "ship2.dat", "Shop.dat", "ZEBRA.DAT", "long_name.dat", "TOOLONGNAME.DAT",
              "NOTE.TEXT", "sprites/HERO.DAT", "sprites/Hero2.dat", "Sprites2/X.DAT"}) {
            // A name without a folder has an empty parent path, which is nothing to create; "."
            // stands in for it and already exists.
            std::filesystem::create_directories(std::filesystem::path(name).parent_path().empty()
                                                    ? "."
                                                    : std::filesystem::path(name).parent_path());
            test::write_file(name, std::string_view("x"));
        }
    }

  private:
    // As a member it is constructed before SetUp runs, so the files are written into the scratch
    // folder.
    test::ScratchFolder folder_;
};

TEST_F(FileNameCompletion, TabCompletesTheTypedStart) {
    // These 44 characters lead nowhere but the current folder and use up the field. With ".\" they
    // make 46, so four letters of ZEBRA.DAT fit; with "zebra" they make 49, and the dot would fall
    // in slot 50.
    const std::string dots22 = repeat_text(".\\", 22);
    const std::vector<FieldCase> cases = {
        {"one match", "z\t\r", "ZEBRA.DAT", "ZEBRA.DAT"},
        {"several with a common start", "shi\t\r", "SHIP", "SHIP"},
        {"a name in other case, found in capitals", "sho\t\r", "SHOP.DAT", "SHOP.DAT"},
        {"several with nothing more in common", "s\t\r", "S", "S"},
        {"none", "q\t\r", "Q", "Q"},
        {"a name with a character DOS has not", "lo\t\r", "LO", "LO"},
        {"a name too long", "too\t\r", "TOO", "TOO"},
        {"an extension too long", "note.\t\r", "NOTE.", "NOTE."},
        {"a folder with its separator", "spr\t\r", "SPRITES", "SPRITES"},
        {"one folder", "sprites2\t\r", "SPRITES2\\", "SPRITES2\\"},
        {"in a folder", "sprites\\h\t\r", "SPRITES\\HERO", "SPRITES\\HERO"},
        {"in a folder typed in other case, completing on", "sprites2\\\t\r", "SPRITES2\\X.DAT",
         "SPRITES2\\X.DAT"},
        {"Backspace and Tab again", "zx\b\t\r", "ZEBRA.DAT", "ZEBRA.DAT"},
        {"a full field takes what fits", dots22 + ".\\ze\t\r", dots22 + ".\\ZEBR",
         dots22 + ".\\ZEBR"},
        {"slot 50 takes no dot", dots22 + "zebra\t\r", dots22 + "ZEBRA", dots22 + "ZEBRA"},
        {"a drive completes nothing", "c:\\\t\r", "C:\\", "C:\\"},
    };
    expect_each(cases);
}

TEST_F(FileNameCompletion, SecondTabShowsTheNamesUntilTheFieldEnds) {
    struct Case {
        const char* what;
        std::string keys;
        std::string shown;
        std::string row;
    };
    const std::vector<Case> cases = {
        {"the matching names in order, folders marked", "s\t\t", "S",
         "SHIP1.DAT  SHIP2.DAT  SHOP.DAT  SPRITES2\\  SPRITES\\"},
        {"after a completion, what still matches", "shi\t\t", "SHIP", "SHIP1.DAT  SHIP2.DAT"},
        {"a typed key between two Tabs completes again", "sh\ti\t", "SHIP", ""},
        {"no match shows an empty row", "q\t\t", "Q", ""},
    };
    for (const Case& c : cases) {
        // The call matters for the screen it leaves on the machine: the row is drawn on top of
        // that, and want is then read again.
        std::vector<std::uint8_t> want = expected_field(c.shown);
        EXPECT_TRUE(sim::call([&] { draw_text(kDrawReplace, 31, 126, c.row, 10, kY + 20); }));
        want = sim::screen();
        run_field(c.keys);
        EXPECT_TRUE(sim::running()) << c.what;
        EXPECT_TRUE(sim::screen() == want) << c.what;
        sim::type("\r");
        EXPECT_FALSE(sim::running()) << c.what;
        EXPECT_TRUE(sim::screen() == expected_field(c.shown)) << c.what << ": row not cleared";
    }
    // A row that cannot hold every name shows those that fit whole: seven
    // of these take 77 of its 78 characters.
    for (int i = 0; i < 12; ++i) {
        test::write_file("MANY" + std::to_string(i) + ".DAT", std::string_view("x"));
    }
    // Five names of 9 characters, two of 10 and six gaps of 2 make 77; MANY5.DAT with its gap
    // would need 88. MANY10 precedes MANY2 because names sort as text, not by number.
    const std::string row = "MANY0.DAT  MANY1.DAT  MANY10.DAT  MANY11.DAT  MANY2.DAT  MANY3.DAT  "
                            "MANY4.DAT";
    std::vector<std::uint8_t> want = expected_field("MANY");
    EXPECT_TRUE(sim::call([&] { draw_text(kDrawReplace, 31, 126, row, 10, kY + 20); }));
    want = sim::screen();
    run_field("m\t\t");
    EXPECT_TRUE(sim::screen() == want);
}

TEST(FileNameField, UpBringsBackTheNameLastUsed) {
    struct Case {
        const char* what;
        std::string remembered;
        std::string typed;
        std::string after;
        std::string name;
    };
    // The keys in typed come before Up and those in after follow it. Fifty remembered characters
    // fill the field, so the z typed after them is dropped, while 51 do not fit and leave the
    // typed AB alone. Characters that are ignored when typed, such as "-" and "_", are kept in a
    // name brought back.
    const std::vector<Case> cases = {
        {"replaces what was typed", "SHIP1.DAT", "abcdefghijklmn", "", "SHIP1.DAT"},
        {"into an empty field, then typed on", "A\\B.DAT", "", "x", "A\\B.DATX"},
        {"nothing remembered: nothing changes", "", "ab", "c", "ABC"},
        {"a full field of fifty", std::string(50, 'Q'), "zz", "z", std::string(50, 'Q')},
        // A name given at the start may separate its folders with "/"; the
        // field's form is "\", and the name is still the same file.
        {"folders separated by /", "PICS/SHIP.DAT", "", "", "PICS\\SHIP.DAT"},
        {"characters no key types here", "MY-SHIP_1.DAT", "", "", "MY-SHIP_1.DAT"},
        {"longer than the field: nothing changes", std::string(51, 'Q'), "ab", "", "AB"},
    };
    for (const Case& c : cases) {
        // Each case ends with Enter, so the name yielded is also the text shown.
        const std::vector<std::uint8_t> want = expected_field(c.name);
        test::reset();
        yielded = "left over";
        sim::start([&c] {
            plain_screen();
            yielded = enter_file_name(kX0, kY, 31, 126, c.remembered);
        });
        sim::type(c.typed);
        sim::key_and_run(Key::Up);
        sim::type(c.after + "\r");
        EXPECT_FALSE(sim::running()) << c.what;
        EXPECT_EQ(yielded, c.name) << c.what;
        EXPECT_TRUE(sim::screen() == want) << c.what;
    }
}

} // namespace
} // namespace pixmora
