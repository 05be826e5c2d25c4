// The picture is kept in PIXMORA.REC when the program ends any other way
// than through the quit prompt, as it stood before the operation that
// failed began to change it.
#include "files/files_fixture.h"
#include "files/picture_files.h"
#include "files/rescue.h"
#include "platform/keyboard_host.h"
#include "support/editor_session.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

using namespace test;

// The tests bring the simulated program to an end in several ways, by a load or save that fails, a
// closed window or a direct call of the rescue, and then look at which file appeared and what it
// holds. Most set a picture with prepare_editor, start one operation, type its answers and let
// time run until it has ended. The expected contents are the picture's records put through
// encode_picture. RescueNames, further down, calls the rescue through keep_now and checks which
// name and folder it picks. Files left in the folder steer that choice, so loops remove what each
// case made before the next one starts.
class PictureRescue : public ScratchFolderTest {};

// Reads the first of the rescue names and no other. Where a test has put a file there beforehand,
// this shows that the earlier file was left alone.
std::string kept() {
    return read_file("PIXMORA.REC");
}

TEST_F(PictureRescue, FailedLoadKeepsThePictureFromBeforeIt) {
    const PictureRecords other = records_of(uniform(7));
    // Half a picture, then a value that ends the program.
    std::string half;
    // 3000 good values come before the bad one, so the load is well under way when it fails. A
    // rescue of the picture as it stood at that moment could hold sevens from the file.
    for (int n = 0; n < 3000; ++n) {
        append_picture_record(half, other[std::size_t(n)]);
    }
    write_file("HALF.DAT", half + " 40000 \r\n");
    prepare_editor(varied);
    sim::start([] { load_picture(test::editor()); });
    sim::type("nHALF.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 6);
    // The whole of the old picture is expected, with no value of the half-read file in it.
    EXPECT_EQ(kept(), encode_picture(records_of(varied)));
    EXPECT_NE(sim::stderr_text().find("PIXMORA.REC"), std::string::npos);
}

TEST_F(PictureRescue, FailedSaveKeepsTheScreen) {
    prepare_editor(varied);
    sim::start([] { save_picture(test::editor()); });
    // The name leads into a folder that does not exist, so the save ends the program. It had
    // changed nothing in the picture, which is therefore kept as it was.
    sim::type("NODIR\\X.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 76);
    EXPECT_EQ(kept(), encode_picture(records_of(varied)));
}

TEST_F(PictureRescue, FinishedLoadIsWhatIsKeptAfterIt) {
    write_file("NEW.DAT", encode_picture(records_of(uniform(9))));
    prepare_editor(varied);
    sim::start([] { load_picture(test::editor()); });
    sim::type("nNEW.DAT\r");
    sim::run_for(0.5);
    // The load has to have come to its end here. The paint and the save below are run as separate
    // operations after it.
    ASSERT_FALSE(sim::running());
    // A change after the load is work the file does not hold.
    ASSERT_TRUE(sim::call([] {
        // The cursor is kept hidden for the length of this scope, while the cell is painted.
        const CursorHidden hidden;
        paint_cell(test::editor(), {3, 4}, 1);
    }));
    sim::start([] { save_picture(test::editor()); });
    sim::type("NODIR\\X.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 76);
    // Nines with a single 1 at (3, 4): the loaded picture and the change after it. A rescue still
    // holding the state from before the load would give the varied picture instead.
    PictureRecords want = records_of(uniform(9));
    want[std::size_t(record_index({3, 4}))] = 1;
    EXPECT_EQ(kept(), encode_picture(want));
}

TEST_F(PictureRescue, KeptPictureLoadsLikeAnyOther) {
    write_file("PIXMORA.REC", "an earlier rescue");
    prepare_editor(varied);
    sim::start([] { load_picture(test::editor()); });
    sim::type("nNOSUCH.DAT\r");
    sim::run_for(0.5);
    ASSERT_EQ(fatal_error_code(), 53);
    // The first name was taken, so the rescue of this run went to the next one, PIXMORA.R01, which
    // is loaded below.
    EXPECT_EQ(kept(), "an earlier rescue");

    // Starting from a blank picture makes sure that what is on the screen afterwards came out of
    // the file.
    prepare_editor(all_zero);
    sim::start([] { load_picture(test::editor()); });
    sim::type("npixmora.r01\r");
    sim::run_for(0.5);
    // This load finishes normally, so the program has not exited, unlike after the failed one
    // above.
    EXPECT_FALSE(sim::exited());
    EXPECT_TRUE(picture_on_screen() == records_of(varied));
}

TEST_F(PictureRescue, BlankPictureOrNoEditorKeepsNothing) {
    prepare_editor(all_zero);
    sim::start([] { load_picture(test::editor()); });
    sim::type("nNOSUCH.DAT\r");
    sim::run_for(0.5);
    // The program ends on the same error as with a picture that is kept, so the blank picture is
    // what makes the difference.
    EXPECT_EQ(fatal_error_code(), 53);
    EXPECT_FALSE(fs::exists("PIXMORA.REC"));
    EXPECT_EQ(sim::stderr_text(), "PIXMORA: nothing unsaved, no picture kept\n");

    // Before the editor screen is up there is no picture to keep: a rescue
    // that was never armed keeps nothing.
    prepare_editor(varied);
    // A second Rescue on the same document, which holds a picture. It writes nothing because this
    // object was not armed, whatever the document contains.
    ASSERT_TRUE(sim::call([] { Rescue(test::editor().document).write(); }));
    EXPECT_FALSE(fs::exists("PIXMORA.REC"));
}

// A hidden page keeps the picture quietly, in one file of the run that
// later keeps and the rescue at the end replace, and leaves every other
// rescue alone. The page's export reads the same picture.
TEST_F(PictureRescue, KeepingForLaterReplacesOnlyItsOwnFile) {
    write_file("PIXMORA.REC", "an earlier rescue");
    prepare_editor(varied);
    ASSERT_TRUE(sim::call([] { test::program().rescue.keep_for_later(); }));
    EXPECT_EQ(kept(), "an earlier rescue");
    // PIXMORA.REC is taken, so this run settles on PIXMORA.R01. The calls below have to stay with
    // that name.
    EXPECT_EQ(read_file("PIXMORA.R01"), encode_picture(records_of(varied)));
    EXPECT_EQ(sim::stderr_text(), "");

    paint_picture_of(uniform(9));
    ASSERT_TRUE(sim::call([] { test::program().rescue.keep_for_later(); }));
    // The second keep overwrites the first in the same file: nines now, with nothing of the varied
    // picture left.
    EXPECT_EQ(read_file("PIXMORA.R01"), encode_picture(records_of(uniform(9))));

    paint_picture_of(uniform(5));
    std::string exported;
    // The export returns the picture as it is now, fives, while the file still holds the nines of
    // the last keep.
    ASSERT_TRUE(sim::call([&] { exported = test::program().rescue.picture_file(); }));
    EXPECT_EQ(exported, encode_picture(records_of(uniform(5))));
    // The rescue at the end also reuses the run's own file. Had it looked for a free name again,
    // PIXMORA.R02 would exist.
    ASSERT_TRUE(sim::call([] { test::program().rescue.write(); }));
    EXPECT_EQ(read_file("PIXMORA.R01"), encode_picture(records_of(uniform(5))));
    EXPECT_FALSE(fs::exists("PIXMORA.R02"));
    EXPECT_EQ(kept(), "an earlier rescue");

    // Before the editor screen is up there is nothing to export.
    EXPECT_EQ(Rescue(test::editor().document).picture_file(), "");
}

// The whole program: start-up, one brush stroke, then the window closes.
TEST_F(PictureRescue, WindowCloseKeepsThePicture) {
    test::reset();
    // The four seconds take the program through its start-up to the editor, where the click below
    // can paint.
    sim::start(test::run_program, 4.0);
    ASSERT_TRUE(sim::running());
    // The zoom cell of picture pixel (10, 20), in the default foreground.
    click_at(cell_point(10, 20));
    sim::close_window();
    // Closing the window only asks for the end. The program needs this time to write the rescue
    // and exit.
    sim::run_for(0.5);
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    // The records start at zero, the blank picture, so the one cell set to 31 is all that the
    // stroke may have changed.
    PictureRecords want{};
    want[std::size_t(record_index({10, 20}))] = 31;
    EXPECT_EQ(kept(), encode_picture(want));
    EXPECT_NE(sim::stderr_text().find("PIXMORA.REC"), std::string::npos);
}

// Only work that no file holds is kept: a picture just saved, loaded and
// unchanged, or blank with no file, leaves no file, and the line on
// standard error says so.
TEST_F(PictureRescue, NothingUnsavedIsNotKept) {
    // Written once and loaded by a single case. The clean-up at the end of the loop leaves it in
    // place.
    write_file("B.DAT", encode_picture(records_of(varied)));
    const auto save = [] {
        sim::key_and_run(Key::S, kModCtrl);
        sim::type("A.DAT\r");
        settle(0.5);
    };
    // A different cell from the first click's, because painting a cell in the colour it already
    // has would change nothing and leave the picture saved.
    const auto click_another_cell = [] { click_at(cell_point(11, 20)); };
    struct Case {
        const char* what;
        std::function<void()> then; // after a click on a cell
        bool kept;
    };
    const Case cases[] = {
        {"a click, not saved", [] {}, true},
        {"just saved", save, false},
        {"saved, then changed",
         [&] {
             save();
             click_another_cell();
         },
         true},
        {"saved, changed, the change undone",
         [&] {
             // Undo brings the picture back to what A.DAT holds. Being equal to the saved picture
             // is what counts, not whether anything was done since the save.
             save();
             click_another_cell();
             type_key(Key::Z, kModCtrl);
         },
         false},
        {"loaded and unchanged",
         [] {
             // The cell painted before the load is not rescued: the load replaced that picture,
             // and B.DAT holds the one now open.
             sim::key_and_run(Key::L, kModCtrl);
             sim::type("nB.DAT\r");
             settle(0.5);
         },
         false},
        {"a new picture, blank",
         [] {
             // The y confirms giving up the painted cell. What remains is blank and has no file,
             // so there is nothing to keep.
             sim::key_and_run(Key::N, kModCtrl);
             sim::type("y");
             settle();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins with a new editor and one painted cell, so without a further step
        // there is unsaved work.
        start_editor_with_a_cell();
        c.then();
        sim::close_window();
        sim::run_for(0.5);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(fs::exists("PIXMORA.REC"), c.kept);
        EXPECT_EQ(sim::stderr_text(), c.kept ? "PIXMORA: picture kept in PIXMORA.REC\n"
                                             : "PIXMORA: nothing unsaved, no picture kept\n");
        // A rescue left behind would make the next check find a file its own case did not write,
        // and would push a new rescue on to PIXMORA.R01. remove does nothing where there is no
        // file.
        fs::remove("PIXMORA.REC");
        fs::remove("A.DAT");
    }
}

TEST_F(PictureRescue, WindowCloseDuringALoadKeepsThePicture) {
    test::reset();
    sim::start(test::run_program, 4.0);
    click_at(cell_point(99, 74));
    sim::key_and_run(Key::L, kModCtrl);
    // Half a name and no Enter: the window closes while the name field is still waiting, before
    // any file has been opened.
    sim::type("nHALF");
    sim::close_window();
    sim::run_for(0.5);
    EXPECT_TRUE(sim::exited());
    PictureRecords want{};
    // (99, 74) is the last cell of the 100 by 75 picture.
    want[std::size_t(record_index({99, 74}))] = 31;
    EXPECT_EQ(kept(), encode_picture(want));
}

} // namespace
} // namespace pixmora

namespace pixmora {
namespace {

using namespace test;

class RescueNames : public ScratchFolderTest {};

// The editor with a picture, the folders made ready, then the rescue.
std::string keep_now(const std::function<void()>& prepare_folders = [] {}) {
    // The editor is prepared while the current folder is still there, since prepare_folders may
    // delete it. The rescue comes last and meets the folders as they were left.
    prepare_editor(varied);
    prepare_folders();
    EXPECT_TRUE(sim::call([] { test::program().rescue.write(); }));
    // Callers compare this with a single whole line, so it must hold nothing from an earlier
    // round.
    return sim::stderr_text();
}

TEST_F(RescueNames, NamesGoFromRecThroughR01ToR99) {
    // Number 0 is the plain name. From 1 on the number fills two digits after the R, so 1 gives
    // R01, and the last spare name is R99.
    EXPECT_EQ(rescue_file_name(0), "PIXMORA.REC");
    EXPECT_EQ(rescue_file_name(1), "PIXMORA.R01");
    EXPECT_EQ(rescue_file_name(10), "PIXMORA.R10");
    EXPECT_EQ(rescue_file_name(kRescueSpareNames), "PIXMORA.R99");
}

TEST_F(RescueNames, ARescueNeverReplacesAnother) {
    struct Case {
        std::vector<std::string> taken;
        std::string written;
    };
    const Case cases[] = {
        {{}, "PIXMORA.REC"},
        {{"PIXMORA.REC"}, "PIXMORA.R01"},
        {{"PIXMORA.REC", "PIXMORA.R01", "PIXMORA.R02"}, "PIXMORA.R03"},
        // A name taken by anything, even a link to nowhere, is passed by.
        {{"PIXMORA.REC", "link:PIXMORA.R01"}, "PIXMORA.R02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        for (const std::string& name : c.taken) {
            // The marker asks for a symbolic link in place of a file, and substr(5) drops its five
            // characters to leave the name.
            if (name.rfind("link:", 0) == 0) {
                // The link's target does not exist. A check that follows links would call this
                // name free, so the rescue has to notice the link itself.
                fs::create_symlink("nowhere/at/all", name.substr(5));
            } else {
                write_file(name, "kept before: " + name);
            }
        }
        EXPECT_EQ(keep_now(), "PIXMORA: picture kept in " + c.written + "\n");
        EXPECT_EQ(sim::window_title(), "PIXMORA \u2014 picture kept in " + c.written);
        EXPECT_TRUE(read_file(c.written) == encode_picture(records_of(varied)));
        for (const std::string& name : c.taken) {
            if (name.rfind("link:", 0) != 0) {
                EXPECT_EQ(read_file(name), "kept before: " + name);
            }
        }
        // Had the rescue written through the link, something would have been made at its target.
        EXPECT_FALSE(fs::exists("nowhere"));
        // The names must be free again for the next case. Removing a link takes away the link, not
        // what it points to.
        for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
            fs::remove(entry.path());
        }
    }
}

// When the current folder cannot take the rescue, it goes to the state
// folder, under the same names, and the line gives the full path.
TEST_F(RescueNames, AFolderThatCannotTakeItSendsItToTheStateFolder) {
    // An absolute path, taken before any case changes the current folder. The expected paths are
    // built on it and stay valid from a deleted folder.
    const fs::path scratch = fs::current_path();
    const fs::path state_home = scratch / "state";
    const fs::path home = scratch / "home";
    struct Case {
        const char* name;
        bool state_home_set;
        std::function<void()> setup;
        fs::path expected;
    };
    auto every_name_taken = [] {
        // From 0 up to and including the last spare number: 100 files, so no name is left in this
        // folder.
        for (int n = 0; n <= kRescueSpareNames; ++n) {
            write_file(rescue_file_name(n), "taken");
        }
    };
    auto folder_gone = [scratch] {
        fs::create_directory(scratch / "gone");
        // The process enters the folder before it is removed. Its current folder then has no place
        // in the file system, and no file can be created there.
        fs::current_path(scratch / "gone");
        fs::remove(scratch / "gone");
    };
    const Case cases[] = {
        {"every name taken", true, every_name_taken, state_home / "pixmora" / "PIXMORA.REC"},
        {"the folder gone", true, folder_gone, state_home / "pixmora" / "PIXMORA.REC"},
        {"the folder gone, no XDG_STATE_HOME", false, folder_gone,
         home / ".local" / "state" / "pixmora" / "PIXMORA.REC"},
        {"a rescue already in the state folder", true,
         [&] {
             // The absolute paths below still work after the current folder has gone. The file put
             // there makes the rescue move on to R01, by the same rule as in the current folder.
             folder_gone();
             fs::create_directories(state_home / "pixmora");
             write_file(state_home / "pixmora" / "PIXMORA.REC", "an earlier one");
         },
         state_home / "pixmora" / "PIXMORA.R01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::current_path(scratch);
        ScopedEnv home_env("HOME", home.string());
        // optional lets the object be built in either branch below and still last until the end of
        // the round, past the rescue and its checks.
        std::optional<ScopedEnv> state_env;
        if (c.state_home_set) {
            state_env.emplace("XDG_STATE_HOME", state_home.string());
        } else {
            // A relative XDG_STATE_HOME does not count.
            state_env.emplace("XDG_STATE_HOME", "relative/state");
        }
        EXPECT_EQ(keep_now(c.setup), "PIXMORA: picture kept in " + c.expected.string() + "\n");
        EXPECT_TRUE(read_file(c.expected) == encode_picture(records_of(varied)));
        // Back to a folder that exists before cleaning up, because the names removed in the loop
        // below are relative to it.
        fs::current_path(scratch);
        fs::remove_all(state_home);
        fs::remove_all(home);
        for (int n = 0; n <= kRescueSpareNames; ++n) {
            fs::remove(rescue_file_name(n));
        }
    }
}

// When the state folder cannot take the rescue either, it goes on to
// ~/.local/state/pixmora and then to a private folder of the user's in the
// system's temporary folder; the line names the file written, or, when
// nothing could take it, every folder tried.
TEST_F(RescueNames, EachFolderThatCannotTakeItPassesItOn) {
    const fs::path scratch = fs::current_path();
    const fs::path state_home = scratch / "state";
    const fs::path home = scratch / "home";
    const fs::path temp = scratch / "tmp";
    // The effective user number is part of the name, so two users who share a temporary folder get
    // different ones.
    const std::string mine = "pixmora-" + std::to_string(geteuid());
    const fs::path home_state = home / ".local" / "state" / "pixmora";
    auto plain_file = [](const fs::path& path) {
        // The path may already be a folder, as the temporary one is by then, and a file cannot be
        // written over that. With a plain file in its place, no folder can be made there or below
        // it.
        fs::remove_all(path);
        fs::create_directories(path.parent_path());
        write_file(path, "a plain file");
    };
    struct Case {
        const char* name;
        // An empty optional stands for a variable that is not set, which is a different case from
        // one that leads to an unusable place.
        std::optional<std::string> state_home_value;
        std::optional<std::string> home_value;
        std::function<void()> setup;
        std::string expected; // the file written, or the whole line
    };
    // Doubles as a marker: an expected text that begins with it is compared as the whole line, and
    // other texts as the start of a path.
    const std::string none = "PIXMORA: the picture could not be kept, neither here nor in ";
    const Case cases[] = {
        {"XDG_STATE_HOME a plain file", state_home.string(), home.string(),
         [&] { plain_file(state_home); }, (home_state / "PIXMORA.REC").string()},
        {"XDG_STATE_HOME/pixmora a plain file", state_home.string(), home.string(),
         [&] { plain_file(state_home / "pixmora"); }, (home_state / "PIXMORA.REC").string()},
        {"XDG_STATE_HOME below a plain file", (scratch / "file" / "state").string(), home.string(),
         [&] { plain_file(scratch / "file"); }, (home_state / "PIXMORA.REC").string()},
        {"neither set", std::nullopt, std::nullopt, [] {}, (temp / mine / "PIXMORA.REC").string()},
        {"both unusable", state_home.string(), home.string(),
         [&] {
             plain_file(state_home);
             plain_file(home);
         },
         (temp / mine / "PIXMORA.REC").string()},
        {"the private folder's name taken by a file", std::nullopt, std::nullopt,
         [&] { plain_file(temp / mine); }, (temp / (mine + "-")).string()},
        {"the private folder's name open to everyone", std::nullopt, std::nullopt,
         [&] {
             fs::create_directories(temp / mine);
             // Set in a separate call because the mode of a newly created folder is cut down by
             // the umask. A folder open to others is passed over for a new one whose name begins
             // with the same text and a hyphen.
             fs::permissions(temp / mine, fs::perms::all);
         },
         (temp / (mine + "-")).string()},
        {"nothing can take it", state_home.string(), home.string(),
         [&] {
             // All three places are blocked, so the line has to name each folder tried, in the
             // order of trying. With neither variable set, the temporary folder is the only one
             // named.
             plain_file(state_home);
             plain_file(home);
             plain_file(temp);
         },
         none + (state_home / "pixmora").string() + ", " + home_state.string() + " or " +
             (temp / mine).string() + "\n"},
        {"nothing can take it, nothing set", std::nullopt, std::nullopt, [&] { plain_file(temp); },
         none + (temp / mine).string() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::current_path(scratch);
        ScopedEnv state_env("XDG_STATE_HOME", c.state_home_value);
        ScopedEnv home_env("HOME", c.home_value);
        ScopedEnv temp_env("TMPDIR", temp.string());
        // Made again in every round, as the clean-up removes it, and before the setup, which may
        // put a folder or a plain file in it.
        fs::create_directories(temp);
        const std::string line = keep_now([&] {
            c.setup();
            // Every case also loses its current folder, so the first choice fails and the rescue
            // has to turn to the folders under test.
            fs::create_directory(scratch / "gone");
            fs::current_path(scratch / "gone");
            fs::remove(scratch / "gone");
        });
        if (c.expected.rfind(none, 0) == 0) {
            EXPECT_EQ(line, c.expected);
        } else {
            const std::string kept_line = "PIXMORA: picture kept in ";
            // The ending of a newly made private folder is not known beforehand, so only the start
            // is compared. A mismatch stops the test here, before substr is asked to cut a line
            // that may be too short.
            ASSERT_EQ(line.rfind(kept_line + c.expected, 0), 0u) << line;
            const std::string written =
                line.substr(kept_line.size(), line.size() - kept_line.size() - 1);
            EXPECT_TRUE(read_file(written) == encode_picture(records_of(varied))) << written;
            // The word struct is needed, as stat is also the name of the function called below.
            struct stat info {};
            ASSERT_EQ(stat(fs::path(written).parent_path().c_str(), &info), 0);
            // 077 picks out the rights of group and others: a folder of mode 0700 gives 0, one of
            // 0755 gives 055 and fails.
            EXPECT_EQ(info.st_mode & 077, 0u) << "the folder is open to others";
        }
        fs::current_path(scratch);
        for (const fs::path& path : {state_home, home, temp, scratch / "file"}) {
            // remove_all takes a plain file as well as a folder and accepts a missing path, so one
            // loop clears up after every setup.
            fs::remove_all(path);
        }
    }
}

} // namespace
} // namespace pixmora
