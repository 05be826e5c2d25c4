// Saving and loading through the simulated machine, against the editor
// screen, with small picture files in a scratch folder.
#include "files/files_fixture.h"
#include "files/picture_files.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/screen_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

using namespace test;
using test::shows_text;

// The code a failure raised, when the test handles failures itself so
// that the graphics screen stays to be looked at.
std::optional<ErrorCode> raised;

// Stands in for the fatal-error screen: it notes the code and ends the program, leaving the pixels
// drawn so far for the test to compare.
void keep_screen_and_end(ErrorCode code) {
    raised = code;
    exit_program(0);
}

// Starts the operation and then types, since the operation waits for its keys. `keep_screen` is
// for loads expected to fail whose picture or progress line is checked afterwards.
void run_with_keys(void (*operation)(Editor&), const std::string& keys, bool keep_screen = false) {
    // Cleared first, so that a code from an earlier run can't pass for this one's.
    raised.reset();
    sim::start([=] {
        if (keep_screen) {
            // Armed inside the started program, before the operation, so that it is in place for
            // the first failure.
            arm_error_handler(keep_screen_and_end);
        }
        operation(test::editor());
    });
    sim::type(keys);
    sim::run_for(0.5);
}

void save_as(const std::string& name) {
    run_with_keys(save_picture, name + "\r");
}
// The "n" answers the offer to save the current picture, which comes before the name prompt.
void load_from(const std::string& name, bool keep_screen = false) {
    run_with_keys(load_picture, "n" + name + "\r", keep_screen);
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Splits at CR LF and leaves the line ends out, but keeps the blanks around a value. Text after
// the last line end fails the calling test; an empty text gives no lines and passes.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         at = end + 2, end = text.find("\r\n", at)) {
        lines.push_back(text.substr(at, end - at));
    }
    // `at` stands just past the last CR LF found, so it equals the size only when the text ends
    // with one.
    EXPECT_EQ(at, text.size()) << "text after the last line end";
    return lines;
}

// The editor screen as a finished save or load leaves it: the picture and
// the name down the left side.
std::vector<std::uint8_t> finished_screen(const Picture& picture, const std::string& name) {
    // This draws on the same simulated screen the tests use. Callers therefore take the wanted
    // pixels first and prepare the editor again before the operation under test.
    prepare_editor(picture);
    EXPECT_TRUE(sim::call([&] {
        const CursorHidden hidden;
        // Fifty blanks wipe the strip before the name goes on, so nothing of an earlier name shows
        // below a shorter one.
        draw_text_down(kDrawReplace, 43, 126, std::string(50, ' '), 35, 27);
        draw_text_down(kDrawReplace, 43, 126, name, 35, 27);
    }));
    return sim::screen();
}

bool pointer_shown() {
    return cursor_view().visible;
}

class PictureSave : public ScratchFolderTest {};
class PictureLoad : public ScratchFolderTest {};

