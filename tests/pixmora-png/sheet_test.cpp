// Sprite sheets with their JSON frames, and sheets cut back into pictures.
#include "converter_fixture.h"
#include "sheet.h"

#include <nlohmann/json.hpp>

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::blank_picture;
using pixmora::Image;
using SpriteSheets = ConverterTest;
using Json = nlohmann::json;

namespace {

// Checks a JSON file against the layout engines read: every frame with
// frame {x, y, w, h}, rotated, trimmed, spriteSourceSize, sourceSize and
// duration of the right types, its box inside the image; meta with image,
// size {w, h} and scale. Returns the frames in order.
std::vector<Json> check_layout(const Json& root, bool array, int sheet_w, int sheet_h,
                               const std::string& image) {
    // EXPECT failures are only recorded and the walk goes on, whereas at() throws on a missing key
    // and so ends the calling test at that point.
    EXPECT_TRUE(root.is_object());
    const Json& frames = root.at("frames");
    EXPECT_EQ(frames.is_array(), array);
    EXPECT_EQ(frames.is_object(), !array);
    std::vector<Json> list;
    // items() hands out the index as the key for an array, so one loop serves both layouts. A
    // plain Json object iterates in sorted key order, not file order: the frames come back in
    // sequence here because their names are the single digits 0 to 4, while a tenth name such as
    // "10" would sort before "2".
    for (const auto& [key, value] : frames.items()) {
        if (array) {
            EXPECT_TRUE(value.at("filename").is_string());
        }
        list.push_back(value);
    }
    for (const Json& f : list) {
        const Json& box = f.at("frame");
        // The parser stores a whole number without a sign as unsigned, so this one test turns away
        // negative numbers, fractions and numbers written as strings.
        for (const char* k : {"x", "y", "w", "h"}) {
            EXPECT_TRUE(box.at(k).is_number_unsigned()) << k;
        }
        // operator[] on a const Json requires the key to be there. The at() calls above have
        // already thrown if it was not, so they must stay first. The sum is one past the last
        // column, hence equality is allowed: a frame at 400 with width 100 fits a 500 pixel sheet.
        EXPECT_LE(box["x"].get<int>() + box["w"].get<int>(), sheet_w);
        EXPECT_LE(box["y"].get<int>() + box["h"].get<int>(), sheet_h);
        EXPECT_TRUE(f.at("rotated").is_boolean());
        EXPECT_TRUE(f.at("trimmed").is_boolean());
        EXPECT_TRUE(f.at("spriteSourceSize").at("x").is_number_unsigned());
        EXPECT_EQ(f["spriteSourceSize"]["w"], box["w"]);
        // The source size stays that of the full picture even when the frame shows only a trimmed
        // or cropped part of it.
        EXPECT_EQ(f.at("sourceSize"), (Json{{"w", 100}, {"h", 75}}));
        EXPECT_TRUE(f.at("duration").is_number_unsigned());
    }
    const Json& meta = root.at("meta");
    EXPECT_EQ(meta.at("image"), image);
    EXPECT_EQ(meta.at("size"), (Json{{"w", sheet_w}, {"h", sheet_h}}));
    // The scale is a string in this layout, so a number 1 would fail here.
    EXPECT_EQ(meta.at("scale"), "1");
    return list;
}

} // namespace

