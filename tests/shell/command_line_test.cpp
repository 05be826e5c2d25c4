// The program's arguments: a picture named at the start is loaded as Load
// loads it, and the options end the program before any screen is shown.
#include "files/files_fixture.h"
#include "platform/keyboard_host.h"
#include "shell/shell.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using namespace test;

class CommandLine : public ScratchFolderTest {};

// The whole program started with these arguments, given time to pass the
// title screen and to load what they name, the pointer then taken off the
// zoom box so that the title shows no cell. The font's blank is blank, so
// that a prompt drawn and blanked leaves nothing behind.
void start_with(const std::vector<std::string>& arguments) {
    test::reset();
    write_file("VUZAZU.FNT", system_font_image());
    sim::start([arguments] { start_up(test::program(), take_arguments(arguments)); }, 3.5);
    settle(1.0);
    sim::move(620, 250);
    settle();
}

TEST_F(CommandLine, NamedPictureStartsLoadedAsLoadWouldLoadIt) {
    write_file("Ship.dat", encode_picture(records_of(varied)));

    start_with({"ship.dat"});
    ASSERT_TRUE(sim::running());
    EXPECT_EQ(picture_on_screen(), records_of(varied));
    const std::vector<std::uint8_t> started = sim::screen();
    const std::string started_title = sim::window_title();

    // The same file loaded with Ctrl+L in a run started without arguments.
    start_with({});
    sim::key(Key::L, kModCtrl);
    sim::type("nship.dat\r");
    settle(1.0);
    ASSERT_TRUE(sim::running());
    EXPECT_EQ(picture_on_screen(), records_of(varied));
    EXPECT_TRUE(sim::screen() == started) << "strip or views differ from a load by Ctrl+L";
    EXPECT_EQ(started_title, "PIXMORA \u2014 SHIP.DAT \u2014 Brush");
    EXPECT_EQ(sim::window_title(), started_title);

    // A load like any other: Ctrl+Z takes it back to the blank picture.
    start_with({"SHIP.DAT"});
    sim::key(Key::Z, kModCtrl);
    settle();
    EXPECT_EQ(picture_on_screen(), records_of(all_zero));
}

// A picture named with "/" between its folders, changed and saved again
// through Up: the same file takes the change, and nothing else is written.
TEST_F(CommandLine, UpSavesANamedPictureInItsFolderAgain) {
    fs::create_directory("pics");
    write_file("pics/ship.dat", encode_picture(records_of(varied)));
    start_with({"pics/ship.dat"});
    ASSERT_TRUE(sim::running());
    click_at(cell_point(10, 20));
    sim::key(Key::S, kModCtrl);
    settle(0.3);
    sim::key(Key::Up);
    sim::key(Key::Enter);
    sim::move(620, 250);
    settle(1.0);
    ASSERT_TRUE(sim::running()) << "ended on error " << fatal_error_code();
    PictureRecords want = records_of(varied);
    want[std::size_t(record_index({10, 20}))] = 31;
    EXPECT_EQ(read_file("pics/ship.dat"), encode_picture(want));
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"VUZAZU.FNT", "pics"}));
    EXPECT_EQ(sim::window_title(), "PIXMORA \u2014 PICS\\SHIP.DAT \u2014 Brush");
}

TEST_F(CommandLine, PictureThatCannotBeLoadedEndsOnTheErrorScreen) {
    std::string short_file = encode_picture(records_of(varied));
    short_file.resize(short_file.rfind("\r\n", short_file.size() - 3) + 2); // 7499 values
    struct Case {
        const char* what;
        std::string name;
        std::string contents; // no file when empty
        int code;
    };
    const Case cases[] = {
        {"missing", "NOSUCH.DAT", "", 53},
        {"a folder that is not there", "NOWHERE\\SHIP.DAT", "", 76},
        {"one value short", "SHORT.DAT", short_file, 62},
        {"a value past 16 bits", "BIG.DAT", " 40000 \r\n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.contents.empty()) {
            write_file(c.name, c.contents);
        }
        start_with({c.name});
        EXPECT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(fatal_error_code(), c.code);
    }
}

TEST_F(CommandLine, OptionsEndBeforeAnyScreenWithTheirStatus) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string output; // what standard output starts with
        std::string errors; // what standard error starts with
    };
    const std::string usage = "Usage: pixmora [NAME]\n"
                              "       pixmora --new WxH [--palette FILE] NAME.PNG\n"
                              "       pixmora --help | --version\n";
    // A wrong argument gets one line that names it, and where to look.
    const std::string try_help = "Try 'pixmora --help'.\n";
    const Case cases[] = {
        {{"--help"}, 0, usage + "\n", ""},
        {{"SHIP.DAT", "--help"}, 0, usage, ""},
        {{"--version"}, 0, "pixmora " PIXMORA_VERSION "\n", ""},
        {{"-x"}, 2, "", "pixmora: unknown option -x\n" + try_help},
        {{"--load=SHIP.DAT"}, 2, "", "pixmora: unknown option --load=SHIP.DAT\n" + try_help},
        {{"-h"}, 2, "", "pixmora: unknown option -h\n" + try_help},
        {{"A.DAT", "B.DAT"},
         2,
         "",
         "pixmora: one picture at a time, not B.DAT as well\n" + try_help},
        {{""}, 2, "", "pixmora: the picture's name is empty\n" + try_help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        test::reset();
        ASSERT_TRUE(sim::call([&c] { take_arguments(c.arguments); }));
        EXPECT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), c.status);
        EXPECT_EQ(sim::stdout_text().substr(0, c.output.size()), c.output);
        EXPECT_EQ(sim::stderr_text(), c.errors);
        EXPECT_EQ(c.output.empty(), sim::stdout_text().empty());
        EXPECT_EQ(c.errors.empty(), sim::stderr_text().empty());
        // Nothing was shown: no title screen, no bell.
        EXPECT_EQ(sim::mode(), VideoMode::Text);
        EXPECT_EQ(text_line(1), "");
        EXPECT_EQ(sim::bells(), 0);
    }
}

TEST_F(CommandLine, OptionsEndAtADoubleDashAndNoArgumentsChangeNothing) {
    write_file("-DASH.DAT", encode_picture(records_of(varied)));
    start_with({"--", "-dash.dat"});
    ASSERT_TRUE(sim::running());
    EXPECT_EQ(picture_on_screen(), records_of(varied));

    start_with({});
    ASSERT_TRUE(sim::running());
    EXPECT_EQ(picture_on_screen(), records_of(all_zero));
    EXPECT_EQ(sim::window_title(), "PIXMORA \u2014 Brush");
}

} // namespace
} // namespace pixmora