// A zero is stored as " 0 \r\n", 5 bytes, and 7500 of them make 37,500. The name typed in small
// letters makes a file in capitals.
TEST_F(PictureSave, BlankPictureIsSevenThousandFiveHundredRecordsOfZero) {
    prepare_editor(all_zero);
    save_as("zero.dat");
    EXPECT_FALSE(sim::running());
    EXPECT_FALSE(sim::exited());
    const std::string saved = read_file("ZERO.DAT");
    EXPECT_EQ(saved.size(), 37'500u);
    EXPECT_EQ(saved, repeat(" 0 \r\n", 7500));
}

// Record n holds column n / 75, row n % 75. Marked cells at the corners tell this order from one
// by rows: column 1, row 0 is record 75, and column 99, row 73 is record 99 * 75 + 73 = 7498.
TEST_F(PictureSave, RecordsRunDownEachColumnInTurn) {
    auto picture = [](int c, int r) {
        if (c == 0 && r == 0) {
            return 1;
        }
        if (c == 0 && r == 74) {
            return 22;
        }
        if (c == 1 && r == 0) {
            return 133;
        }
        if (c == 99 && r == 74) {
            return 255;
        }
        return c == 99 && r == 73 ? 9 : 0;
    };
    prepare_editor(picture);
    save_as("CORNERS.DAT");
    const std::vector<std::string> lines = lines_of(read_file("CORNERS.DAT"));
    ASSERT_EQ(lines.size(), 7500u);
    EXPECT_EQ(lines[0], " 1 ");
    EXPECT_EQ(lines[1], " 0 ");
    EXPECT_EQ(lines[74], " 22 ");
    EXPECT_EQ(lines[75], " 133 ");
    EXPECT_EQ(lines[7498], " 9 ");
    EXPECT_EQ(lines[7499], " 255 ");
}

// The file on disk is in small letters and the typed name in capitals. The save must replace that
// file under its existing spelling, not put a second one beside it.
TEST_F(PictureSave, ReplacesTheFileOfThatNameAndShowsTheName) {
    write_file("old.dat", "whatever was here\r\n");
    const std::vector<std::uint8_t> want = finished_screen(varied, "OLD.DAT");
    prepare_editor(varied);
    save_as("OLD.DAT");
    EXPECT_EQ(read_file("old.dat"), encode_picture(records_of(varied)));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"old.dat"});
    EXPECT_TRUE(sim::screen() == want) << "progress, prompt row or strip not as they should be";
    EXPECT_TRUE(pointer_shown());
}

// The editor isn't prepared again between the two saves, so the 17 characters of the first name
// are still on the strip when the 5 of the second are drawn.
TEST_F(PictureSave, ShorterNameClearsTheLongerOneOnTheStrip) {
    const std::vector<std::uint8_t> want = finished_screen(varied, "B.DAT");
    prepare_editor(varied);
    save_as("A_LONGER_NAME.DAT");
    save_as("B.DAT");
    EXPECT_TRUE(sim::screen() == want);
}

// The first save puts a name on the strip, so a cancel that wiped or redrew it would show. Enter
// in an empty field and Esc after some letters must both count as a cancel.
TEST_F(PictureSave, EmptyNameWritesNothingAndLeavesTheScreen) {
    prepare_editor(varied);
    save_as("FIRST.DAT");
    const std::vector<std::uint8_t> before = sim::screen();
    for (const std::string keys : {"\r", "ab\x1b"}) {
        run_with_keys(save_picture, keys);
        EXPECT_FALSE(sim::running());
        EXPECT_TRUE(sim::screen() == before) << "strip or text space changed by a cancel";
        EXPECT_EQ(folder_entries(), std::vector<std::string>{"FIRST.DAT"});
        EXPECT_TRUE(pointer_shown());
    }
}

// Stops in the middle of the field to look at it. Characters are 8 pixels wide, so after the two
// letters at 263 the field's cursor stands at 263 + 16 = 279. Typed small letters show as
// capitals.
TEST_F(PictureSave, PromptAndFieldWithThePointerHidden) {
    prepare_editor(varied);
    sim::start([] { save_picture(test::editor()); });
    sim::type("ab");
    const std::vector<std::uint8_t> screen = sim::screen();
    EXPECT_TRUE(shows_text(screen, 10, 355, "[Save] Please enter file name :", 43, 126));
    EXPECT_TRUE(shows_text(screen, 263, 355, "AB", 31, 126));
    EXPECT_TRUE(shows_text(screen, 279, 355, "\xAE", 36, 126));
    EXPECT_FALSE(pointer_shown());
    sim::type("\r");
    EXPECT_FALSE(sim::running());
    EXPECT_TRUE(pointer_shown());
}

// One picture file and what a load of it must leave: the picture drawn
// (records from `drawn` on keep the old colour) and the failure, if any.
struct LoadCase {
    std::string what;
    std::string file;
    PictureRecords picture;
    // How many records are drawn before the load ends; the default is a full load.
    int drawn = kPictureRecords;
    // Left empty when the load must succeed, which is then compared with an empty `raised`.
    std::optional<ErrorCode> error;
};