TEST_F(SpriteSheets, LayoutsAndTheirJson) {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.push_back("WALK" + std::to_string(i + 1) + ".DAT");
        // A 16x16 character that moves one pixel right each frame.
        save_picture(names.back(), picture_with_box(10 + i, 20, 16, 16, i));
    }
    // One sheet to make and what must come out. The box is the part of each 100x75 picture that
    // its cell shows, so it also gives the cell's width and height.
    struct Case {
        const char* what;
        SheetOptions options;
        int sheet_w;
        int sheet_h;
        std::vector<std::pair<int, int>> places; // frame boxes' x, y
        Box box;
    };
    // Zero columns asks for a single row, as the first two cases show. The choice holds an
    // optional crop box first and an optional trim colour second.
    const auto options = [](SpriteChoice choice, int columns, int padding, bool array) {
        SheetOptions o;
        o.choice = choice;
        o.columns = columns;
        o.padding = padding;
        o.json_array = array;
        o.duration_ms = 120;
        return o;
    };
    // The trimmed box is the union over all frames: the characters start at x 10 to 14 and are 16
    // wide, so it runs from 10 up to 30, which is 20 wide. The cropped case has cells of 24x20 and
    // padding 3, so cells step by 27 and 23; five pictures in 2 columns need 3 rows, giving 2*24+3
    // = 51 by 3*20+2*3 = 66. Padding lies between cells only. Nine columns for five pictures leave
    // no empty cells: 5*100+4*1 = 504.
    const Case cases[] = {
        {"whole pictures in a row",
         options({}, 0, 0, false),
         500,
         75,
         {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}},
         Box{0, 0, 100, 75}},
        {"trimmed: one box for all",
         options({{}, std::uint8_t{0}}, 0, 0, true),
         100,
         16,
         {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}},
         Box{10, 20, 20, 16}},
        {"cropped into 2 columns, padded",
         options({Box{8, 18, 24, 20}, {}}, 2, 3, false),
         51,
         66,
         {{0, 0}, {27, 0}, {0, 23}, {27, 23}, {0, 46}},
         Box{8, 18, 24, 20}},
        {"more columns than pictures",
         options({}, 9, 1, true),
         504,
         75,
         {{0, 0}, {101, 0}, {202, 0}, {303, 0}, {404, 0}},
         Box{0, 0, 100, 75}},
    };
    // The cases share one output name, so each later one must replace the PNG and JSON of the case
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        for (const auto& n : names) {
            paths.push_back(path(n));
        }
        std::string error;
        ASSERT_TRUE(make_sheet(path("walk.png"), paths, c.options, error)) << error;
        const DecodedImage sheet = read_sheet(path("walk.png"));
        ASSERT_EQ(sheet.width, c.sheet_w);
        ASSERT_EQ(sheet.height, c.sheet_h);
        // make_sheet is given only the PNG's path; the JSON lands beside it under the same stem.
        // Its meta names the image without the directory.
        const Json root = Json::parse(file_text(path("walk.json")));
        const std::vector<Json> frames =
            check_layout(root, c.options.json_array, c.sheet_w, c.sheet_h, "walk.png");
        // This has to be an ASSERT, because the loop below indexes the expected places by frame
        // number.
        ASSERT_EQ(frames.size(), c.places.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            const Json& f = frames[i];
            EXPECT_EQ(f["frame"], (Json{{"x", c.places[i].first},
                                        {"y", c.places[i].second},
                                        {"w", c.box.w},
                                        {"h", c.box.h}}));
            // Where the box lay in the full picture, which is what an engine needs to put a
            // trimmed frame back in position.
            EXPECT_EQ(f["spriteSourceSize"],
                      (Json{{"x", c.box.x}, {"y", c.box.y}, {"w", c.box.w}, {"h", c.box.h}}));
            EXPECT_EQ(f["trimmed"], !(c.box == Box{0, 0, 100, 75}));
            EXPECT_EQ(f["duration"], 120);
            // Frames are named by their numbers, as engines that play
            // an animation look them up.
            if (c.options.json_array) {
                EXPECT_EQ(f["filename"], std::to_string(i));
            }
            // The cell holds the picture's box, index for index.
            const Sprite want = cut_box(picture_at(names[i]), c.box);
            // Cell pixel (x, y) sits at the frame's place plus (x, y) in the sheet's row-by-row
            // array. For frame 3 of the padded case, placed at (27, 23) on a sheet 51 wide, the
            // first pixel is index 23*51+27 = 1200. ASSERT stops at the first wrong pixel instead
            // of reporting a whole shifted cell.
            for (int y = 0; y < c.box.h; ++y) {
                for (int x = 0; x < c.box.w; ++x) {
                    ASSERT_EQ(sheet.pixels[std::size_t((c.places[i].second + y) * sheet.width +
                                                       c.places[i].first + x)],
                              want.pixels[std::size_t(y * c.box.w + x)])
                        << x << "," << y;
                }
            }
        }
        // The hash layout keeps the pictures' order, and the JSON we
        // write reads back as the same frames.
        if (!c.options.json_array) {
            // ordered_json keeps keys as they stand in the file. The sorted Json parsed earlier
            // would show 0 to 4 in sequence even if the file had them shuffled.
            std::vector<std::string> keys;
            const auto ordered = nlohmann::ordered_json::parse(file_text(path("walk.json")));
            for (const auto& [key, value] : ordered["frames"].items()) {
                keys.push_back(key);
            }
            EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
        }
        std::vector<SheetFrame> parsed;
        ASSERT_TRUE(
            parse_sheet_json(file_text(path("walk.json")), c.sheet_w, c.sheet_h, parsed, error))
            << error;
        ASSERT_EQ(parsed.size(), c.places.size());
        // The last frame is the telling one: its place depends on the column count, the row wrap
        // and the padding together.
        EXPECT_EQ(parsed[4].frame, (Box{c.places[4].first, c.places[4].second, c.box.w, c.box.h}));
        // The source is optional, so it must be known to be set before the next line reads through
        // it.
        ASSERT_TRUE(parsed[4].source);
        EXPECT_EQ(parsed[4].source->x, c.box.x);
    }
}

