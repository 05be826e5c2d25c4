// Picture files of frames through the converter: sheets that lay out the
// frames of their files in turn with their animations, each cell scaled
// and extruded; frames joined into one file and split out again; a sheet
// cut into one file of frames; one frame exported or drawn over.
#include "converter_fixture.h"
#include "frames.h"
#include "sheet.h"

#include <nlohmann/json.hpp>

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::Image;
using Frames = ConverterTest;
using Json = nlohmann::ordered_json;

namespace {

std::vector<Image> walk_frames(int count, int seed) {
    std::vector<Image> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(picture_with_box(10 + 3 * i, 20 + i, 16, 16, seed + i));
    }
    return frames;
}

std::vector<Image> frames_at(const std::string& path) {
    std::vector<Image> frames;
    pixmora::FileIdentity identity;
    std::string error;
    EXPECT_TRUE(load_picture_frames(path, frames, identity, error)) << error;
    return frames;
}

} // namespace

// Several files of several frames: every frame in order, each cell the
// frame's box enlarged, its edges repeated outward, and the animations in
// both forms engines read.
TEST_F(Frames, ASheetLaysOutEveryFrameWithItsAnimations) {
    const std::vector<Image> walk = walk_frames(4, 1);
    const std::vector<Image> jump = walk_frames(2, 9);
    put_file(path("WALK.DAT"), pixmora::encode_picture_frames(walk));
    put_file(path("JUMP.DAT"), pixmora::encode_picture_frames(jump));
    std::vector<Image> all = walk;
    all.insert(all.end(), jump.begin(), jump.end());
    all.insert(all.end(), walk.begin(), walk.end());

    struct Case {
        const char* what;
        std::vector<std::string> files;
        SheetOptions options;
        std::vector<FrameTag> tags;
    };
    SheetOptions plain;
    SheetOptions grown;
    grown.scale = 3;
    grown.extrude = 2;
    grown.padding = 1;
    grown.columns = 3;
    grown.choice.crop = Box{8, 18, 30, 22};
    grown.transparent = 255;
    grown.tags = {{"walk", std::pair{1, 4}}, {"jump", std::pair{5, 6}}, {"all", {}}};
    SheetOptions arrayed = grown;
    arrayed.json_array = true;
    arrayed.extrude = 1;
    arrayed.scale = 1;
    arrayed.duration_ms = 80;
    const Case cases[] = {
        {"one file: one tag named after it", {"WALK.DAT"}, plain, {{"WALK", 0, 3}}},
        {"several files: one tag named after the sheet",
         {"WALK.DAT", "JUMP.DAT", "WALK.DAT"},
         plain,
         {{"walk", 0, 9}}},
        {"tags, scaled, extruded, cropped, padded, in a grid",
         {"WALK.DAT", "JUMP.DAT", "WALK.DAT"},
         grown,
         {{"walk", 0, 3}, {"jump", 4, 5}, {"all", 0, 9}}},
        {"the same in the array layout",
         {"WALK.DAT", "JUMP.DAT", "WALK.DAT"},
         arrayed,
         {{"walk", 0, 3}, {"jump", 4, 5}, {"all", 0, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        for (const std::string& f : c.files) {
            paths.push_back(path(f));
        }
        const std::size_t count = c.files.size() == 1 ? walk.size() : all.size();
        std::string error;
        ASSERT_TRUE(make_sheet(path("walk.png"), paths, c.options, error)) << error;
        const DecodedImage sheet = read_sheet(path("walk.png"));
        const Json root = Json::parse(file_text(path("walk.json")));

        // The animations: Aseprite's frame tags in the meta, and a map of
        // frame names.
        const Json& tags = root.at("meta").at("frameTags");
        ASSERT_EQ(tags.size(), c.tags.size());
        for (std::size_t t = 0; t < c.tags.size(); ++t) {
            EXPECT_EQ(tags[t], (Json{{"name", c.tags[t].name},
                                     {"from", c.tags[t].from},
                                     {"to", c.tags[t].to},
                                     {"direction", "forward"}}));
            Json names = Json::array();
            for (int i = c.tags[t].from; i <= c.tags[t].to; ++i) {
                names.push_back(std::to_string(i));
            }
            EXPECT_EQ(root.at("animations").at(c.tags[t].name), names);
        }
        EXPECT_EQ(root["animations"].size(), c.tags.size());

        const SheetOptions& o = c.options;
        const Box box = o.choice.crop.value_or(Box{0, 0, 100, 75});
        const int s = o.scale;
        const int e = o.extrude;
        const int across = o.columns > 0 ? std::min<int>(o.columns, int(count)) : int(count);
        const int down = (int(count) + across - 1) / across;
        const int step_x = box.w * s + 2 * e + o.padding;
        const int step_y = box.h * s + 2 * e + o.padding;
        ASSERT_EQ(sheet.width, across * step_x - o.padding);
        ASSERT_EQ(sheet.height, down * step_y - o.padding);
        EXPECT_EQ(root["meta"]["size"], (Json{{"w", sheet.width}, {"h", sheet.height}}));
        const Json& frames = root.at("frames");
        ASSERT_EQ(frames.size(), count);
        // What each sheet pixel holds: the picture pixel of the nearest
        // cell pixel within the cell's extruded border, else the
        // background.
        std::vector<int> want(std::size_t(sheet.width) * std::size_t(sheet.height),
                              o.transparent.value_or(0));
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const int left = int(i) % across * step_x + e;
            const int top = int(i) / across * step_y + e;
            const Json& f = o.json_array ? frames[i] : frames.at(std::to_string(i));
            if (o.json_array) {
                EXPECT_EQ(f["filename"], std::to_string(i));
            }
            EXPECT_EQ(f["frame"],
                      (Json{{"x", left}, {"y", top}, {"w", box.w * s}, {"h", box.h * s}}));
            EXPECT_EQ(
                f["spriteSourceSize"],
                (Json{{"x", box.x * s}, {"y", box.y * s}, {"w", box.w * s}, {"h", box.h * s}}));
            EXPECT_EQ(f["sourceSize"], (Json{{"w", 100 * s}, {"h", 75 * s}}));
            EXPECT_EQ(f["duration"], o.duration_ms);
            for (int y = -e; y < box.h * s + e; ++y) {
                for (int x = -e; x < box.w * s + e; ++x) {
                    const int cx = std::clamp(x, 0, box.w * s - 1) / s;
                    const int cy = std::clamp(y, 0, box.h * s - 1) / s;
                    want[std::size_t((top + y) * sheet.width + left + x)] =
                        all[i].at({box.x + cx, box.y + cy});
                }
            }
        }
        ASSERT_EQ(sheet.pixels.size(), want.size());
        for (std::size_t p = 0; p < want.size(); ++p) {
            ASSERT_EQ(sheet.pixels[p], want[p])
                << "at " << p % std::size_t(sheet.width) << "," << p / std::size_t(sheet.width);
        }
    }
}

// join and split turn files of frames into one and back, byte for byte;
// a one-frame file is the picture as the editor saves it.
TEST_F(Frames, JoinAndSplitGiveBackTheFrames) {
    const std::vector<Image> walk = walk_frames(3, 2);
    const std::vector<Image> more = walk_frames(2, 7);
    put_file(path("WALK.DAT"), pixmora::encode_picture_frames(walk));
    put_file(path("MORE.DAT"), pixmora::encode_picture_frames(more));
    std::string error;
    ASSERT_TRUE(
        join_frames(path("ALL.DAT"), {path("WALK.DAT"), path("MORE.DAT"), path("WALK.DAT")}, error))
        << error;
    std::vector<Image> all = walk;
    all.insert(all.end(), more.begin(), more.end());
    all.insert(all.end(), walk.begin(), walk.end());
    EXPECT_EQ(file_text(path("ALL.DAT")), pixmora::encode_picture_frames(all));

    ASSERT_TRUE(split_frames(path("ALL.DAT"), path("out"), error)) << error;
    std::vector<std::string> names;
    std::vector<std::string> split_paths;
    for (std::size_t i = 0; i < all.size(); ++i) {
        names.push_back(frame_file_name(int(i) + 1, int(all.size())));
        split_paths.push_back(path("out/" + names.back()));
        EXPECT_EQ(file_text(split_paths.back()), picture_file_text(all[i])) << names.back();
    }
    EXPECT_EQ(listing("out"), names);
    ASSERT_TRUE(join_frames(path("AGAIN.DAT"), split_paths, error)) << error;
    EXPECT_EQ(file_text(path("AGAIN.DAT")), file_text(path("ALL.DAT")));

    // Values after the last whole frame are not read, nor written again;
    // nor is a frame with a value outside 16 bits, nor any after it.
    put_file(path("TAIL.DAT"), pixmora::encode_picture_frames(walk) + " 7 \r\n 40000 \r\n" +
                                   pixmora::encode_picture_frames(walk));
    ASSERT_TRUE(join_frames(path("CUT.DAT"), {path("TAIL.DAT")}, error)) << error;
    EXPECT_EQ(file_text(path("CUT.DAT")), file_text(path("WALK.DAT")));

    // A split that fails leaves no folder.
    put_file(path("SHORT.DAT"), " 1 \r\n");
    EXPECT_FALSE(split_frames(path("SHORT.DAT"), path("none"), error));
    EXPECT_NE(error.find("SHORT.DAT: the picture file ends after 1 values"), std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(dir_ / "none"));
}

// A sheet cut into one file of frames gives back the file it was made
// from, and the JSON's frame names go in a list beside it.
TEST_F(Frames, UnsheetIntoOneFileOfFrames) {
    const std::vector<Image> walk = walk_frames(5, 3);
    put_file(path("WALK.DAT"), pixmora::encode_picture_frames(walk));
    SheetOptions options;
    options.columns = 2;
    options.extrude = 1;
    std::string error;
    ASSERT_TRUE(make_sheet(path("walk.png"), {path("WALK.DAT")}, options, error)) << error;
    UnsheetOptions cut;
    cut.json = path("walk.json");
    cut.frames_file = path("BACK.DAT");
    ASSERT_TRUE(unsheet(path("walk.png"), "", cut, error)) << error;
    EXPECT_EQ(file_text(path("BACK.DAT")), file_text(path("WALK.DAT")));
    EXPECT_EQ(file_text(path("BACK.TXT")), "1\t0\n2\t1\n3\t2\n4\t3\n5\t4\n");

    // Names from another packer, kept on their lines whatever they hold.
    put_file(path("named.json"),
             R"({"frames": {"walk/left 1": {"frame": {"x": 1, "y": 1, "w": 100, "h": 75}},)"
             R"( "a\tb\\c\nd": {"frame": {"x": 103, "y": 1, "w": 100, "h": 75}}}})");
    cut.json = path("named.json");
    cut.frames_file = path("NAMED");
    ASSERT_TRUE(unsheet(path("walk.png"), "", cut, error)) << error;
    EXPECT_EQ(file_text(path("NAMED.TXT")), "1\twalk/left 1\n2\ta\\tb\\\\c\\nd\n");
    const std::vector<Image> named = frames_at(path("NAMED"));
    EXPECT_EQ(named, (std::vector<Image>{walk[0], walk[1]}));

    cut.frames_file.clear();
    ASSERT_TRUE(unsheet(path("walk.png"), path("out"), cut, error)) << error;
    EXPECT_EQ(file_text(path("out/NAMES.TXT")),
              "FRAME001.DAT\twalk/left 1\nFRAME002.DAT\ta\\tb\\\\c\\nd\n");
}

// export takes one frame; an image placed over a file of frames changes
// that frame alone and keeps the others.
TEST_F(Frames, ExportAndImportIntoOneFrame) {
    const std::vector<Image> walk = walk_frames(3, 4);
    put_file(path("WALK.DAT"), pixmora::encode_picture_frames(walk));
    std::string error;
    ExportOptions out;
    out.frame = 2;
    ASSERT_TRUE(export_sprite(path("WALK.DAT"), path("f2.png"), out, error)) << error;
    ImportOptions back;
    ASSERT_TRUE(import_sprite(path("f2.png"), path("F2.DAT"), back, error)) << error;
    EXPECT_EQ(frames_at(path("F2.DAT")), (std::vector<Image>{walk[1]}));

    ExportOptions piece;
    piece.choice.crop = Box{0, 0, 8, 8};
    ASSERT_TRUE(export_sprite(path("F2.DAT"), path("piece.png"), piece, error)) << error;
    ImportOptions over;
    over.at = Point{50, 40};
    over.into = path("WALK.DAT");
    over.frame = 3;
    ASSERT_TRUE(import_sprite(path("piece.png"), path("NEW.DAT"), over, error)) << error;
    std::vector<Image> want = walk;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            want[2].at({50 + x, 40 + y}) = walk[1].at({x, y});
        }
    }
    EXPECT_EQ(frames_at(path("NEW.DAT")), want);
}