// Writes records `from` up to but not including `to`, each through `format`, which must take
// exactly one int. The buffer has ample room for a 16-bit value and the few separators used here.
std::string join(const PictureRecords& records, int from, int to, const std::string& format) {
    std::string out;
    char text[32] = {};
    for (int n = from; n < to; ++n) {
        std::snprintf(text, sizeof text, format.c_str(), records[std::size_t(n)]);
        out += text;
    }
    return out;
}

// Builds the files that a load must accept, then those that must stop it partway. Unless a case is
// about odd values, they hold the same varied picture, so that only the separators differ.
std::vector<LoadCase> load_cases() {
    const PictureRecords v = records_of(varied);
    std::vector<LoadCase> cases;
    const int all = kPictureRecords;
    cases.push_back({"as saved", encode_picture(v), v, all, std::nullopt});
    cases.push_back({"one per line without blanks", join(v, 0, 7500, "%d\r\n"), v, all, {}});

    std::string lines;
    for (int n = 0; n < 7500; n += 75) {
        // A comma at the end of a line would add a value: the line end
        // after it stands for one more.
        lines += join(v, n, n + 74, "%d ,") + std::to_string(v[std::size_t(n + 74)]) + "\r\n";
    }
    cases.push_back({"commas and blanks, 75 on a line", lines, v, all, {}});
    cases.push_back({"blanks only, no line ends", join(v, 0, 7500, "  %d"), v, all, {}});

    // The picture expected when an empty line follows the first ten values: record 10 becomes 0
    // and the later ones move up by one. The file then has 7501 values, so the last is never
    // drawn.
    PictureRecords shifted = v;
    for (int n = 7499; n > 10; --n) {
        shifted[std::size_t(n)] = v[std::size_t(n - 1)];
    }
    shifted[10] = 0;
    cases.push_back({"an empty line is a 0 and shifts the rest",
                     join(v, 0, 10, "%d\r\n") + "\r\n" + join(v, 10, 7500, "%d\r\n"),
                     shifted,
                     all,
                     {}});

    // Line ends that lost their CR on the way through other tools: all of
    // them, or every other one.
    const auto lf_only = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    // Drops the CR of the second, fourth and so on. The search goes on from at + 1 in both cases:
    // that is the LF when the CR was kept, and the character after the LF when it was erased.
    const auto mixed = [](std::string text) {
        bool drop = false;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 1)) {
            if (drop) {
                text.erase(at, 1);
            }
            drop = !drop;
        }
        return text;
    };
    // Two forms of ten values on a line: one with a blank before the line end, where the value is
    // already closed, and one where the line end itself must close it.
    std::string ten_a_line;
    std::string ten_a_line_tight; // the last value of a line right before its end
    for (int n = 0; n < 7500; n += 10) {
        ten_a_line += join(v, n, n + 10, " %d") + " \r\n";
        ten_a_line_tight +=
            join(v, n, n + 9, "%d ") + std::to_string(v[std::size_t(n + 9)]) + "\r\n";
    }
    const std::string blank_line =
        join(v, 0, 10, " %d \r\n") + "\r\n" + join(v, 10, 7500, " %d \r\n");
    const struct {
        const char* what;
        std::string crlf;
        const PictureRecords& picture;
    } line_ends[] = {
        {"as saved", encode_picture(v), v},
        {"ten on a line", ten_a_line, v},
        {"one on a line, no blanks", join(v, 0, 7500, "%d\r\n"), v},
        {"ten on a line, no blank at the end", ten_a_line_tight, v},
        {"a blank line is a 0 and shifts the rest", blank_line, shifted},
    };
    // Each form is loaded three times, with CR LF, with LF alone and with the two in turn, and
    // must give the same picture.
    for (const auto& form : line_ends) {
        cases.push_back({form.what, form.crlf, form.picture, all, {}});
        cases.push_back(
            {std::string(form.what) + ", LF line ends", lf_only(form.crlf), form.picture, all, {}});
        cases.push_back({std::string(form.what) + ", mixed line ends",
                         mixed(form.crlf),
                         form.picture,
                         all,
                         {}});
    }

    // The first extra value, 40000, would overflow if it were read, so this passes only if the
    // load stops after 7500 values.
    cases.push_back(
        {"more than 7500 values", encode_picture(v) + " 40000 \r\n 1 \r\n", v, all, {}});

    PictureRecords odd = v;
    const std::string odd_values = "300\r\n-1\r\n2.5\r\n3.5\r\n3E1\r\nabc\r\n";
    // 300 keeps its low 8 bits, 300 - 256 = 44, and -1 becomes 255. Halves go to the even
    // neighbour: 2.5 to 2 but 3.5 to 4. 3E1 is 30, and text that is no number counts as 0.
    for (const auto& [n, colour] : {std::pair{0, 44}, {1, 255}, {2, 2}, {3, 4}, {4, 30}, {5, 0}}) {
        odd[std::size_t(n)] = static_cast<std::int16_t>(colour);
    }
    cases.push_back({"low 8 bits, rounding, exponent and no number",
                     odd_values + join(v, 6, 7500, "%d\r\n"),
                     odd,
                     all,
                     {}});

    // The byte 1A hex ends the file for the reader although more values follow, so just the 75
    // values before it are drawn.
    cases.push_back({"end mark after the first column",
                     join(v, 0, 75, "%d\r\n") + "\x1a" + join(v, 75, 7500, "%d\r\n"), v, 75,
                     ErrorCode::InputPastEndOfFile});
    // One value short: the load draws all it has and fails only when it asks for the last.
    cases.push_back(
        {"7499 values", join(v, 0, 7499, " %d \r\n"), v, 7499, ErrorCode::InputPastEndOfFile});
    // 40000 stands in the place of record 100. Records 0 to 99 are drawn by then and must stay on
    // the screen.
    cases.push_back({"a value too large for 16 bits",
                     join(v, 0, 100, "%d\r\n") + "40000\r\n" + join(v, 101, 7500, "%d\r\n"), v, 100,
                     ErrorCode::Overflow});
    return cases;
}

