// A load from a source that is slow or never ends (a pipe, a device), or a
// save to one that is slow to take it, never stops the program for good:
// the picture builds up as values come, the progress line shows how far it
// got, and a close or an ending signal ends the program with the picture
// from before the load kept.
#include "files/files_fixture.h"
#include "files/picture_files.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmora {
namespace {

using namespace test;

class SlowSource : public ScratchFolderTest {};

// Feeds a pipe the first `values` records of a uniform picture, and keeps
// its writing end open, so that the rest never comes.
int feed_pipe(const char* name, int values) {
    EXPECT_EQ(mkfifo(name, 0600), 0);
    const int writer = open(name, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(writer, 0);
    std::string records;
    for (int n = 0; n < values; ++n) {
        append_picture_record(records, 9);
    }
    EXPECT_EQ(write(writer, records.data(), records.size()), ssize_t(records.size()));
    return writer;
}

struct Ending {
    const char* name;
    void (*end)();
};

TEST_F(SlowSource, PipeThatStopsShowsItsProgressAndEndsOnAClose) {
    const Ending endings[] = {
        {"the close button", [] { sim::close_window(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGHUP", [] { std::raise(SIGHUP); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        // Four columns and a little of the fifth.
        const int writer = feed_pipe("FIFO", 4 * kPictureRows + 10);
        start_editor_with_a_cell();
        sim::key_and_run(Key::L, kModCtrl);
        sim::type("nFIFO\r");
        sim::run_for(5.0);
        ASSERT_TRUE(sim::running());
        EXPECT_TRUE(shows_text(sim::screen(), 25, 360, "Percent Loaded :  3%", 31, 126));
        const PictureRecords shown = picture_on_screen();
        EXPECT_EQ(shown[std::size_t(record_index({3, 74}))], 9);
        EXPECT_EQ(shown[std::size_t(record_index({4, 9}))], 9);
        EXPECT_EQ(shown[std::size_t(record_index({4, 10}))], 0);
        EXPECT_EQ(shown[std::size_t(record_index({10, 20}))], 31);

        e.end();
        sim::run_for(0.1);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_TRUE(read_file("PIXMORA.REC") == encode_picture(one_cell_picture()));
        close(writer);
        fs::remove("FIFO");
        fs::remove("PIXMORA.REC");
    }
}

TEST_F(SlowSource, PipeWithoutAWriterWaitsAliveAndLoadsWhatComes) {
    ASSERT_EQ(mkfifo("LATE", 0600), 0);
    prepare_editor(varied);
    sim::start([] { load_picture(test::editor()); });
    sim::type("nLATE\r");
    sim::run_for(5.0);
    ASSERT_TRUE(sim::running());

    // The writer comes at last with the whole picture and goes.
    const int writer = open("LATE", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string whole = encode_picture(records_of(uniform(9)));
    const int pipe_size = fcntl(writer, F_SETPIPE_SZ, 1 << 16);
    ASSERT_GE(pipe_size, int(whole.size()));
    ASSERT_EQ(write(writer, whole.data(), whole.size()), ssize_t(whole.size()));
    close(writer);
    sim::run_for(1.0);
    EXPECT_FALSE(sim::running());
    EXPECT_FALSE(sim::exited());
    EXPECT_TRUE(picture_on_screen() == records_of(uniform(9)));
}

// A save to a pipe nobody reads yet waits alive, and a close ends it with
// the picture kept.
TEST_F(SlowSource, SaveToAPipeWithoutAReaderEndsOnAClose) {
    ASSERT_EQ(mkfifo("OUT", 0600), 0);
    start_editor_with_a_cell();
    sim::key_and_run(Key::S, kModCtrl);
    sim::type("OUT\r");
    sim::run_for(5.0);
    ASSERT_TRUE(sim::running());
    sim::close_window();
    sim::run_for(0.1);
    ASSERT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    EXPECT_TRUE(read_file("PIXMORA.REC") == encode_picture(one_cell_picture()));
}

// A save to a pipe that takes a little at a time goes on as it is read,
// and the reader gets the whole picture.
TEST_F(SlowSource, SaveToASlowPipeFinishesAsItIsRead) {
    ASSERT_EQ(mkfifo("OUT", 0600), 0);
    const int reader = open("OUT", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
    prepare_editor(varied);
    sim::start([] { save_picture(test::editor()); });
    sim::type("OUT\r");
    sim::run_for(2.0);
    EXPECT_TRUE(sim::running()) << "the save did not wait for the pipe";
    std::string received;
    char piece[1024];
    for (int turn = 0; turn < 1000 && sim::running(); ++turn) {
        for (ssize_t got = read(reader, piece, sizeof piece); got > 0;
             got = read(reader, piece, sizeof piece)) {
            received.append(piece, std::size_t(got));
        }
        sim::run_for(0.05);
    }
    for (ssize_t got = read(reader, piece, sizeof piece); got > 0;
         got = read(reader, piece, sizeof piece)) {
        received.append(piece, std::size_t(got));
    }
    close(reader);
    EXPECT_FALSE(sim::running());
    EXPECT_FALSE(sim::exited());
    EXPECT_TRUE(received == encode_picture(records_of(varied)));
}

} // namespace
} // namespace pixmora