// sheet -> unsheet gives back the pictures, through the JSON (which also
// says where each frame came from) or by cells.
TEST_F(SpriteSheets, UnsheetGivesBackThePictures) {
    // The boxes start at y 5 to 8 and are 30 tall, so trimming keeps one shared box of 12x33 from
    // (30, 5). A frame put back at the wrong offset would therefore change the file.
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("P").append(std::to_string(i)).append(".DAT");
        paths.push_back(path(name));
        save_picture(name, picture_with_box(30, 5 + i, 12, 30, i));
    }
    // The same picture twice is two frames.
    paths.push_back(paths[1]);
    // A way to make the sheet paired with a way to cut it; the two must agree on the layout, since
    // five paths go in and the same five files must come out.
    struct Case {
        const char* what;
        SheetOptions sheet;
        UnsheetOptions cut;
    };
    SheetOptions trimmed;
    trimmed.choice.trim = 0;
    trimmed.columns = 2;
    trimmed.padding = 2;
    // Five whole pictures in 3 columns make 2 rows, and the sheet is 3*100+2*4 = 308 by 2*75+4 =
    // 154 pixels.
    SheetOptions whole_grid;
    whole_grid.columns = 3;
    whole_grid.padding = 4;
    whole_grid.json_array = true;
    UnsheetOptions by_json;
    // make_sheet writes this file in each round, so the path can be set before the sheet exists.
    by_json.json = path("s.json");
    // Cutting by cells reads no JSON, so the cell size and padding have to repeat those of
    // whole_grid exactly.
    UnsheetOptions by_cells;
    by_cells.cell = CellSize{100, 75};
    by_cells.padding = 4;
    const Case cases[] = {
        {"trimmed, by the JSON", trimmed, by_json},
        {"whole, by the JSON's array", whole_grid, by_json},
        {"whole, by cells", whole_grid, by_cells},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers would spoil the listing: the JSON cases write NAMES.TXT and the cell case does
        // not. On the first round there is nothing to remove, which remove_all does not treat as
        // an error.
        fs::remove_all(dir_ / "out");
        std::string error;
        ASSERT_TRUE(make_sheet(path("s.png"), paths, c.sheet, error)) << error;
        ASSERT_TRUE(unsheet(path("s.png"), path("out"), c.cut, error)) << error;
        std::vector<std::string> files = listing("out");
        // By the JSON, a list of its frames' names goes beside them.
        if (!c.cut.cell) {
            // This counts on listing() giving sorted names, where NAMES.TXT follows the FRAME
            // files. Taking it off leaves only pictures to count and compare.
            ASSERT_EQ(files.back(), "NAMES.TXT");
            files.pop_back();
            EXPECT_EQ(file_text(dir_ / "out/NAMES.TXT"),
                      "FRAME001.DAT\t0\nFRAME002.DAT\t1\nFRAME003.DAT\t2\nFRAME004.DAT\t3\n"
                      "FRAME005.DAT\t4\n");
        }
        // By cells, the empty sixth cell of the 3x2 grid is a picture too.
        ASSERT_EQ(files.size(), c.cut.cell ? 6u : 5u);
        // Running over the inputs, not the outputs, leaves the sixth cell's picture out of the
        // comparison.
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(files[i], frame_file_name(int(i) + 1, 5));
            // Whole files are compared, so the trimmed case passes only if the removed
            // surroundings come back as colour 0 at their old size.
            EXPECT_EQ(file_text(dir_ / "out" / files[i]), file_text(paths[i])) << files[i];
        }
    }
}