// The editor starts in colour 200 throughout, so a record the load never reached is known by that
// colour. This checks both what was drawn and where drawing stopped.
TEST_F(PictureLoad, DrawsEveryValueIntoBothViews) {
    for (const LoadCase& c : load_cases()) {
        PictureRecords want = c.picture;
        for (int n = c.drawn; n < kPictureRecords; ++n) {
            want[std::size_t(n)] = 200;
        }
        prepare_editor(uniform(200));
        write_file("IN.DAT", c.file);
        // The screen is kept on failure, since the fatal-error screen would replace the picture
        // that is compared below.
        load_from("in.dat", true);
        EXPECT_FALSE(sim::running()) << c.what;
        EXPECT_EQ(raised, c.error) << c.what;
        EXPECT_TRUE(picture_on_screen() == want) << c.what;
    }
}

TEST_F(PictureLoad, FinishedLoadBlanksTheProgressLineAndShowsTheName) {
    const PictureRecords v = records_of(varied);
    // All the values on a single line with commas alone between them. The comma after the last one
    // does no harm, as 7500 values have been read by then.
    write_file("PIC.DAT", join(v, 0, 7500, "%d,"));
    const std::vector<std::uint8_t> want = finished_screen(varied, "PIC.DAT");
    prepare_editor(uniform(200));
    load_from("pic.dat");
    EXPECT_FALSE(sim::running());
    EXPECT_FALSE(sim::exited());
    EXPECT_TRUE(sim::screen() == want);
    EXPECT_TRUE(pointer_shown());
}

