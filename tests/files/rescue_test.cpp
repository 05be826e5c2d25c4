// The picture is kept in PIXMORA.REC when the program ends any other way
// than through the quit prompt, as it stood before the operation that
// failed began to change it.
#include "files/files_fixture.h"
#include "files/picture_files.h"
#include "files/rescue.h"
#include "platform/keyboard_host.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using namespace testing_files;

class PictureRescue : public ScratchFolderTest {};

std::string kept() {
    return read_file("PIXMORA.REC");
}

TEST_F(PictureRescue, FailedLoadKeepsThePictureFromBeforeIt) {
    const PictureRecords other = records_of(uniform(7));
    // Half a picture, then a value that ends the program.
    std::string half;
    for (int n = 0; n < 3000; ++n) {
        append_picture_record(half, other[std::size_t(n)]);
    }
    write_file("HALF.DAT", half + " 40000 \r\n");
    prepare_editor(varied);
    sim::start([] { load_picture(); });
    sim::type("nHALF.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 6);
    EXPECT_EQ(kept(), encode_picture(records_of(varied)));
    EXPECT_NE(sim::stderr_text().find("PIXMORA.REC"), std::string::npos);
}

TEST_F(PictureRescue, FailedSaveKeepsTheScreen) {
    prepare_editor(varied);
    sim::start([] { save_picture(); });
    sim::type("NODIR\\X.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 76);
    EXPECT_EQ(kept(), encode_picture(records_of(varied)));
}

TEST_F(PictureRescue, FinishedLoadIsWhatIsKeptAfterIt) {
    write_file("NEW.DAT", encode_picture(records_of(uniform(9))));
    prepare_editor(varied);
    sim::start([] { load_picture(); });
    sim::type("nNEW.DAT\r");
    sim::run_for(0.5);
    ASSERT_FALSE(sim::running());
    sim::start([] { save_picture(); });
    sim::type("NODIR\\X.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 76);
    EXPECT_EQ(kept(), encode_picture(records_of(uniform(9))));
}

TEST_F(PictureRescue, KeptPictureLoadsLikeAnyOther) {
    write_file("PIXMORA.REC", "an earlier rescue");
    prepare_editor(varied);
    sim::start([] { load_picture(); });
    sim::type("nNOSUCH.DAT\r");
    sim::run_for(0.5);
    ASSERT_EQ(fatal_error_code(), 53);
    EXPECT_EQ(kept(), "an earlier rescue");

    prepare_editor(all_zero);
    sim::start([] { load_picture(); });
    sim::type("npixmora.r01\r");
    sim::run_for(0.5);
    EXPECT_FALSE(sim::exited());
    EXPECT_TRUE(picture_on_screen() == records_of(varied));
}

TEST_F(PictureRescue, BlankPictureOrNoEditorKeepsNothing) {
    prepare_editor(all_zero);
    sim::start([] { load_picture(); });
    sim::type("nNOSUCH.DAT\r");
    sim::run_for(0.5);
    EXPECT_EQ(fatal_error_code(), 53);
    EXPECT_FALSE(fs::exists("PIXMORA.REC"));
    EXPECT_EQ(sim::stderr_text(), "");

    // Before the editor screen is up there is no picture to keep.
    prepare_editor(varied);
    rescue_reset();
    ASSERT_TRUE(sim::call([] { rescue_write(); }));
    EXPECT_FALSE(fs::exists("PIXMORA.REC"));
}

// The whole program: start-up, one brush stroke, then the window closes.
TEST_F(PictureRescue, WindowCloseKeepsThePicture) {
    sim::reset();
    rescue_reset();
    sim::start([] { start_up(); }, 4.0);
    ASSERT_TRUE(sim::running());
    // The zoom cell of picture pixel (10, 20), in the default foreground.
    sim::click(50 + 4 * 10 + 1, 50 + 4 * 20 + 2);
    sim::close_window();
    sim::run_for(0.5);
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    PictureRecords want{};
    want[std::size_t(picture_record_index(10, 20))] = 31;
    EXPECT_EQ(kept(), encode_picture(want));
    EXPECT_NE(sim::stderr_text().find("PIXMORA.REC"), std::string::npos);
}

TEST_F(PictureRescue, WindowCloseDuringALoadKeepsThePicture) {
    sim::reset();
    rescue_reset();
    sim::start([] { start_up(); }, 4.0);
    sim::click(50 + 4 * 99, 50 + 4 * 74);
    sim::key_and_run(Key::L, kModCtrl);
    sim::type("nHALF");
    sim::close_window();
    sim::run_for(0.5);
    EXPECT_TRUE(sim::exited());
    PictureRecords want{};
    want[std::size_t(picture_record_index(99, 74))] = 31;
    EXPECT_EQ(kept(), encode_picture(want));
}

} // namespace
} // namespace pixmora