// A sheet drawn with a border around its grid, as other packers write
// them: --margin skips the border, --padding the gaps between cells.
TEST_F(SpriteSheets, CellsInsideAMargin) {
    // The side is 2*3 + 2*10 + 2 = 28 pixels: a border on both sides, two cells and the one gap
    // between them.
    constexpr int kMargin = 3;
    constexpr int kPadding = 2;
    constexpr int kCell = 10;
    constexpr int kSide = 2 * kMargin + 2 * kCell + kPadding;
    // The border and the gaps are colour 9; cell n (row by row) is colour
    // 20 + n with its top-left pixel 40 + n.
    std::vector<std::uint8_t> sheet(std::size_t(kSide * kSide), 9);
    // The remainder picks the column and the quotient the row. Cell 3 starts at 3+12 = 15 both
    // ways and ends before 25, which leaves the 3 pixel border up to 28.
    for (int n = 0; n < 4; ++n) {
        const int left = kMargin + (n % 2) * (kCell + kPadding);
        const int top = kMargin + (n / 2) * (kCell + kPadding);
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                sheet[std::size_t((top + y) * kSide + left + x)] =
                    std::uint8_t(x == 0 && y == 0 ? 40 + n : 20 + n);
            }
        }
    }
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(encode_indexed_png(sheet.data(), kSide, kSide, 1, default_palette(), png, error))
        << error;
    put_file(path("m.png"), std::string(png.begin(), png.end()));
    UnsheetOptions cut;
    cut.cell = CellSize{kCell, kCell};
    cut.margin = kMargin;
    cut.padding = kPadding;
    // A fill that occurs nowhere on the sheet tells pixels outside the cell apart from border or
    // gap pixels (9) taken in by mistake.
    cut.fill = 7;
    ASSERT_TRUE(unsheet(path("m.png"), path("out"), cut, error)) << error;
    ASSERT_EQ(listing("out").size(), 4u);
    // The two corners pin the cell's extent: a cut one pixel off would show 20 + n or 9 in place
    // of 40 + n at the start. The other two points lie just right of and just below the 10x10 cell
    // and must hold the fill.
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const Image got = picture_at("out/" + frame_file_name(n + 1, 4));
        EXPECT_EQ(got.at({0, 0}), 40 + n);
        EXPECT_EQ(got.at({kCell - 1, kCell - 1}), 20 + n);
        EXPECT_EQ(got.at({kCell, 0}), 7);
        EXPECT_EQ(got.at({0, kCell}), 7);
    }
}

// Only the frames' boxes of a sheet are its pictures: colours outside
// them are never mapped, so a colour that is not in the palette there is
// no hindrance; inside a frame it is refused with its place on the sheet.
TEST_F(SpriteSheets, OnlyTheFramesBoxesAreMapped) {
    const Colour white = default_palette()[15];
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The lower right 10x10 corner is the frame, in a palette colour; the rest is (1, 2,
            // 3), which the mapping would have to refuse if it looked there.
            const bool in_frame = x >= 30 && y >= 10;
            rgba.insert(rgba.end(),
                        {in_frame ? white.r : std::uint8_t(1), in_frame ? white.g : std::uint8_t(2),
                         in_frame ? white.b : std::uint8_t(3), 255});
        }
    }
    // Four bytes per pixel with red first, so this changes only the red of pixel (39, 19), making
    // it #01FFFF.
    rgba[(std::size_t(19) * 40 + 39) * 4] = 1; // the frame's last pixel off the palette too
    const auto png = rgba_png(40, 20, rgba);
    put_file(path("s.png"), std::string(png.begin(), png.end()));
    // The two files differ only in height: 9 rows end at y 18 and miss the altered pixel, 10 rows
    // reach y 19 and take it in.
    put_file(path("s.json"), R"({"frames":[{"frame":{"x":30,"y":10,"w":10,"h":9}}]})");
    put_file(path("t.json"), R"({"frames":[{"frame":{"x":30,"y":10,"w":10,"h":10}}]})");
    UnsheetOptions cut;
    cut.json = path("s.json");
    std::string error;
    ASSERT_TRUE(unsheet(path("s.png"), path("out"), cut, error)) << error;
    const Image got = picture_at("out/FRAME001.DAT");
    // (9, 8) is the frame's last pixel and (10, 0) the first one right of it. With no source
    // position in the JSON the frame goes to the top-left corner, and no fill is set, so the
    // remainder is 0.
    EXPECT_EQ(got.at({9, 8}), 15);
    EXPECT_EQ(got.at({10, 0}), 0);
    cut.json = path("t.json");
    EXPECT_FALSE(unsheet(path("s.png"), path("out2"), cut, error));
    // The place is counted on the sheet; within the frame the same pixel would be (9, 9).
    EXPECT_NE(error.find("pixel (39, 19) has colour #01FFFF"), std::string::npos) << error;
}

