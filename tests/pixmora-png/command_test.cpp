// The command line of every command: what it takes, and refusals that
// name the option and the value, with nothing written.
#include "converter_fixture.h"

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::blank_picture;
using pixmora::Image;
using CommandLine = ConverterTest;
using PngSizes = ConverterTest;

namespace {

// One command line and what it must lead to. The rows are independent: each starts from the same
// files, because the loop removes what a row has added.
struct Case {
    // The whole line after the tool's name, command included, so a row can be read and tried as it
    // stands.
    const char* args;
    // The exit status: 0 for success, 2 for a usage error, and 1 for the other refusals, such as a
    // missing file or a frame the file does not have.
    int status;
    const char* says;                   // in standard error; empty for nothing in particular
    // Names directly in the folder; a folder that a command makes counts as one name, whatever is
    // in it. Empty for a refusal, which must leave nothing behind.
    std::vector<const char*> new_files; // what the command adds to the folder
};

} // namespace

// Runs the table row by row against one set of fixtures. To add a row, use fixtures made below the
// table, or make a new one before the listing is taken, or it will count as a file the command
// added.
TEST_F(CommandLine, EveryCommandTakesItsOptionsAndRefusesBadValues) {
    // Pictures are 100x75, which sets many limits here. A crop of 20x10 at 90,70 would reach
    // 110,80 and is refused, while a 16x16 image at 84,59 ends exactly at 100,75 and fits. The
    // sheet is 32x16: cells 10 wide do not divide it, but with a margin of 1 the inside is 30x14,
    // which holds two cells of 15x14. A GIF delay of 20 is the smallest accepted, and 655350 is
    // 65535 hundredths of a second.
    const std::vector<std::pair<const char*, std::vector<Case>>> commands = {
        {"export",
         {
             {"export W.DAT s.png --crop 10,20,16,16 --scale 2 --transparent 0", 0, "", {"s.png"}},
             {"export W.DAT s.png --trim", 0, "", {"s.png"}},
             {"export W.DAT --trim 0 s.png", 0, "", {"s.png"}},
             {"export W.DAT s.png --crop 90,70,20,10",
              2,
              "--crop 90,70,20,10: the box reaches outside the picture",
              {}},
             {"export W.DAT s.png --crop 1,2,3",
              2,
              "--crop needs X,Y,W,H (four whole numbers), not \"1,2,3\"",
              {}},
             {"export W.DAT s.png --crop 1,2,3,4,5", 2, "not \"1,2,3,4,5\"", {}},
             {"export W.DAT s.png --crop a,b,c,d", 2, "not \"a,b,c,d\"", {}},
             {"export W.DAT s.png --trim 256",
              2,
              "--trim needs a colour index from 0 to 255, not \"256\"",
              {}},
             {"export BLANK.DAT s.png --trim",
              1,
              "--trim 0: the picture is nothing but colour 0",
              {}},
             {"export W.DAT s.png --crop 0,0,5,5 --trim", 2, "--crop and --trim", {}},
             {"export W.DAT s.png --at 1,1", 2, "--at goes with import, unsheet", {}},
             {"export WALK.DAT s.png --frame 3", 0, "", {"s.png"}},
             {"export WALK.DAT s.png --frame 4",
              1,
              "WALK.DAT: --frame 4: the file has 3 frames",
              {}},
             {"export W.DAT s.png --frame 2", 1, "W.DAT: --frame 2: the file has 1 frame", {}},
             {"export W.DAT s.png --frame 0",
              2,
              "--frame needs a frame number from 1 to 65535, not \"0\"",
              {}},
         }},
        {"import",
         {
             {"import s16.png P.DAT --at 10,20", 0, "", {"P.DAT"}},
             {"import s16x2.png P.DAT --at 84,59 --scale 2 --fill 7", 0, "", {"P.DAT"}},
             {"import s16.png P.DAT --at 0,0 --into W.DAT", 0, "", {"P.DAT"}},
             {"import s16.png P.DAT --at 0,0 --into WALK.DAT --frame 2", 0, "", {"P.DAT"}},
             {"import s16.png P.DAT --at 0,0 --into WALK.DAT --frame 9",
              1,
              "--into WALK.DAT: --frame 9: the file has 3 frames",
              {}},
             {"import s16.png P.DAT --frame 2", 2, "--frame goes with --into", {}},
             {"import rgb.png P.DAT --palette vga.hex --dither", 0, "", {"P.DAT"}},
             {"import s16.png P.DAT --at 90,70",
              1,
              "the image is 16x16, but at 90,70 the picture has room for 10x5",
              {}},
             {"import s16.png P.DAT --at 100,0", 2, "--at 100,0: the point lies outside", {}},
             {"import s16.png P.DAT --at 5",
              2,
              "--at needs X,Y (two whole numbers), not \"5\"",
              {}},
             {"import s16.png P.DAT --fill 3", 2, "--fill goes with --at", {}},
             {"import s16.png P.DAT --at 0,0 --fill 3 --into W.DAT", 2, "--fill and --into", {}},
             {"import s16.png P.DAT --at 0,0 --into NONE.DAT", 1, "--into ", {}},
             {"import s16.png P.DAT --scale 2", 2, "--scale goes with export and gif", {}},
             {"import rgb.png P.DAT --dither", 2, "--dither goes with --palette", {}},
             {"import rgb.png P.DAT --palette vga.hex --nearest", 2, "--nearest and --palette", {}},
             {"import rgb.png P.DAT --palette NONE.gpl", 1, "--palette NONE.gpl: No such file", {}},
             {"import rgb.png P.DAT --palette", 2, "--palette needs a palette file", {}},
             {"import rgb.png P.DAT --palette big.gpl", 0, "", {"P.DAT"}},
             {"import rgb.png vga.hex --palette vga.hex",
              1,
              "vga.hex: is the file being read; give the output another name",
              {}},
             {"import s16.png W.DAT --at 0,0 --into W.DAT",
              1,
              "W.DAT: is the file being read; give the output another name",
              {}},
         }},
        {"sheet",
         {
             {"sheet walk.png W.DAT W2.DAT --trim --columns 1 --padding 2 --duration 80",
              0,
              "",
              {"walk.png", "walk.json"}},
             {"sheet walk.png W.DAT --json-array --transparent 0",
              0,
              "",
              {"walk.png", "walk.json"}},
             {"sheet walk.png", 2, "expected the sheet's name and at least one picture file", {}},
             {"sheet walk.png W.DAT --columns 0",
              2,
              "--columns needs a number of columns from 1 to 65535, not \"0\"",
              {}},
             {"sheet walk.png W.DAT --padding -1",
              2,
              "--padding needs pixels from 0 to 256, not \"-1\"",
              {}},
             {"sheet walk.png W.DAT --duration 65536",
              2,
              "--duration needs milliseconds from 0 to 65535",
              {}},
             {"sheet walk.png BLANK.DAT --trim 0",
              1,
              "--trim 0: the picture is nothing but colour 0",
              {}},
             {"sheet walk.png W.DAT --cell 1,1", 2, "--cell goes with unsheet", {}},
             {"sheet walk.png WALK.DAT W.DAT --tag go:1-3 --tag stand:4-4 --scale 2 --extrude 1",
              0,
              "",
              {"walk.png", "walk.json"}},
             {"sheet walk.png WALK.DAT --tag go:2-5", 1, "--tag go:2-5: there are 3 frames", {}},
             {"sheet walk.png WALK.DAT --tag go --tag go:1-2",
              1,
              "--tag go: two tags of one name",
              {}},
             {"sheet walk.png WALK.DAT --tag go:3-1",
              2,
              "--tag go:3-1: the frames are FROM-TO, two frame numbers from 1 with FROM no more "
              "than TO",
              {}},
             {"sheet walk.png WALK.DAT --tag go:0-1",
              2,
              "--tag go:0-1: the frames are FROM-TO",
              {}},
             {"sheet walk.png WALK.DAT --tag :1-2", 2, "--tag :1-2: the tag needs a name", {}},
             {"sheet walk.png WALK.DAT --extrude 65",
              2,
              "--extrude needs pixels from 0 to 64, not \"65\"",
              {}},
             {"sheet walk.png WALK.DAT --scale 17",
              2,
              "--scale needs a number from 1 to 16, not \"17\"",
              {}},
         }},
        {"unsheet",
         {
             {"unsheet sheet.png out --json sheet.json", 0, "", {"out"}},
             {"unsheet sheet.png out --cell 16,16 --at 3,4 --fill 9", 0, "", {"out"}},
             {"unsheet sheet.png out --cell 16,16 --json sheet.json", 0, "", {"out"}},
             {"unsheet sheet.png out", 2, "unsheet needs --cell W,H or --json FILE", {}},
             {"unsheet sheet.png out --cell 10,16",
              1,
              "--cell 10,16: cells of 10x16 do not divide the 32x16 sheet",
              {}},
             {"unsheet sheet.png out --cell 101,16",
              2,
              "--cell 101,16: a cell is 1x1 to 100x75",
              {}},
             {"unsheet sheet.png out --cell 8,16 --json sheet.json",
              1,
              "--cell 8,16: the JSON has a frame of 16x16",
              {}},
             {"unsheet sheet.png out --json bad.json",
              1,
              "--json bad.json: the JSON cannot be read",
              {}},
             {"unsheet sheet.png out --json sheet.json --padding 1",
              2,
              "--padding goes with --cell",
              {}},
             {"unsheet sheet.png out --json sheet.json --margin 1",
              2,
              "--margin goes with --cell",
              {}},
             {"unsheet sheet.png out --cell 16,16 --margin 300",
              2,
              "--margin needs pixels from 0 to 256, not \"300\"",
              {}},
             {"unsheet sheet.png out --cell 15,14 --margin 1", 0, "", {"out"}},
             {"unsheet sheet.png --frames F.DAT --cell 16,16", 0, "", {"F.DAT"}},
             {"unsheet sheet.png --frames F.DAT --json sheet.json", 0, "", {"F.DAT", "F.TXT"}},
             {"unsheet sheet.png --frames F.TXT --json sheet.json",
              1,
              "--frames F.TXT: the JSON's frame names go to a file of that name",
              {}},
             {"unsheet sheet.png out --frames F.DAT --cell 16,16",
              2,
              "expected the sheet and a folder, or the sheet and --frames OUT",
              {}},
             {"unsheet sheet.png out --cell 16,16 --margin 1",
              1,
              "--cell 16,16 --margin 1: cells of 16x16 do not divide the 32x16 sheet inside its "
              "margin",
              {}},
         }},
        {"gif",
         {
             {"gif walk.gif W.DAT W2.DAT --delay 80 --loop 2 --scale 3 --transparent 0",
              0,
              "",
              {"walk.gif"}},
             {"gif walk.gif W.DAT --trim", 0, "", {"walk.gif"}},
             {"gif walk.gif W.DAT --delay 85",
              2,
              "--delay 85: a GIF keeps hundredths of a second, so the delay must be a multiple of "
              "10",
              {}},
             {"gif walk.gif W.DAT --delay 10",
              2,
              "--delay 10: browsers play a frame of less than 20 ms for 100 ms, so the delay must "
              "be 20 or more",
              {}},
             {"gif walk.gif W.DAT --delay 0", 2, "--delay 0: browsers play", {}},
             {"gif walk.gif W.DAT --delay 20", 0, "", {"walk.gif"}},
             {"gif walk.gif W.DAT --delay 655360",
              2,
              "--delay needs milliseconds from 0 to 655350, not \"655360\"",
              {}},
             {"gif walk.gif W.DAT --loop 65537",
              2,
              "--loop needs a number of plays from 0 to 65536",
              {}},
             {"gif walk.gif W.DAT --scale 0",
              2,
              "--scale needs a number from 1 to 16, not \"0\"",
              {}},
             {"gif walk.gif", 2, "expected the GIF's name and at least one picture file", {}},
             {"gif walk.gif W.DAT --json-array", 2, "--json-array goes with sheet", {}},
         }},
        {"join",
         {
             {"join J.DAT WALK.DAT W.DAT", 0, "", {"J.DAT"}},
             {"join J.DAT", 2, "expected the output's name and at least one picture file", {}},
             {"join W.DAT WALK.DAT W.DAT",
              1,
              "W.DAT: is the file being read; give the output another name",
              {}},
             {"join J.DAT WALK.DAT NONE.DAT", 1, "NONE.DAT: No such file", {}},
             {"join J.DAT SHORT.DAT",
              1,
              "SHORT.DAT: the picture file ends after 7499 values; a picture has 7500",
              {}},
             {"join J.DAT WALK.DAT --tag a", 2, "--tag goes with sheet", {}},
         }},
        {"split",
         {
             {"split WALK.DAT out", 0, "", {"out"}},
             {"split WALK.DAT", 2, "expected a picture file and a folder", {}},
             {"split WALK.DAT W.DAT", 1, "W.DAT: cannot be made: it is not a folder", {}},
             // A frame that does not read ends the frames before it.
             {"split BAD4.DAT out4", 0, "", {"out4"}},
         }},
        {"palette",
         {
             {"palette out.gpl", 0, "", {"out.gpl"}},
             {"palette out.PAL", 0, "", {"out.PAL"}},
             {"palette out.txt", 1, "out.txt: the name must end in .gpl, .pal or .hex", {}},
             {"palette", 2, "expected one file name", {}},
             {"palette a.gpl b.gpl", 2, "expected one file name", {}},
             {"palette out.gpl --scale 2", 2, "--scale goes with export, import, sheet, gif", {}},
         }},
    };
    // The fixtures every command starts from.
    ASSERT_EQ(run("palette vga.hex").status, 0);
    // The box lies where the crop 10,20,16,16 used below cuts it out exactly. W2.DAT has it one
    // column further right and in another colour, so the two frames of the sheet differ.
    save_picture("W.DAT", picture_with_box(10, 20, 16, 16, 1));
    save_picture("W2.DAT", picture_with_box(11, 20, 16, 16, 2));
    // Nothing but colour 0, so a trim has no box to find and must be refused.
    save_picture("BLANK.DAT", blank_picture());
    // Three frames, each with its box two columns further right. The rows rely on the count: frame
    // 3 is the last that exists, and the tag stand:4-4 is valid only because W.DAT follows as a
    // fourth frame.
    const std::vector<Image> walk = {picture_with_box(10, 20, 16, 16, 3),
                                     picture_with_box(12, 20, 16, 16, 4),
                                     picture_with_box(14, 20, 16, 16, 5)};
    put_file(path("WALK.DAT"), pixmora::encode_picture_frames(walk));
    // The first frame alone as text, from which the two damaged files are cut.
    const std::string one = pixmora::encode_picture(walk[0]);
    // Drops the last value. The search starts four characters before the end, so it misses the
    // final line ending, which begins three before it, and finds the one before. With " 5 \r\n 7
    // \r\n" it finds position 2, and adding 3 keeps " 5 \r\n". That leaves 7499 of the 7500
    // values.
    put_file(path("SHORT.DAT"), one.substr(0, one.rfind(" \r\n", one.size() - 4) + 3));
    // Three good frames and a fourth whose first two lines are replaced by 1 and 40000. The inner
    // find gives the first line break and the outer one the second, and the copy goes on just
    // after it. The fourth frame keeps its number of lines, so it fails for what it holds and not
    // for its length.
    put_file(path("BAD4.DAT"), pixmora::encode_picture_frames(walk) + " 1 \r\n 40000 \r\n" +
                                   one.substr(one.find('\n', one.find('\n') + 1) + 1));
    // The tool makes its own inputs from here on, so these runs need the .DAT files saved above.
    // They are asserted because most rows would fail without them, hiding the real cause.
    ASSERT_EQ(run("export W.DAT s16.png --crop 10,20,16,16").status, 0);
    // The same box at twice the size, 32x32, for the import that takes --scale 2 and gets back to
    // 16x16.
    ASSERT_EQ(run("export W.DAT s16x2.png --crop 10,20,16,16 --scale 2").status, 0);
    // Two 16x16 frames side by side make the 32x16 sheet. The same run writes sheet.json, which
    // the unsheet rows read.
    ASSERT_EQ(run("sheet sheet.png W.DAT W2.DAT --crop 10,20,16,16").status, 0);
    // The full 100x75 picture, so it can be imported without --at.
    ASSERT_EQ(run("export W.DAT rgb.png").status, 0);
    // Cut off inside the list, so the file exists and opens but cannot be parsed.
    put_file(path("bad.json"), "{\"frames\": [");
    // A GIMP palette of 300 colours saved with a byte-order mark.
    std::string gimp = "\xEF\xBB\xBFGIMP Palette\n";
    // More entries than a colour index can number, and still a palette that import must accept.
    for (int i = 0; i < 300; ++i) {
        // Red starts again at entry 256, but green rises at half the speed, so no colour repeats:
        // entry 0 is 0 0 9 and entry 256 is 0 128 9.
        gimp += std::to_string(i % 256) + " " + std::to_string(i / 2 % 256) + " 9\n";
    }
    put_file(path("big.gpl"), gimp);
    // Taken after the last fixture is written, so a name missing from this list comes from the
    // command under test.
    const std::vector<std::string> start = listing();

    for (const auto& [command, cases] : commands) {
        for (const Case& c : cases) {
            // Puts the command line into each failure message, as the checks below are the same
            // for all rows.
            SCOPED_TRACE(c.args);
            const Ran ran = run(c.args);
            EXPECT_EQ(ran.status, c.status) << ran.err;
            // An empty text is found at position 0, so rows that ask for nothing in particular
            // pass here.
            EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
            // A usage error is one line, and then where the whole text is.
            if (c.status == 2) {
                // If there is no line break, npos + 1 wraps to 0 and the whole message is compared
                // with the hint, so the check fails as it should.
                const std::size_t line_end = ran.err.find('\n');
                EXPECT_EQ(ran.err.substr(line_end + 1), "Try 'pixmora-png --help'.\n") << ran.err;
            }
            std::vector<std::string> added;
            for (const std::string& name : listing()) {
                // Goes through the listing in its own order, so added is in that order too.
                if (std::find(start.begin(), start.end(), name) == start.end()) {
                    added.push_back(name);
                }
            }
            std::vector<std::string> expected(c.new_files.begin(), c.new_files.end());
            // The table gives the names in any order, such as walk.png before walk.json, so they
            // are sorted to match the listing.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(added, expected);
            for (const std::string& name : added) {
                // The rows use the same output names again, and a file left behind would be
                // counted for the next row too. The recursive form is needed because unsheet and
                // split make folders.
                fs::remove_all(dir_ / name);
            }
        }
    }
}

