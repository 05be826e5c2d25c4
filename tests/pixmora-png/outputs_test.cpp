// Where pixmora-png's outputs go, run as users run it: every output is
// written whole and put in place with the others or not at all, never over
// an input by whatever name it is reached, never into a device when
// several go together, and when memory runs out the command says so and
// writes nothing.
#include "converter_fixture.h"
#include "gif_out.h"

#include <functional>
#include <gif_lib.h>
#include <random>
#include <set>
#include <sys/stat.h>

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::blank_picture;
using pixmora::Image;
using Outputs = ConverterTest;

namespace {

// The sanitizers reserve far more address space than any limit here.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through the macro above. The tests are
// nested because a compiler without __has_feature could not parse a call to it in the same
// condition.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Every file below the folder with its size and a digest of its bytes (a
// folder as "<folder>", a link as "-> target").
std::map<std::string, std::string> tree(const fs::path& root) {
    // Keyed by path relative to root, so two snapshots compare with == and a difference shows the
    // file's name. The digests come from std::hash, which need only agree within one run of the
    // program, so snapshots must not be stored between runs.
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        // symlink_status looks at the link itself; plain status would follow it and record the
        // target's contents, hiding a link that had been replaced by a file.
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            files[name] = "-> " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            files[name] = "<folder>";
        } else {
            const std::string bytes = file_text(it->path());
            files[name] = std::to_string(bytes.size()) + " bytes, digest " +
                          std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return files;
}

// The frames of a GIF, counted by stepping over its blocks with giflib
// without holding the images.
int gif_frames(const std::string& path) {
    // Returns -1 for a file that cannot be opened, is damaged or stops before its terminator, so a
    // cut-off GIF never passes for one with fewer frames.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        return -1;
    }
    int frames = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    bool ok = true;
    while (ok && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        int code = 0;
        GifByteType* block = nullptr;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            // The compressed blocks are fetched but not decoded; a null block marks the end of the
            // image.
            ok = DGifGetImageDesc(gif) == GIF_OK && DGifGetCode(gif, &code, &block) == GIF_OK;
            while (ok && block != nullptr) {
                ok = DGifGetCodeNext(gif, &block) == GIF_OK;
            }
            // A frame counts only once all its blocks have been passed.
            frames += ok ? 1 : 0;
        } else if (type == EXTENSION_RECORD_TYPE) {
            ok = DGifGetExtension(gif, &code, &block) == GIF_OK;
            while (ok && block != nullptr) {
                ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
            }
        }
    }
    // The loop also ends when the next record cannot be read, and only the terminator shows that
    // the file is complete.
    ok = ok && type == TERMINATE_RECORD_TYPE;
    DGifCloseFile(gif, &error);
    return ok ? frames : -1;
}

// The fixed seed gives the same picture on every run. Random bytes hardly compress, which keeps
// the GIF made from them large.
Image noise(unsigned seed) {
    std::mt19937 random(seed);
    Image pixels = blank_picture();
    for (auto& p : pixels) {
        p = static_cast<std::uint8_t>(random() & 0xFF);
    }
    return pixels;
}

} // namespace