// The second argument, the total, sets the number of digits: at least three, then as many as the
// total has. The word gives up letters so that the stem stays at eight characters, and names of
// one run sort in frame order. Frame 7 of 10000 is therefore FRA00007, not FRAME007.
TEST(SheetFrames, FileNamesAreDosNamesInOrder) {
    EXPECT_EQ(frame_file_name(1, 4), "FRAME001.DAT");
    EXPECT_EQ(frame_file_name(999, 999), "FRAME999.DAT");
    EXPECT_EQ(frame_file_name(1, 1000), "FRAM0001.DAT");
    EXPECT_EQ(frame_file_name(1000, 1000), "FRAM1000.DAT");
    EXPECT_EQ(frame_file_name(65535, 65535), "FRA65535.DAT");
    EXPECT_EQ(frame_file_name(7, 10000), "FRA00007.DAT");
}

TEST(SheetFrames, JsonThatDoesNotMatchTheImageIsRefused) {
    // Builds a frame with nothing but its box, the one part that is required; the accepted cases
    // below rely on the rest being optional.
    const auto frame = [](int x, int y, int w, int h) {
        return "{\"frame\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
               ",\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}}";
    };
    std::string many = "{\"frames\":[";
    // One frame more than the largest count allowed, each of them valid, so that the count alone
    // is the reason to refuse.
    for (int i = 0; i < 65536; ++i) {
        many += i ? "," : "";
        many += frame(0, 0, 1, 1);
    }
    many += "]}";
    struct Case {
        const char* what;
        std::string json;
        const char* refusal; // empty when taken
    };
    // Everything is read against a 32x16 sheet. The range of a single number is checked before the
    // fit of the box, so x 32 is reported as outside 0 to 31, while x 20 with width 16 passes that
    // and fails as reaching 36. A source x may go up to 100-16 = 84. The NUL is appended as a
    // separate string because a literal would end at it; 48 characters precede it, so it is byte
    // 49 counting from 1. Repeated keys need a check during reading, since a parsed object holds
    // one value per key.
    const std::vector<Case> cases = {
        {"a hash",
         "{\"frames\":{\"a\":" + frame(0, 0, 16, 16) + ",\"b\":" + frame(16, 0, 16, 16) +
             "},\"meta\":{\"size\":{\"w\":32,\"h\":16},\"scale\":\"1\"}}",
         ""},
        {"an array at the sheet's edge", "{\"frames\":[" + frame(16, 0, 16, 16) + "]}", ""},
        {"not JSON", "{\"frames\":", "the JSON cannot be read"},
        {"no frames", "{\"meta\":{}}", "has no \"frames\""},
        {"frames a number", "{\"frames\":3}", "must be an object (hash layout) or an array"},
        {"no frame at all", "{\"frames\":[]}", "lists 0 frames"},
        {"65536 frames", many, "lists 65536 frames; a sheet has 1 to 65535"},
        {"a box past the sheet", "{\"frames\":[" + frame(20, 0, 16, 16) + "]}",
         "reaches outside the 32x16 sheet"},
        {"x past the sheet", "{\"frames\":[" + frame(32, 0, 1, 1) + "]}",
         "\"x\" is 32, outside 0 to 31"},
        {"wider than a picture", "{\"frames\":[" + frame(0, 0, 101, 1) + "]}", "\"w\" is 101"},
        {"a negative place", "{\"frames\":[" + frame(-1, 0, 1, 1) + "]}", "\"x\" is -1"},
        {"a huge number",
         "{\"frames\":[{\"frame\":{\"x\":18446744073709551615,\"y\":0,\"w\":1,\"h\":1}}]}",
         "\"x\" is 18446744073709551615"},
        {"a fraction", "{\"frames\":[{\"frame\":{\"x\":0.5,\"y\":0,\"w\":1,\"h\":1}}]}",
         "\"x\" must be a whole number"},
        {"a string", "{\"frames\":[{\"frame\":{\"x\":\"0\",\"y\":0,\"w\":1,\"h\":1}}]}",
         "must be a whole number"},
        {"no box", "{\"frames\":[{\"duration\":100}]}", "frame 0 has no \"frame\" box"},
        {"rotated", "{\"frames\":[{\"frame\":{\"x\":0,\"y\":0,\"w\":1,\"h\":1},\"rotated\":true}]}",
         "is rotated"},
        {"the same name twice",
         "{\"frames\":{\"a\":" + frame(0, 0, 1, 1) + ",\"a\":" + frame(1, 0, 1, 1) + "}}",
         "names a frame more than once"},
        {"frames twice",
         "{\"frames\":[" + frame(0, 0, 1, 1) + "],\"frames\":[" + frame(0, 0, 1, 1) + "]}",
         "has \"frames\" more than once"},
        {"a NUL byte after the document",
         std::string("{\"frames\":[" + frame(0, 0, 1, 1) + "]}") + std::string(1, '\0') + "GARBAGE",
         "holds a NUL byte at byte 49"},
        {"a key twice in a frame's box",
         "{\"frames\":{\"a\":{\"frame\":{\"x\":0,\"y\":0,\"w\":1,\"h\":1,\"x\":5}}}}",
         "names \"x\" twice in one object (in \"frames\" \"a\" \"frame\")"},
        {"a box twice in a frame",
         "{\"frames\":[{\"frame\":{\"x\":0,\"y\":0,\"w\":1,\"h\":1},\"frame\":{\"x\":1,\"y\":0,"
         "\"w\":1,\"h\":1}}]}",
         "names \"frame\" twice in one object (in \"frames\"[])"},
        {"a key twice in meta",
         "{\"frames\":[" + frame(0, 0, 1, 1) + "],\"meta\":{\"scale\":\"1\",\"scale\":\"2\"}}",
         "names \"scale\" twice in one object (in \"meta\")"},
        {"meta not an object", "{\"frames\":[" + frame(0, 0, 1, 1) + "],\"meta\":[]}",
         "\"meta\" must be an object"},
        {"meta a string", "{\"frames\":[" + frame(0, 0, 1, 1) + "],\"meta\":\"x\"}",
         "\"meta\" must be an object"},
        {"another sheet's size",
         "{\"frames\":[" + frame(0, 0, 1, 1) + "],\"meta\":{\"size\":{\"w\":64,\"h\":16}}}",
         "the JSON is for a 64x16 sheet, but the image is 32x16"},
        {"scale 2", "{\"frames\":[" + frame(0, 0, 1, 1) + "],\"meta\":{\"scale\":\"2\"}}",
         "\"scale\" is \"2\""},
        {"a source off the picture",
         "{\"frames\":[{\"frame\":{\"x\":0,\"y\":0,\"w\":16,\"h\":16},\"spriteSourceSize\":{\"x\":"
         "90,\"y\":0}}]}",
         "\"spriteSourceSize\": \"x\" is 90, outside 0 to 84"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SheetFrame> frames;
        std::string error;
        const bool ok = parse_sheet_json(c.json, 32, 16, frames, error);
        // An empty refusal text marks a case that must be accepted.
        EXPECT_EQ(ok, *c.refusal == '\0') << error;
        if (!ok) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            // No partial result may remain, even where a good frame came before the bad part, as
            // in the case with the same name twice.
            EXPECT_TRUE(frames.empty());
        }
    }
    std::vector<SheetFrame> frames;
    std::string error;
    // This depends on the hash with frames a and b staying first in the list. Its frames carry no
    // spriteSourceSize, so the source must be unset.
    ASSERT_TRUE(parse_sheet_json(cases[0].json, 32, 16, frames, error)) << error;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].frame, (Box{16, 0, 16, 16}));
    EXPECT_FALSE(frames[1].source);
}

