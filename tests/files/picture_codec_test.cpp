// The picture file format without a machine: records, whole files and
// every way the reader takes values apart.
#include "files/picture_codec.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pixmora {
namespace {

// Checks the picture text format for single values, for one picture of 7500 values and for files
// of several frames. Two tables, read_cases and frames_cases, pair inputs with wanted results, and
// each is run both over bytes in memory and through a Trickle that hands over one byte per refill,
// so that the two ways of feeding a PictureReader must agree. A reader carries its place and its
// line-end state from value to value, so each input gets a new one. The views made by bytes_of own
// nothing: their string must outlive the reading.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PictureCodec, RecordIsSignDigitsBlankAndLineEnd) {
    const struct {
        int value;
        std::string record;
    } cases[] = {
        {0, " 0 \r\n"},   {9, " 9 \r\n"},         {10, " 10 \r\n"},
        {99, " 99 \r\n"}, {100, " 100 \r\n"},     {255, " 255 \r\n"},
        {-1, "-1 \r\n"},  {32767, " 32767 \r\n"}, {-32768, "-32768 \r\n"},
    };
    for (const auto& c : cases) {
        // The text starts as "x" to show that the record is added at the end and does not replace
        // what is there.
        std::string out = "x";
        append_picture_record(out, c.value);
        EXPECT_EQ(out, "x" + c.record) << c.value;
    }
}