// Files that end early freeze the progress line at a known point. The number is that of the last
// finished column counted from 0: 75 values finish column 0, 150 finish column 1, and 7499 finish
// 99 columns, the last being 98.
TEST_F(PictureLoad, ProgressLineCountsTheFinishedColumns) {
    const PictureRecords v = records_of(varied);
    const struct {
        int values;
        const char* shown;
    } cases[] = {{75, "Percent Loaded :  0%"},
                 {150, "Percent Loaded :  1%"},
                 {7499, "Percent Loaded :  98%"}};
    for (const auto& c : cases) {
        prepare_editor(uniform(200));
        write_file("PART.DAT", join(v, 0, c.values, "%d\r\n"));
        load_from("PART.DAT", true);
        EXPECT_EQ(raised, ErrorCode::InputPastEndOfFile);
        const std::vector<std::uint8_t> screen = sim::screen();
        EXPECT_TRUE(shows_text(screen, 25, 360, c.shown, 31, 126)) << c.shown;
        // The rest of the row must be background. With 8 pixels a character, the 20 characters of
        // the first text end at 25 + 160 = 185, where the checked region starts.
        EXPECT_TRUE(test::region_is(25 + 8 * int(std::string(c.shown).size()), 360, 632, 373, 126));
    }
}

// Only Y, small or capital, leads to a save. Any other key tried here, Esc included, just turns
// the offer down and goes on to the load prompt; it doesn't cancel the load.
TEST_F(PictureLoad, OfferToSaveFirst) {
    const std::string offer = "Press [Y] to save current picture";
    const struct {
        const char* what;
        std::string key;
        bool saves;
    } cases[] = {
        {"y", "y", true},       {"Y", "Y", true},       {"n", "n", false},
        {"Esc", "\x1b", false}, {"Enter", "\r", false}, {"a blank", " ", false},
    };
    for (const auto& c : cases) {
        prepare_editor(varied);
        const std::vector<std::uint8_t> before = sim::screen();
        sim::start([] { load_picture(test::editor()); });
        sim::run_for(0.5);
        EXPECT_TRUE(shows_text(sim::screen(), 10, 355, offer, 43, 126)) << c.what;
        EXPECT_FALSE(pointer_shown());

        sim::type(c.key);
        // The offer is gone entirely; the prompt and the field's cursor
        // stand in its place.
        const std::string prompt =
            c.saves ? "[Save] Please enter file name :" : "[Load] Please enter file name :";
        const std::vector<std::uint8_t> field = sim::screen();
        EXPECT_TRUE(shows_text(field, 10, 355, prompt, 43, 126)) << c.what;
        EXPECT_TRUE(shows_text(field, 263, 355, "\xAE", 36, 126)) << c.what;
        EXPECT_TRUE(test::region_is(258, 355, 262, 368, 126)) << c.what;
        // The offer's 33 characters reach from 10 to 273 and the prompt's 31 only to 257. With the
        // field's cursor at 263 to 270, the gaps on both sides of it are where remains of the
        // offer would show.
        EXPECT_TRUE(test::region_is(271, 355, 280, 368, 126)) << c.what;

        // Esc to each field cancels everything.
        sim::type(c.saves ? "\x1b\x1b" : "\x1b");
        // After a Y two fields have to be left, because cancelling the save still brings up the
        // load prompt. Otherwise one Esc is enough.
        EXPECT_FALSE(sim::running()) << c.what;
        EXPECT_TRUE(sim::screen() == before) << c.what;
        EXPECT_TRUE(pointer_shown());
    }
}

// An arrow key has no character to compare with Y. It must count as one whole answer, with nothing
// of it left over for the name field.
TEST_F(PictureLoad, ExtendedKeyAtTheOfferSkipsTheSave) {
    prepare_editor(varied);
    sim::start([] { load_picture(test::editor()); });
    sim::key_and_run(Key::Left);
    EXPECT_TRUE(shows_text(sim::screen(), 10, 355, "[Load] Please enter file name :", 43, 126));
    sim::type("\x1b");
    EXPECT_FALSE(sim::running());
}

