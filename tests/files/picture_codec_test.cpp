// The picture file format without a machine: records, whole files and
// every way the reader takes values apart.
#include "files/picture_codec.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pixmora {
namespace {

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
        std::string out = "x";
        append_picture_record(out, c.value);
        EXPECT_EQ(out, "x" + c.record) << c.value;
    }
}

TEST(PictureCodec, WholeFileHasSevenThousandFiveHundredRecordsInColumnOrder) {
    PictureRecords zero{};
    EXPECT_EQ(encode_picture(zero).size(), 37'500u);

    PictureRecords full{};
    full.fill(255);
    EXPECT_EQ(encode_picture(full).size(), 52'500u);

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

const std::vector<ReadCase>& read_cases() {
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

void expect_reads(PictureReader& reader, const ReadCase& c, const char* how) {
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        const PictureValue read = read_picture_value(reader);
        ASSERT_FALSE(read.error) << c.what << " (" << how << ") value " << i;
        EXPECT_EQ(read.value, c.values[i]) << c.what << " (" << how << ") value " << i;
    }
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
    std::size_t next = 0;
};

std::span<const std::uint8_t> trickle_one(void* context) {
    auto& t = *static_cast<Trickle*>(context);
    if (t.next == t.input.size()) {
        return {};
    }
    return {reinterpret_cast<const std::uint8_t*>(t.input.data()) + t.next++, 1};
}

TEST(PictureCodec, ReadingRulesOverOneByteAtATime) {
    for (const ReadCase& c : read_cases()) {
        Trickle trickle{c.input};
        PictureReader reader;
        reader.refill = trickle_one;
        reader.context = &trickle;
        expect_reads(reader, c, "one byte at a time");
    }
}

TEST(PictureCodec, EndMarkStopsFurtherRefills) {
    Trickle trickle{"5\x1a"
                    "6 7 8"};
    PictureReader reader;
    reader.refill = trickle_one;
    reader.context = &trickle;
    EXPECT_EQ(read_picture_value(reader).value, 5);
    EXPECT_EQ(read_picture_value(reader).error, ErrorCode::InputPastEndOfFile);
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
    EXPECT_EQ(read_picture_value(reader).value, 5);
    EXPECT_EQ(trickle.next, 2u);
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
    const DecodedPicture marked = decode_picture(bytes_of("\xEF\xBB\xBF" + saved));
    EXPECT_FALSE(marked.error);
    EXPECT_EQ(marked.records, pattern);
}

TEST(PictureCodec, DecodeStopsAfterTheLastRecord) {
    PictureRecords pattern{};
    for (int n = 0; n < kPictureRecords; ++n) {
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

    const std::string short_by_one = saved.substr(0, saved.rfind(" 75 \r\n"));
    const DecodedPicture shorter = decode_picture(bytes_of(short_by_one));
    EXPECT_EQ(shorter.error, ErrorCode::InputPastEndOfFile);
    EXPECT_EQ(shorter.count, kPictureRecords - 1);
    EXPECT_EQ(shorter.records[7498], pattern[7498]);
}

} // namespace
} // namespace pixmora