// A refused sheet or unsheet leaves nothing behind; a sheet whose JSON
// cannot be written leaves no PNG either.
TEST_F(SpriteSheets, RefusalsWriteNothing) {
    save_picture("A.DAT", picture_with_box(0, 0, 10, 10, 1));
    Image blank = blank_picture();
    save_picture("B.DAT", blank);
    std::string error;
    SheetOptions trim_all;
    trim_all.choice.trim = 0;
    // With both pictures blank there is no box left to trim to, so there is nothing a sheet could
    // show.
    EXPECT_FALSE(make_sheet(path("s.png"), {path("B.DAT"), path("B.DAT")}, trim_all, error));
    EXPECT_NE(error.find("--trim 0: every picture is nothing but colour 0"), std::string::npos)
        << error;
    EXPECT_FALSE(
        make_sheet(path("s.png"), std::vector<std::string>(65536, path("A.DAT")), {}, error));
    EXPECT_NE(error.find("65536 pictures: a sheet holds at most 65535 frames"), std::string::npos)
        << error;
    // Default options put everything in one row: 200 pictures of 100 pixels make it 20000 wide.
    SheetOptions too_wide;
    EXPECT_FALSE(
        make_sheet(path("s.png"), std::vector<std::string>(200, path("A.DAT")), too_wide, error));
    EXPECT_NE(error.find("the sheet would be 20000x75 pixels"), std::string::npos) << error;
    // A directory holding the JSON's name makes that write fail. It has to go before the listing
    // is taken, which then proves that no s.png was left, and before the later sheet that needs
    // the name.
    fs::create_directory(dir_ / "s.json");
    EXPECT_FALSE(make_sheet(path("s.png"), {path("A.DAT")}, {}, error));
    EXPECT_NE(error.find("s.json"), std::string::npos) << error;
    fs::remove(dir_ / "s.json");
    EXPECT_EQ(listing(), (std::vector<std::string>{"A.DAT", "B.DAT"}));
    // An output that is one of the pictures is refused, whichever it is.
    EXPECT_FALSE(make_sheet(path("B.DAT"), {path("A.DAT"), path("B.DAT")}, {}, error));
    EXPECT_NE(error.find("is the file being read"), std::string::npos) << error;

    // A good 200x75 sheet for the refusals below. It also shows that B.DAT can still be read after
    // the refused attempt to write over it.
    ASSERT_TRUE(make_sheet(path("s.png"), {path("A.DAT"), path("B.DAT")}, {}, error)) << error;
    UnsheetOptions odd;
    // Neither side works out: 200/16 is 12.5, and 75 is not a multiple of 16 either.
    odd.cell = CellSize{16, 16};
    EXPECT_FALSE(unsheet(path("s.png"), path("out"), odd, error));
    EXPECT_NE(error.find("--cell 16,16: cells of 16x16 do not divide the 200x75 sheet"),
              std::string::npos)
        << error;
    UnsheetOptions shifted;
    shifted.json = path("s.json");
    // A whole picture is 100 wide, so moving it by one leaves only 99 columns.
    shifted.at = Point{1, 0};
    EXPECT_FALSE(unsheet(path("s.png"), path("out"), shifted, error));
    EXPECT_NE(error.find("frame 1: the frame is 100x75, but at 1,0 a picture has room for 99x75"),
              std::string::npos)
        << error;
    // The frame itself fits the 200x75 image; only the size in meta shows that the JSON belongs to
    // a different sheet.
    put_file(path("other.json"), "{\"frames\":[{\"frame\":{\"x\":0,\"y\":0,\"w\":100,\"h\":75}}],"
                                 "\"meta\":{\"size\":{\"w\":300,\"h\":75}}}");
    UnsheetOptions other;
    other.json = path("other.json");
    EXPECT_FALSE(unsheet(path("s.png"), path("out"), other, error));
    EXPECT_NE(error.find("--json " + path("other.json") + ": the JSON is for a 300x75 sheet"),
              std::string::npos)
        << error;
    // Checked once after the three refused cuts, so it covers them all: the output directory must
    // not even be created.
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}