TEST(PictureCodec, WholeFileHasSevenThousandFiveHundredRecordsInColumnOrder) {
    PictureRecords zero{};
    // A one-digit record takes 5 bytes: the sign's place, the digit, a blank, CR and LF. 7500 of
    // them make 37,500.
    EXPECT_EQ(encode_picture(zero).size(), 37'500u);

    PictureRecords full{};
    full.fill(255);
    // Three digits make a record of 7 bytes, and 7500 * 7 is 52,500.
    EXPECT_EQ(encode_picture(full).size(), 52'500u);

    // The index is 75 times the first coordinate plus the second, so a column's 75 values stand
    // together: {99, 74} gives 99 * 75 + 74 = 7499, the last record.
    EXPECT_EQ(record_index({0, 0}), 0);
    EXPECT_EQ(record_index({0, 74}), 74);
    EXPECT_EQ(record_index({1, 0}), 75);
    EXPECT_EQ(record_index({99, 74}), 7499);
}

// One input and what comes out of it value by value; the reading ends in
// the error given, or simply stops after the values listed.
struct ReadCase {
    const char* what;
    std::string input;
    std::vector<int> values;
    std::optional<ErrorCode> error;
};

// Both reading tests share this table. It is built once, on the first call, and lives to the end
// of the program, so views into its strings stay valid.
const std::vector<ReadCase>& read_cases() {
    // A value ends at its separator and text without a number counts as 0, so in "5  x9 7" the
    // blanks end the 5, "x9" gives 0 and 7 follows. Rounding comes before the range check:
    // -32768.5 goes to the even -32768 and fits, while 32767.5 goes to 32768 and overflows. A line
    // end is one unit, either CR LF or LF CR, so in "5\n\r\r6" the second CR ends an empty line,
    // which gives 0.
    static const std::vector<ReadCase> cases = {
        {"as saved", " 5 \r\n 6 \r\n 255 \r\n", {5, 6, 255}, ErrorCode::InputPastEndOfFile},
        {"no blanks", "5\r\n6\r\n7\r\n", {5, 6, 7}, ErrorCode::InputPastEndOfFile},
        {"commas", "5,6,7", {5, 6, 7}, ErrorCode::InputPastEndOfFile},
        {"blanks and commas", "5 , 6 ,7  8", {5, 6, 7, 8}, ErrorCode::InputPastEndOfFile},
        {"several per line", "5 6 7\r\n8", {5, 6, 7, 8}, ErrorCode::InputPastEndOfFile},
        {"empty line gives 0", "5\r\n\r\n6\r\n", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"line of blanks gives 0", "5\r\n    \r\n6", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"empty field between commas", "5,,6", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"lone LF after the digits ends the line",
         "5\n6\r\n7",
         {5, 6, 7},
         ErrorCode::InputPastEndOfFile},
        {"one a line as Unix tools write it", "7\n8\n", {7, 8}, ErrorCode::InputPastEndOfFile},
        {"several a line with LF line ends",
         "1 2 3\n4 5 6\n",
         {1, 2, 3, 4, 5, 6},
         ErrorCode::InputPastEndOfFile},
        {"lone LF ends any text once it has begun",
         "12abc\n7\t\n-\n2.5e1\n",
         {12, 7, 0, 25},
         ErrorCode::InputPastEndOfFile},
        {"leading tabs and LFs are still skipped",
         "5\n\t\n\n6\n",
         {5, 6},
         ErrorCode::InputPastEndOfFile},
        {"LF before the number", "5\r\n\n6\r\n", {5, 6}, ErrorCode::InputPastEndOfFile},
        {"tab before the number", "\t7,\t\n8", {7, 8}, ErrorCode::InputPastEndOfFile},
        {"lone LF after the blanks ends the line",
         " 5 \n 6  \n7 \n",
         {5, 6, 7},
         ErrorCode::InputPastEndOfFile},
        {"lone LF after the blanks, then another line's text",
         "5 \n6\r\n",
         {5, 6},
         ErrorCode::InputPastEndOfFile},
        {"only one LF is the line end", " 5 \n\n 6 \n", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"LF right after the digits ends the value",
         "5\n6 7",
         {5, 6, 7},
         ErrorCode::InputPastEndOfFile},
        {"text starting with line feeds", " \n13 \n\n\n7 ", {13, 7}, ErrorCode::InputPastEndOfFile},
        {"LF after a comma starts the next text", "5,\n6 ", {5, 6}, ErrorCode::InputPastEndOfFile},
        {"LF CR line ends", "1\n\r0\n\r1\n\r0\n\r", {1, 0, 1, 0}, ErrorCode::InputPastEndOfFile},
        {"LF CR after blanks", " 5 \n\r 6 \n\r7", {5, 6, 7}, ErrorCode::InputPastEndOfFile},
        {"a blank LF CR line gives 0", "5\n\r\n\r6\n\r", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"a second CR after LF CR", "5\n\r\r6", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"CR alone separates", "5\r6", {5, 6}, ErrorCode::InputPastEndOfFile},
        {"CR CR LF", "5\r\r\n6", {5, 0, 6}, ErrorCode::InputPastEndOfFile},
        {"other character after blanks stays", "5  x9 7", {5, 0, 7}, ErrorCode::InputPastEndOfFile},
        {"end mark ends the file",
         "5\r\n\x1a"
         "6\r\n",
         {5},
         ErrorCode::InputPastEndOfFile},
        {"end mark inside a value",
         "12\x1a"
         "3",
         {12},
         ErrorCode::InputPastEndOfFile},
        {"empty file", "", {}, ErrorCode::InputPastEndOfFile},
        {"only blanks", "    ", {}, ErrorCode::InputPastEndOfFile},
        {"half goes to even",
         "0.5 1.5 2.5 3.5 -2.5 -3.5",
         {0, 2, 2, 4, -2, -4},
         ErrorCode::InputPastEndOfFile},
        {"nearest integer",
         "2.4999 2.5001 2.50000000000000000000000000000000000001 -0.4",
         {2, 3, 3, 0},
         ErrorCode::InputPastEndOfFile},
        {"exponents",
         "3E1 3e1 25E-1 35E-1 1E+2 0.3E2 1.e1",
         {30, 30, 2, 4, 100, 30, 10},
         ErrorCode::InputPastEndOfFile},
        {"exponent without digits is ignored",
         "1E 2E+ 3e-x",
         {1, 2, 3},
         ErrorCode::InputPastEndOfFile},
        {"signs and points",
         "+5 -5 .5 5. -.6 +.",
         {5, -5, 0, 5, -1, 0},
         ErrorCode::InputPastEndOfFile},
        {"text after the number", "12abc 7-3 4.5.6", {12, 7, 4}, ErrorCode::InputPastEndOfFile},
        {"text without a number", "abc - . E5 -x", {0, 0, 0, 0, 0}, ErrorCode::InputPastEndOfFile},
        {"leading zeros",
         "007 0000000000000000000000000000000000000000012 -000",
         {7, 12, 0},
         ErrorCode::InputPastEndOfFile},
        {"limits fit",
         "32767 -32768 32767.4 -32768.5",
         {32767, -32768, 32767, -32768},
         ErrorCode::InputPastEndOfFile},
        {"zero with any exponent",
         "0E99999999999999999999 0.0E-9",
         {0, 0},
         ErrorCode::InputPastEndOfFile},
        {"tiny values round to 0",
         "1E-99999999999999 0.000000000000000000000000000000000000009",
         {0, 0},
         ErrorCode::InputPastEndOfFile},
        {"40000 overflows", "1 40000 2", {1}, ErrorCode::Overflow},
        {"32768 overflows", "32768", {}, ErrorCode::Overflow},
        {"five digits overflow", "1 99999 ", {1}, ErrorCode::Overflow},
        {"six digits that fit", "000001,-000002\r\n", {1, -2}, ErrorCode::InputPastEndOfFile},
        {"-32769 overflows", "-32769", {}, ErrorCode::Overflow},
        {"rounding up past the limit overflows", "32767.5", {}, ErrorCode::Overflow},
        {"exponent past the limit overflows", "1E5", {}, ErrorCode::Overflow},
        {"huge exponent overflows", "1E99999999999999999999", {}, ErrorCode::Overflow},
        {"many digits overflow",
         "123456789012345678901234567890123456789",
         {},
         ErrorCode::Overflow},
        {"a UTF-8 byte-order mark at the start is skipped",
         "\xEF\xBB\xBF 5 \r\n 6 \r\n",
         {5, 6},
         ErrorCode::InputPastEndOfFile},
        {"the mark before a value's own text",
         "\xEF\xBB\xBF"
         "12abc,7",
         {12, 7},
         ErrorCode::InputPastEndOfFile},
        {"the mark alone", "\xEF\xBB\xBF", {}, ErrorCode::InputPastEndOfFile},
        {"the mark further on is text",
         "5 \xEF\xBB\xBF"
         "6 7",
         {5, 0, 7},
         ErrorCode::InputPastEndOfFile},
        {"half a mark is text",
         "\xEF\xBB"
         "5 \xEF"
         "6 7",
         {0, 0, 7},
         ErrorCode::InputPastEndOfFile},
        {"half a mark alone is a value", "\xEF", {0}, ErrorCode::InputPastEndOfFile},
        {"values outside colours are read as they are",
         "300 -1 256",
         {300, -1, 256},
         ErrorCode::InputPastEndOfFile},
    };
    return cases;
}

// The reader comes by reference and must be at the start of the input; each call of
// read_picture_value moves it on by one value.
void expect_reads(PictureReader& reader, const ReadCase& c, const char* how) {
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        const PictureValue read = read_picture_value(reader);
        // A failed read ends this case, as later values would be compared out of step. ASSERT
        // returns from this helper alone, so the caller goes on with the next case.
        ASSERT_FALSE(read.error) << c.what << " (" << how << ") value " << i;
        EXPECT_EQ(read.value, c.values[i]) << c.what << " (" << how << ") value " << i;
    }
    // One read more than there are values listed must give the error. For the empty file this is
    // the very first read.
    const PictureValue last = read_picture_value(reader);
    EXPECT_EQ(last.error, c.error) << c.what << " (" << how << ")";
}

TEST(PictureCodec, ReadingRulesOverBytesInMemory) {
    for (const ReadCase& c : read_cases()) {
        PictureReader reader = picture_reader_over(bytes_of(c.input));
        expect_reads(reader, c, "in memory");
    }
}

// The same input handed over one byte at a time: a separator or the end
// mark split from its value by a refill must read the same.
struct Trickle {
    std::string input;
    // Counts the bytes handed over so far, which also lets tests see how far a reader has reached
    // into its input.
    std::size_t next = 0;
};

// The reader calls a plain function with a context pointer, so the position in the input has to
// live in the Trickle behind that pointer.
std::span<const std::uint8_t> trickle_one(void* context) {
    auto& t = *static_cast<Trickle*>(context);
    // An empty span tells the reader that the data has ended. The position stays at the end, so
    // asking again gives the same answer.
    if (t.next == t.input.size()) {
        return {};
    }
    // The address is taken before next moves on, so the first call gives byte 0. The span points
    // into the Trickle's own string, which must not change while the reader uses it.
    return {reinterpret_cast<const std::uint8_t*>(t.input.data()) + t.next++, 1};
}

TEST(PictureCodec, ReadingRulesOverOneByteAtATime) {
    for (const ReadCase& c : read_cases()) {
        // Declared before the reader that points to it, and new for every case, so that each input
        // starts at byte 0.
        Trickle trickle{c.input};
        PictureReader reader;
        // Both members have to be set before the first read: the reader starts without bytes of
        // its own and gets every one through refill.
        reader.refill = trickle_one;
        reader.context = &trickle;
        expect_reads(reader, c, "one byte at a time");
    }
}

TEST(PictureCodec, EndMarkStopsFurtherRefills) {
    // The literal is split because a hex escape takes every hex digit that follows it: written in
    // one piece, the 6 would become part of the escape.
    Trickle trickle{"5\x1a"
                    "6 7 8"};
    PictureReader reader;
    reader.refill = trickle_one;
    reader.context = &trickle;
    EXPECT_EQ(read_picture_value(reader).value, 5);
    EXPECT_EQ(read_picture_value(reader).error, ErrorCode::InputPastEndOfFile);
    // The two bytes are the 5 and the end mark. The second read must fail because of the mark,
    // leaving the other five bytes with the source.
    EXPECT_EQ(trickle.next, 2u) << "bytes after the end mark were taken";
}

// A value ended by a bare LF is complete without the byte after it, which
// a pipe may never send: the CR that may follow is looked for only when
// the next value is read.
TEST(PictureCodec, NothingPastAnLfEndIsWaitedFor) {
    Trickle trickle{"5\n\r6\n"};
    PictureReader reader;
    reader.refill = trickle_one;
    reader.context = &trickle;
    // The 5 and its LF are enough for this value, so two bytes have been taken and the CR still
    // waits.
    EXPECT_EQ(read_picture_value(reader).value, 5);
    EXPECT_EQ(trickle.next, 2u);
    // This read first drops the CR as the rest of the line end before it, then takes the 6 and its
    // LF, five bytes in all. A CR taken as a line end of its own would give 0 here.
    EXPECT_EQ(read_picture_value(reader).value, 6);
    EXPECT_EQ(trickle.next, 5u);
}

// A picture saved by an editor that starts its text with a UTF-8 mark
// reads exactly as the file without it.
TEST(PictureCodec, AFileWithAByteOrderMarkEqualsItsPlainForm) {
    PictureRecords pattern{};
    for (int n = 0; n < kPictureRecords; ++n) {
        pattern[static_cast<std::size_t>(n)] = static_cast<std::int16_t>((n * 7) % 256);
    }
    const std::string saved = encode_picture(pattern);
    // The joined string is a temporary that lives until this statement ends; decode_picture has
    // returned by then, with the records held in its result.
    const DecodedPicture marked = decode_picture(bytes_of("\xEF\xBB\xBF" + saved));
    EXPECT_FALSE(marked.error);
    EXPECT_EQ(marked.records, pattern);
}

TEST(PictureCodec, DecodeStopsAfterTheLastRecord) {
    PictureRecords pattern{};
    for (int n = 0; n < kPictureRecords; ++n) {
        // The values count up and start over at 256, so the last one, number 7499, is 7499 - 29 *
        // 256 = 75. The short file below is cut by searching for that.
        pattern[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n % 256);
    }
    const std::string saved = encode_picture(pattern);

    const DecodedPicture exact = decode_picture(bytes_of(saved));
    EXPECT_FALSE(exact.error);
    EXPECT_EQ(exact.count, kPictureRecords);
    EXPECT_EQ(exact.records, pattern);

    // A value past the last one is not read, even one that would not fit.
    const DecodedPicture longer = decode_picture(bytes_of(saved + " 7 \r\n 99999 \r\n"));
    EXPECT_FALSE(longer.error);
    EXPECT_EQ(longer.records, pattern);

    // Searching backwards finds the last record, and cutting there leaves 7499 whole ones. The
    // blank in front keeps the search from matching the end of 175.
    const std::string short_by_one = saved.substr(0, saved.rfind(" 75 \r\n"));
    const DecodedPicture shorter = decode_picture(bytes_of(short_by_one));
    EXPECT_EQ(shorter.error, ErrorCode::InputPastEndOfFile);
    // The count says how many values were read before the end, and those are kept: 7498 is the
    // index of the last of them.
    EXPECT_EQ(shorter.count, kPictureRecords - 1);
    EXPECT_EQ(shorter.records[7498], pattern[7498]);
}

// Frame k of a set: every pixel's colour from its place and k, so that no
// two frames are alike.
Image frame_pattern(int k) {
    Image frame = blank_picture();
    for (int n = 0; n < kPictureRecords; ++n) {
        // As 53 is odd, k * 53 differs modulo 256 for every k below 256, so no two frames of a set
        // up to that size are equal. Pixel 0 is 0, 53 and 106 in frames 0, 1 and 2.
        frame[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>((n * 7 + k * 53) % 256);
    }
    return frame;
}

// Frame k does not depend on count, so a set of two is the start of a set of three. The cases that
// add a third frame to a saved pair rely on this.
std::vector<Image> frame_patterns(int count) {
    std::vector<Image> frames;
    for (int k = 0; k < count; ++k) {
        frames.push_back(frame_pattern(k));
    }
    return frames;
}

// The first count values of a frame, each written by form and ended by
// separator.
std::string frame_text(const Image& frame, int count, std::string (*form)(int value) = nullptr,
                       const std::string& separator = " \r\n") {
    std::string text;
    for (int n = 0; n < count; ++n) {
        const int value = frame[static_cast<std::size_t>(n)];
        // Without a form, the blank, the number and the default separator make the same record as
        // a saved picture has, as no colour is negative. Any other form must still leave each
        // value readable on its own, or the count of values shifts.
        text += (form != nullptr ? form(value) : " " + std::to_string(value)) + separator;
    }
    return text;
}

TEST(PictureFrames, OneFrameIsWrittenAsAPictureIs) {
    const Image frame = frame_pattern(3);
    EXPECT_EQ(encode_picture_frames(std::span(&frame, 1)), encode_picture(frame));
    // No frames give an empty text, with no header or end mark.
    EXPECT_EQ(encode_picture_frames({}), "");
}

// A file and the frames, the failure and the count the reader of frames
// takes from it.
struct FramesCase {
    std::string what;
    std::string file;
    std::vector<Image> frames;
    // Set only where the first frame is not whole. Once one frame is complete, a later one that
    // breaks off ends the list without an error.
    std::optional<ErrorCode> error;
    // Values read of the frame that was not completed, not of the whole file: 100 when frame 3
    // stops after 100 values, and 0 when the file ends with a whole frame. A blank line after the
    // last frame reads as one value, so it gives 1.
    int count = 0;
};

std::vector<FramesCase> frames_cases() {
    const std::vector<Image> two = frame_patterns(2);
    const std::vector<Image> three = frame_patterns(3);
    const std::vector<Image> eight = frame_patterns(8);
    const std::string saved_two = encode_picture_frames(two);
    const Image& third = three[2];
    // Holds saved_two by reference, which is enough because it is called within this function
    // alone.
    const auto after_two = [&](const std::string& frame3) { return saved_two + frame3; };
    std::vector<FramesCase> cases = {
        {"one frame", encode_picture(two[0]), {two[0]}, {}, 0},
        {"two frames", saved_two, two, {}, 0},
        {"eight frames", encode_picture_frames(eight), eight, {}, 0},
        {"two frames and one value", saved_two + " 9 \r\n", two, {}, 1},
        {"two frames and all but one value of a third",
         after_two(frame_text(third, kPictureRecords - 1)),
         two,
         {},
         kPictureRecords - 1},
        {"a short second frame",
         encode_picture(two[0]) + frame_text(two[1], 100),
         {two[0]},
         {},
         100},
        {"a short first frame",
         frame_text(two[0], kPictureRecords - 1),
         {},
         ErrorCode::InputPastEndOfFile,
         kPictureRecords - 1},
        {"an empty file", "", {}, ErrorCode::InputPastEndOfFile, 0},
        {"a blank line after the last frame", saved_two + "\r\n", two, {}, 1},
    };
    // Every reading rule inside frame 3: written in other forms it reads
    // as the saved frame does.
    const struct {
        const char* what;
        // A plain function pointer will do, since the lambdas below capture nothing. It is also
        // the type frame_text takes.
        std::string (*form)(int value);
        const char* separator;
    } forms[] = {
        {"no blanks", [](int v) { return std::to_string(v); }, "\r\n"},
        {"commas", [](int v) { return std::to_string(v); }, ","},
        {"blanks between", [](int v) { return "  " + std::to_string(v); }, "  "},
        {"LF ends", [](int v) { return std::to_string(v); }, "\n"},
        {"LF CR ends", [](int v) { return " " + std::to_string(v); }, " \n\r"},
        {"CR alone", [](int v) { return std::to_string(v); }, "\r"},
        {"signs, fractions and exponents",
         [](int v) { return "+" + std::to_string(v * 10) + ".4e-1"; }, ","},
        {"tabs and LFs before the number", [](int v) { return "\n\t" + std::to_string(v); },
         "\r\n"},
        {"text after the number", [](int v) { return std::to_string(v) + "px"; }, ","},
        {"values past 255 by their low 8 bits", [](int v) { return std::to_string(v + 512); }, ","},
        {"negative values by their low 8 bits", [](int v) { return std::to_string(v - 256); }, ","},
    };
    // Each form has to come back as the same colour. For 106, the fraction form writes
    // "+1060.4e-1", which is 106.04 and rounds to 106; 106 + 512 = 618 and 106 - 256 = -150 both
    // have 106 in their low 8 bits.
    for (const auto& f : forms) {
        cases.push_back({std::string("frame 3 with ") + f.what,
                         after_two(frame_text(third, kPictureRecords, f.form, f.separator)),
                         three,
                         {},
                         0});
    }
    // Three written values replace the first three of the frame: 2.5 goes to 2, 3.5 to 4, and x
    // holds no number and gives 0. The first three records are cut from the saved text, so the
    // frame still has 7500 values.
    Image halves = third;
    halves[0] = 2;
    halves[1] = 4;
    halves[2] = 0;
    cases.push_back(
        {"frame 3 with halves to the even neighbour and text without a number",
         after_two("2.5,3.5,x," +
                   frame_text(third, kPictureRecords).substr(frame_text(third, 3).size())),
         {two[0], two[1], halves},
         {},
         0});
    cases.push_back({"frame 3 with a blank line as 0, which shifts the rest",
                     after_two("\r\n" + frame_text(third, kPictureRecords - 1)),
                     two,
                     {},
                     0});
    // The blank line supplies value 0, so each value of the third frame moves up one place. Its
    // last one is left out of both the file and this picture, which keeps the frame at 7500
    // values.
    Image shifted = blank_picture();
    std::copy(third.begin(), third.end() - 1, shifted.begin() + 1);
    // Adds the wanted third frame to the case just pushed, so no other case may be put in between.
    cases.back().frames.push_back(shifted);
    const std::string full_third = frame_text(third, kPictureRecords);
    // The first 100 records of frame 3. In the cases built on it the next thing read ends the
    // frame, so each expects a count of 100, even where enough text for a whole frame follows.
    const std::string at_100 = frame_text(third, 100);
    cases.push_back({"an end-of-file byte inside frame 3 ends the frames",
                     after_two(at_100 + "\x1A" + full_third),
                     two,
                     {},
                     100});
    // A later frame never fails a file: a value that does not fit ends
    // the frames where it stands, as the end of the data does.
    cases.push_back(
        {"a value outside 16 bits in a whole frame 3 ends the frames",
         after_two(at_100 + " 40000 \r\n" + full_third.substr(frame_text(third, 101).size())),
         two,
         {},
         100});
    cases.push_back({"a value outside 16 bits at the end of a frame 3 the file ends in",
                     after_two(at_100 + " -40000 \r\n"),
                     two,
                     {},
                     100});
    // Frame 2 takes the 1 and fails at 99999, hence the count of 1. The reader does not look for a
    // new frame in the two whole ones that follow.
    cases.push_back({"a value outside 16 bits in frame 2 keeps frame 1 alone",
                     encode_picture(two[0]) + " 1 \r\n 99999 \r\n" + saved_two,
                     {two[0]},
                     {},
                     1});
    // The substr drops the blank before frame 3's first number, so that the mark and the number
    // form one text. With the blank left in, the mark would be a value of its own and shift the
    // whole frame by one.
    cases.push_back({"a byte-order mark before frame 1, but not before frame 3",
                     "\xEF\xBB\xBF" + saved_two + "\xEF\xBB\xBF" + full_third.substr(1),
                     {two[0], two[1], third},
                     {},
                     0});
    // There the mark is the start of the value's text, which then holds no
    // number.
    cases.back().frames[2][0] = 0;
    // Frame 2's last value ends in LF; the CR after it belongs to that
    // line end, not to frame 3.
    cases.push_back({"an LF CR line end across frames",
                     encode_picture(two[0]) + frame_text(two[1], kPictureRecords, nullptr, "\n") +
                         "\r" + full_third,
                     three,
                     {},
                     0});
    return cases;
}

TEST(PictureFrames, ReadByTheRulesOfOnePictureInEveryFrame) {
    for (const FramesCase& c : frames_cases()) {
        const DecodedFrames decoded = decode_picture_frames(bytes_of(c.file));
        EXPECT_EQ(decoded.frames.size(), c.frames.size()) << c.what;
        // Compared inside EXPECT_TRUE, so a mismatch does not print frames of 7500 values each.
        // The check of the sizes above does print its numbers.
        EXPECT_TRUE(decoded.frames == c.frames) << c.what;
        EXPECT_EQ(decoded.error, c.error) << c.what;
        EXPECT_EQ(decoded.count, c.count) << c.what;
        // A reader of one picture reads frame 1, or fails as before.
        const DecodedPicture first = decode_picture(bytes_of(c.file));
        // decode_picture stops after 7500 values, so trouble in a later frame must not reach it;
        // with no whole frame, both readers must report the same error.
        if (!c.frames.empty()) {
            EXPECT_FALSE(first.error) << c.what;
            EXPECT_EQ(picture_of_records(first.records), c.frames[0]) << c.what;
        } else {
            EXPECT_EQ(first.error, c.error) << c.what;
        }
    }
}

// The frames come the same when the file comes a byte at a time, read
// one frame after another.
TEST(PictureFrames, AStreamReadsTheSameFrames) {
    for (const FramesCase& c : frames_cases()) {
        Trickle trickle{c.file};
        PictureReader reader;
        reader.refill = trickle_one;
        reader.context = &trickle;
        std::vector<Image> frames;
        // One buffer serves every frame. picture_of_records turns it into an image before the next
        // read writes over it.
        PictureRecords records{};
        PictureFrameRead read;
        // The number of frames collected so far is the index of the frame to read. The reader
        // needs it because a broken frame 0 is an error, while a broken later frame just ends the
        // loop.
        while ((read = read_picture_frame(reader, static_cast<int>(frames.size()), records))
                   .complete) {
            frames.push_back(picture_of_records(records));
        }
        EXPECT_TRUE(frames == c.frames) << c.what;
        // Here read holds the last attempt, the one that did not complete, so its error and count
        // describe what followed the whole frames.
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_EQ(read.count, c.count) << c.what;
    }
}

TEST(PictureFrames, WrittenFramesReadBackWhole) {
    for (const int count : {1, 2, 8, 64}) {
        const std::vector<Image> frames = frame_patterns(count);
        const std::string file = encode_picture_frames(frames);
        std::size_t bytes = 0;
        for (const Image& frame : frames) {
            bytes += encode_picture(frame).size();
        }
        // The sizes add up exactly, so nothing is written between frames or after the last one.
        // The reader can tell frames apart only by counting 7500 values for each.
        EXPECT_EQ(file.size(), bytes) << count;
        EXPECT_EQ(file.substr(0, encode_picture(frames[0]).size()), encode_picture(frames[0]));
        const DecodedFrames decoded = decode_picture_frames(bytes_of(file));
        EXPECT_FALSE(decoded.error) << count;
        EXPECT_TRUE(decoded.frames == frames) << count;
    }
}

} // namespace
} // namespace pixmora