// The keys go through both operations in one run: Y, a name and Enter save the picture, and the
// load prompt then waits for its own name. The old picture must be in KEPT.DAT and the new one on
// the screen.
TEST_F(PictureLoad, SaveFromTheOfferThenLoad) {
    write_file("OTHER.DAT", encode_picture(records_of(uniform(17))));
    prepare_editor(varied);
    sim::start([] { load_picture(test::editor()); });
    sim::type("yKEPT.DAT\r");
    // The save showed the pointer again; the load hides it once more.
    EXPECT_FALSE(pointer_shown());
    EXPECT_TRUE(shows_text(sim::screen(), 10, 355, "[Load] Please enter file name :", 43, 126));
    sim::type("OTHER.DAT\r");
    sim::run_for(0.5);
    EXPECT_FALSE(sim::running());
    EXPECT_EQ(read_file("KEPT.DAT"), encode_picture(records_of(varied)));
    EXPECT_TRUE(picture_on_screen() == records_of(uniform(17)));
}

// The file is spoilt, then saved again by Save, Up, Enter: it must hold the
// picture again.
void expect_saved_again_by_up(const std::string& name, const PictureRecords& picture) {
    // Overwritten first, so that the right content afterwards can only come from the new save. The
    // editor must already hold `picture`.
    write_file(name, std::string_view("replaced"));
    sim::start([] { save_picture(test::editor()); });
    // Up fills the field with the remembered name, and Enter alone then accepts it.
    sim::key_and_run(Key::Up);
    sim::type("\r");
    sim::run_for(0.5);
    EXPECT_FALSE(sim::running());
    EXPECT_EQ(read_file(name), encode_picture(picture)) << name;
}

TEST_F(PictureLoad, UpInTheFieldGivesTheNameLastSavedOrLoaded) {
    // In the whole program: Ctrl+S, Up, Enter saves again under the name
    // last saved.
    start_editor_with_a_cell();
    sim::key_and_run(Key::S, kModCtrl);
    sim::type("a.dat\r");
    sim::run_for(0.5);
    write_file("A.DAT", std::string_view("replaced"));
    sim::key_and_run(Key::S, kModCtrl);
    sim::key_and_run(Key::Up);
    sim::type("\r");
    sim::run_for(0.5);
    EXPECT_EQ(read_file("A.DAT"), encode_picture(one_cell_picture()));

    // A load is remembered too, and a cancelled field forgets nothing.
    write_file("OTHER.DAT", encode_picture(records_of(uniform(17))));
    prepare_editor(varied);
    load_from("other.dat");
    // Cancels a save after typing one letter. The name recalled next must still be that of the
    // load, not the "b".
    run_with_keys(save_picture, "b\x1b");
    expect_saved_again_by_up("OTHER.DAT", records_of(uniform(17)));

    // So is a picture named at the start, as typed.
    prepare_editor(varied);
    // This load takes its name from the caller and not from the field, yet Up must offer that name
    // too.
    sim::start([] { load_named_picture(test::editor(), "other.dat"); });
    sim::run_for(0.5);
    expect_saved_again_by_up("OTHER.DAT", records_of(uniform(17)));
}

// Folder and file are spelt differently on disk from what is typed, so opening the typed name as
// it stands would fail where case matters. The strip shows the name as typed, not as found on
// disk.
TEST_F(PictureLoad, NamesMatchFoldersAndFilesIgnoringCase) {
    fs::create_directory("sprites");
    write_file("sprites/Ship.dat", encode_picture(records_of(varied)));
    const std::vector<std::uint8_t> want = finished_screen(varied, "SPRITES\\SHIP.DAT");
    prepare_editor(all_zero);
    load_from("SPRITES\\SHIP.DAT");
    EXPECT_FALSE(sim::exited());
    EXPECT_TRUE(sim::screen() == want);
}

} // namespace
} // namespace pixmora