TEST_F(CommandLine, HelpNamesEveryCommandAndOption) {
    const std::string help_file = path("help.txt");
    // Standard output goes to a file through the shell and is read back from there. Without a help
    // text there is nothing to search, so a failure stops the test.
    ASSERT_EQ(std::system((std::string(PIXMORA_PNG_TOOL) + " --help >" + help_file).c_str()), 0);
    const std::string help = file_text(help_file);
    for (const char* word :
         {"export",   "import",    "sheet",     "unsheet",      "gif",           "palette",
          "--crop",   "--trim",    "--at",      "--fill",       "--into",        "--palette",
          "--dither", "--columns", "--padding", "--json-array", "--duration",    "--cell",
          "--json",   "--delay",   "--loop",    "--scale",      "--transparent", "--nearest",
          "--margin", "join",      "split",     "--frame",      "--frames",      "--tag",
          "--extrude"}) {
        // The loop goes on after a miss, so one run names all the words that the help lacks.
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

// The PNGs written are as small as the PNG optimiser makes them from the
// same image: optipng -o2 with its image reductions off (-nx), as the 256
// palette entries in index order are part of what is written. Each output
// is run through optipng and must not shrink.
TEST_F(PngSizes, OutputsAreAsSmallAsOptipngMakesThem) {
    // The shell's own lookup decides, with its output thrown away. Without the optimiser there is
    // no size to compare with, so the test is skipped and does not fail.
    if (std::system("command -v optipng >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "optipng is not installed (scripts/deps.sh --test installs it)";
    }
    std::vector<std::string> walk;
    // The boxes move through eight columns, 10 to 17, and the last value runs from 0 to 63, so no
    // two frames are alike.
    for (int n = 0; n < 64; ++n) {
        walk.push_back(std::string("W").append(std::to_string(n)).append(".DAT"));
        // Saved under the name just added. W3.DAT, which two of the outputs below export, is one
        // of these.
        save_picture(walk.back(), picture_with_box(10 + n % 8, 40, 16, 16, n));
    }
    std::string walk_names;
    // Each name brings its own leading space, so the list can be put straight after "sheet s.png".
    for (const std::string& name : walk) {
        walk_names += " " + name;
    }
    Image gradient = blank_picture();
    for (std::size_t i = 0; i < gradient.size(); ++i) {
        // Dividing i by 75 gives 0 to 99, and the remainder 0 to 74. The first part adds 0 to 15
        // and the second 0 to 14, so the values run from 16 at i = 0 to 45 at i = 7499. The
        // product is taken before the division by 99, since 15 / 99 in whole numbers is 0.
        gradient[i] = std::uint8_t(16 + (i / 75) * 15 / 99 + (i % 75) / 5);
    }
    save_picture("G.DAT", gradient);
    struct Output {
        const char* what;
        std::string args;
        // The file that args writes. The two must name the same file, as the comparison finds the
        // output by this name.
        std::string png;
    };
    // Different kinds of image: many small frames in 8 rows of 8, a mostly plain picture, the same
    // one enlarged 16 times with a clear colour, and a gradient with few plain areas.
    const std::vector<Output> outputs = {
        {"a sheet of 64 frames", "sheet s.png" + walk_names + " --trim --columns 8", "s.png"},
        {"a picture", "export W3.DAT e.png", "e.png"},
        {"a picture 16 times, colour 0 clear", "export W3.DAT e16.png --scale 16 --transparent 0",
         "e16.png"},
        {"a gradient 4 times", "export G.DAT g.png --scale 4", "g.png"},
    };
    for (const auto& [what, args, png] : outputs) {
        SCOPED_TRACE(what);
        // Asserted, because without the output there is nothing to hand to the optimiser.
        ASSERT_EQ(run(args).status, 0);
        // Works inside the test folder so that plain names will do, with quotes in case its path
        // has spaces. The optimised copy gets the prefix o-, which keeps the tool's own file
        // unchanged for the comparison.
        const std::string command = "cd '" + dir_.string() +
                                    "' && optipng -quiet -o2 -nx -out 'o-" + png + "' '" + png +
                                    "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Equal sizes pass, and so does an output smaller than the optimiser's copy.
        EXPECT_LE(fs::file_size(dir_ / png), fs::file_size(dir_ / ("o-" + png)));
    }
}