// The inputs are made once and copied aside. Each case then starts from a fresh copy, runs its
// prepare step, takes a snapshot of the folder, runs the command and compares the folder with that
// snapshot.
TEST_F(Outputs, WholeTogetherOrNotAtAllAndNeverAnInput) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // Goes to the shell as it stands, so spaces separate the arguments.
        std::string args;
        int status;
        const char* says;
        // What the folder holds afterwards, besides what it held before;
        // none: exactly what it held before.
        std::vector<std::string> added;
        // Rows that leave this out run without a memory limit; rows that set it are skipped under
        // the sanitizers.
        bool under_a_memory_limit = false;
    };
    // Contents of "<folder>" make a directory where the command wants to put a file, which forces
    // that output to fail. An empty folder name means the test's own folder.
    const auto make_folder_with =
        [this](const std::string& folder,
               const std::vector<std::pair<std::string, std::string>>& files) {
            fs::create_directories(dir_ / folder);
            for (const auto& [name, bytes] : files) {
                if (bytes == "<folder>") {
                    fs::create_directory(dir_ / folder / name);
                } else {
                    put_file(dir_ / folder / name, bytes);
                }
            }
        };
    // Each name brings its leading space, so the string can follow "gif walk.gif" directly.
    const std::string many_noisy = [] {
        std::string names;
        for (int i = 0; i < 160; ++i) {
            names += " NOISE.DAT";
        }
        return names;
    }();
    // The prepare steps run inside the loop further down, not while this table is built; the input
    // files they use do not exist yet at this point.
    const std::vector<Case> cases = {
        {"unsheet: the second frame cannot be written",
         [&] {
             make_folder_with("out", {{"FRAME001.DAT", "old"}, {"FRAME002.DAT", "<folder>"}});
         },
         "unsheet sheet.png out --cell 100,75",
         1,
         "out/FRAME002.DAT: Is a directory",
         {}},
        {"unsheet: a new folder, the second frame too large to write",
         [] {},
         "unsheet big.png new --cell 100,75",
         1,
         "new/FRAME002.DAT: cannot be written",
         {}},
        {"unsheet: the JSON among the outputs",
         [&] {
             // Puts the JSON where the first frame would go, so the file named by --json is also
             // an output.
             make_folder_with("o1", {{"FRAME001.DAT", file_text(dir_ / "sheet.json")}});
         },
         "unsheet sheet.png o1 --json o1/FRAME001.DAT",
         1,
         "o1/FRAME001.DAT: is the file being read",
         {}},
        {"unsheet: the sheet by a symbolic link among the outputs",
         [&] {
             // The link bears the name of the second output and leads to the sheet being cut, so
             // comparing names alone would not find the clash.
             make_folder_with("o2", {});
             fs::create_symlink(dir_ / "sheet.png", dir_ / "o2" / "FRAME002.DAT");
         },
         "unsheet sheet.png o2 --json sheet.json",
         1,
         "o2/FRAME002.DAT: is the file being read",
         {}},
        {"sheet: the PNG cannot be put in place after the JSON",
         [&] {
             // The directory blocks the PNG, while s.json already holds "old". The comparison at
             // the end demands that text back, so a new JSON may not stay without its PNG.
             make_folder_with("", {{"s.json", "old"}, {"s.png", "<folder>"}});
         },
         "sheet s.png W.DAT",
         1,
         "s.png: Is a directory",
         {}},
        {"sheet: a picture by its name",
         [] {},
         "sheet W.DAT W2.DAT W.DAT",
         1,
         "W.DAT: is the file being read",
         {}},
        {"sheet: a picture by a hard link",
         [&] { fs::create_hard_link(dir_ / "W2.DAT", dir_ / "hard.json"); },
         "sheet hard.png W2.DAT",
         1,
         "hard.json: is the file being read",
         {}},
        {"sheet: a device", [] {}, "sheet /dev/null W.DAT", 1, "/dev/null: not a regular file", {}},
        {"export: a picture by a symbolic link",
         [&] { fs::create_symlink("W.DAT", dir_ / "link.png"); },
         "export W.DAT link.png",
         1,
         "link.png: is the file being read",
         {}},
        {"export: a device is written as it is", [] {}, "export W.DAT /dev/null", 0, "", {}},
        {"import: the palette by its name",
         [] {},
         "import rgb.png vga.hex --palette vga.hex",
         1,
         "vga.hex: is the file being read",
         {}},
        {"import: the palette by a hard link",
         [&] { fs::create_hard_link(dir_ / "vga.hex", dir_ / "P.DAT"); },
         "import rgb.png P.DAT --palette vga.hex",
         1,
         "P.DAT: is the file being read",
         {}},
        {"import: the picture drawn over",
         [] {},
         "import s16.png W.DAT --at 0,0 --into W.DAT",
         1,
         "W.DAT: is the file being read",
         {}},
        {"gif: a picture by a hard link",
         [&] { fs::create_hard_link(dir_ / "W.DAT", dir_ / "w.gif"); },
         "gif w.gif W2.DAT W.DAT",
         1,
         "w.gif: is the file being read",
         {}},
        {"gif: 160 frames of noise at 16 times, in 100 MB",
         [] {},
         "gif walk.gif" + many_noisy + " --scale 16",
         0,
         "",
         {"walk.gif"},
         true},
        {"import: a PNG larger than memory allows",
         [] {},
         "import huge.png P.DAT",
         1,
         "pixmora-png: import: out of memory; nothing was written\n",
         {},
         true},
        {"unsheet: a sheet larger than memory allows",
         [] {},
         "unsheet wide.png frames --cell 100,64 --nearest",
         1,
         "pixmora-png: unsheet: out of memory; nothing was written\n",
         {},
         true},
    };

    // The inputs every case starts from.
    ASSERT_EQ(run("palette vga.hex").status, 0);
    save_picture("W.DAT", picture_with_box(10, 20, 16, 16, 1));
    save_picture("W2.DAT", picture_with_box(11, 20, 16, 16, 2));
    save_picture("NOISE.DAT", noise(7));
    // The box cut out here is what the import case draws over W.DAT.
    ASSERT_EQ(run("export W.DAT s16.png --crop 10,20,16,16").status, 0);
    ASSERT_EQ(run("export W.DAT rgb.png").status, 0);
    ASSERT_EQ(run("sheet sheet.png W.DAT W2.DAT").status, 0);
    // Two frames, the second of three-digit colours: its file is 52,500
    // bytes, the first's 37,500.
    Image high = blank_picture();
    // A pixel of colour 200 takes 7 bytes in the file and one of colour 0 takes 5, over 7500
    // pixels. The file size limit set below lies between the two totals.
    high.fill(200);
    save_picture("HIGH.DAT", high);
    save_picture("ZERO.DAT", blank_picture());
    ASSERT_EQ(run("sheet big.png ZERO.DAT HIGH.DAT").status, 0);
    // 6400x4800 and 8192x4096 in RGBA, in one colour: small files whose
    // pixels take 123 and 134 MB.
    put_file(dir_ / "huge.png", [] {
        // The pixels alone come to 122,880,000 bytes, more than the 102,400,000 that the limited
        // command may address, while the PNG on disk stays small.
        const std::vector<std::uint8_t> rgba(std::size_t(6400) * 4800 * 4, 0xFF);
        const auto png = rgba_png(6400, 4800, rgba);
        return std::string(png.begin(), png.end());
    }());
    put_file(dir_ / "wide.png", [] {
        std::vector<std::uint8_t> rgba(std::size_t(8192) * 4096 * 4, 0x40);
        const auto png = rgba_png(8192, 4096, rgba);
        return std::string(png.begin(), png.end());
    }());

    // Kept beside the folder, which every case starts from afresh.
    struct Kept {
        // Removes the copy in its destructor, so it goes even when a failed ASSERT leaves the test
        // early.
        fs::path path;
        ~Kept() { fs::remove_all(path); }
    } inputs{dir_.parent_path() / (dir_.filename().string() + ".inputs")};
    // Clears what an earlier run may have left under the same name, since fs::copy fails on a file
    // that already exists.
    fs::remove_all(inputs.path);
    fs::copy(dir_, inputs.path, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.under_a_memory_limit && kSanitized) {
            std::printf("skipped under the sanitizers: %s\n", c.what);
            continue;
        }
        // The inputs as they were made, whatever the case before did.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            // Empties the folder but keeps the folder itself. A symbolic link is removed without
            // touching what it points to.
            fs::remove_all(entry.path());
        }
        fs::copy(inputs.path, dir_, fs::copy_options::recursive);
        c.prepare();
        // Taken after prepare, so the old files, links and folders it made count as things the
        // command must leave alone.
        const auto prepared = tree(dir_);
        std::string limits;
        if (c.under_a_memory_limit) {
            // ulimit -v counts in units of 1024 bytes, giving 102,400,000 bytes of address space.
            // It binds only the shell and the command started from it, not this test. The 160
            // frames of 1600 by 1200 would take about 307 MB together, so they cannot all be held
            // at once.
            limits = "ulimit -v 100000 && ";
        } else if (std::string(c.what).find("too large") != std::string::npos) {
            // A file limit of 45,056 bytes (/bin/sh counts blocks of 512);
            // the signal is ignored, so the write fails instead.
            limits = "trap '' XFSZ && ulimit -f 88 && ";
        }
        const Ran ran = run_with(limits, c.args);
        EXPECT_EQ(ran.status, c.status) << ran.err;
        EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
        // The C++ runtime prints this word when an exception goes uncaught, so running out of
        // memory has to end in the command's own message.
        EXPECT_EQ(ran.err.find("terminate"), std::string::npos) << ran.err;
        auto after = tree(dir_);
        for (const std::string& name : c.added) {
            // Each expected file must exist, and is taken out of the snapshot so that the rest can
            // be compared with the state before.
            EXPECT_EQ(after.erase(name), 1u) << name;
        }
        // Covers names, sizes, contents and links, so a leftover temporary file or a changed input
        // fails here.
        EXPECT_EQ(after, prepared);
        if (c.args.starts_with("gif walk.gif") && c.status == 0) {
            EXPECT_EQ(gif_frames(path("walk.gif")), 160);
            std::error_code missing;
            // At 16 times, a picture of 100 by 75 is 1600 by 1200. With the error code, a missing
            // file gives the largest possible size instead of an exception, and so fails the
            // comparison.
            EXPECT_LE(fs::file_size(dir_ / "walk.gif", missing), gif_size_bound(160, 1600, 1200));
        }
    }
}
