// The one writer of whole files, on the path where the file system cannot
// make a file without a name: the new file then has a temporary name
// while it is written, and none is left once it is done or given up.
#include "platform/output_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, so entries() lists nothing but what the test and the writer
// put there. The named-files switch outlives an OutputFile, which is why TearDown() turns it off
// again for later tests in the same process.
class NamedNewFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() replaces the X characters in place, so the pattern has to be a modifiable
        // string that is kept for folder_.
        std::string pattern = (fs::temp_directory_path() / "pixmora-output-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        output_use_named_files_only(true);
    }
    void TearDown() override {
        output_use_named_files_only(false);
        fs::remove_all(folder_);
    }
    std::string path(const char* name) const { return (folder_ / name).string(); }
    // The set is sorted, so a temporary name, which begins with a dot, comes before "pic.txt".
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    static std::string get(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder_;
};

// An array of single characters has no terminating zero, so sizeof gives exactly the five bytes to
// write.
const std::uint8_t kBytes[] = {' ', '7', ' ', '\r', '\n'};

TEST_F(NamedNewFiles, TheTemporaryNameLastsOnlyWhileTheFileIsWritten) {
    std::ofstream(path("pic.txt")) << "old";
    chmod(path("pic.txt").c_str(), 0640);
    const std::string temporary = ".pic.txt.pixmora." + std::to_string(getpid()) + ".";
    // Giving up comes first because it must leave "old" in place for the second round; finishing
    // first would replace the text that both rounds expect to find.
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finished" : "given up");
        OutputFile file;
        ASSERT_FALSE(output_open(path("pic.txt"), file));
        ASSERT_FALSE(output_write(file, kBytes, sizeof kBytes));
        const std::set<std::string> meanwhile = entries();
        ASSERT_EQ(meanwhile.size(), 2u);
        // With position 0, rfind() tests only for a prefix: 0 means that the name starts with it,
        // npos that it does not.
        EXPECT_EQ(std::next(meanwhile.begin())->rfind(temporary, 0), std::string::npos);
        EXPECT_EQ(meanwhile.begin()->rfind(temporary, 0), 0u) << *meanwhile.begin();
        EXPECT_EQ(get(path("pic.txt")), "old");
        if (finish) {
            EXPECT_FALSE(output_finish(file));
            EXPECT_EQ(get(path("pic.txt")), " 7 \r\n");
            // The finished file keeps the 0640 mode given to the old one: read and write for the
            // owner, read for the group.
            EXPECT_EQ(fs::status(path("pic.txt")).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        } else {
            output_abandon(file);
            EXPECT_EQ(get(path("pic.txt")), "old");
        }
        EXPECT_EQ(entries(), std::set<std::string>{"pic.txt"});
    }
}

// Files staged to go in place together: all go, or, when one cannot be
// put in place, those before it are taken back, an old file as it was and
// a new one gone; nothing temporary stays either way. Both the file system's
// own unnamed files and named ones are taken.
TEST_F(NamedNewFiles, StagedFilesGoInPlaceTogetherOrNotAtAll) {
    for (const bool named : {true, false}) {
        output_use_named_files_only(named);
        for (const bool last_fails : {false, true}) {
            SCOPED_TRACE(std::string(named ? "named" : "unnamed") +
                         (last_fails ? ", the last fails" : ", all go"));
            fs::remove(path("new.txt"));
            std::ofstream(path("old.txt")) << "old";
            OutputFile files[2];
            ASSERT_FALSE(output_open(path("old.txt"), files[0]));
            ASSERT_FALSE(output_open(path("new.txt"), files[1]));
            for (OutputFile& file : files) {
                ASSERT_FALSE(output_write(file, kBytes, sizeof kBytes));
                ASSERT_FALSE(output_stage(file));
                EXPECT_EQ(file.fd, -1);
                EXPECT_EQ(file.lock_fd, -1);
            }
            EXPECT_EQ(get(path("old.txt")), "old");
            EXPECT_FALSE(fs::exists(path("new.txt")));
            if (last_fails) {
                // Its staged file gone, the last cannot be put in place.
                fs::remove(files[1].temp);
            }
            const auto failure = output_finish_staged(files);
            EXPECT_EQ(failure.has_value(), last_fails);
            if (failure) {
                EXPECT_EQ(failure->index, 1u);
                EXPECT_EQ(get(path("old.txt")), "old");
                EXPECT_EQ(entries(), std::set<std::string>{"old.txt"});
            } else {
                EXPECT_EQ(get(path("old.txt")), " 7 \r\n");
                EXPECT_EQ(get(path("new.txt")), " 7 \r\n");
                EXPECT_EQ(entries(), (std::set<std::string>{"new.txt", "old.txt"}));
            }
        }
    }
}

} // namespace
} // namespace pixmora
