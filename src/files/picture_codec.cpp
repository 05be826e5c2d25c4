// Writing and reading picture files. The reader accepts what users' other
// programs write as well as what the editor writes: values on one line or
// many, with signs, fractions and exponents. Blanks before a value are
// skipped. Its text ends at a blank, a comma, a CR or the end of the data,
// and at an LF once it has begun: line feeds at its start are skipped, but
// one after it ends the value and its line. After the text its blanks are
// skipped and one separator is taken: a comma, a CR (with the LF after it,
// if there is one) or an LF (with the CR after it, if there is one). So a
// file written with bare LF line ends, as Unix tools write them ("7 LF" or
// " 7 LF" for " 7 CR LF"), or with LF CR ends, reads like the one the
// editor wrote.
#include "files/picture_codec.h"

#include "platform/text_rules.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace pixmora {
namespace {

constexpr int kEndOfData = -1;
constexpr std::uint8_t kEndOfFileMark = 0x1A;

// The next byte without taking it; kEndOfData once the data has ended.
int peek(PictureReader& reader) {
    if (reader.finished) {
        return kEndOfData;
    }
    while (reader.next == reader.end) {
        if (reader.refill == nullptr) {
            reader.finished = true;
            return kEndOfData;
        }
        const std::span<const std::uint8_t> window = reader.refill(reader.context);
        if (window.empty()) {
            reader.finished = true;
            return kEndOfData;
        }
        reader.next = window.data();
        reader.end = window.data() + window.size();
    }
    if (*reader.next == kEndOfFileMark) {
        reader.finished = true;
        return kEndOfData;
    }
    return *reader.next;
}

void take(PictureReader& reader) {
    ++reader.next;
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The number at the start of a value's text, fed one character at a time
// so that a text of any length needs no more than a few digits of memory.
// The value is 0.digits x 10^point, kept exactly enough to round it.
struct NumberScan {
    enum class Stage {
        Lead,
        AfterSign,
        Whole,
        AfterBarePoint,
        Fraction,
        ExpStart,
        ExpSign,
        ExpDigits,
        Done
    };

    static constexpr int kKeptDigits = 32;
    // Exponents beyond this already put any non-zero value far outside
    // 16 bits or far below one half; saturating keeps the sums in range.
    static constexpr std::int64_t kExponentLimit = 1'000'000'000;

    Stage stage = Stage::Lead;
    bool negative = false;
    bool has_number = false;
    std::array<std::uint8_t, kKeptDigits> digits{};
    int digit_count = 0;
    bool nonzero_beyond = false; // a non-zero digit that did not fit
    std::int64_t point = 0;
    bool exponent_negative = false;
    std::int64_t exponent = 0;

    void keep_digit(int d) {
        if (digit_count < kKeptDigits) {
            digits[static_cast<std::size_t>(digit_count++)] = static_cast<std::uint8_t>(d);
        } else if (d != 0) {
            nonzero_beyond = true;
        }
    }

    void whole_digit(int d) {
        has_number = true;
        if (digit_count == 0 && d == 0) {
            return;
        }
        keep_digit(d);
        ++point;
    }

    void fraction_digit(int d) {
        has_number = true;
        if (digit_count == 0 && d == 0) {
            --point;
            return;
        }
        keep_digit(d);
    }

    void feed(int c) {
        switch (stage) {
        case Stage::Lead:
            if (c == '\t' || c == '\n' || c == ' ') {
                return;
            }
            if (c == '+' || c == '-') {
                negative = c == '-';
                stage = Stage::AfterSign;
                return;
            }
            [[fallthrough]];
        case Stage::AfterSign:
            if (is_digit(c)) {
                whole_digit(c - '0');
                stage = Stage::Whole;
            } else if (c == '.') {
                stage = Stage::AfterBarePoint;
            } else {
                stage = Stage::Done;
            }
            return;
        case Stage::Whole:
            if (is_digit(c)) {
                whole_digit(c - '0');
            } else if (c == '.') {
                stage = Stage::Fraction;
            } else if (c == 'E' || c == 'e') {
                stage = Stage::ExpStart;
            } else {
                stage = Stage::Done;
            }
            return;
        case Stage::AfterBarePoint:
            if (is_digit(c)) {
                fraction_digit(c - '0');
                stage = Stage::Fraction;
            } else {
                stage = Stage::Done;
            }
            return;
        case Stage::Fraction:
            if (is_digit(c)) {
                fraction_digit(c - '0');
            } else if (c == 'E' || c == 'e') {
                stage = Stage::ExpStart;
            } else {
                stage = Stage::Done;
            }
            return;
        case Stage::ExpStart:
            if (c == '+' || c == '-') {
                exponent_negative = c == '-';
                stage = Stage::ExpSign;
                return;
            }
            [[fallthrough]];
        case Stage::ExpSign:
        case Stage::ExpDigits:
            if (is_digit(c)) {
                exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
                stage = Stage::ExpDigits;
            } else {
                stage = Stage::Done;
            }
            return;
        case Stage::Done:
            return;
        }
    }

    int digit_at(std::int64_t index) const {
        return index < digit_count ? digits[static_cast<std::size_t>(index)] : 0;
    }

    PictureValue finish() const {
        if (!has_number || digit_count == 0) {
            return {};
        }
        // An exponent whose digits never came stays 0: it is ignored like
        // any other text after the number.
        const std::int64_t scale = exponent_negative ? -exponent : exponent;
        const std::int64_t whole_digits = point + scale;
        // The first kept digit is never 0, so six or more whole digits
        // mean at least 100000.
        if (whole_digits > 5) {
            return {0, ErrorCode::Overflow};
        }
        std::int32_t whole = 0;
        for (std::int64_t i = 0; i < whole_digits; ++i) {
            whole = whole * 10 + digit_at(i);
        }
        bool round_up = false;
        if (whole_digits >= 0) {
            const int first_dropped = digit_at(whole_digits);
            bool rest_nonzero = nonzero_beyond;
            for (std::int64_t i = whole_digits + 1; i < digit_count; ++i) {
                rest_nonzero = rest_nonzero || digits[static_cast<std::size_t>(i)] != 0;
            }
            round_up =
                first_dropped > 5 || (first_dropped == 5 && (rest_nonzero || whole % 2 == 1));
        }
        std::int32_t value = whole + (round_up ? 1 : 0);
        if (negative) {
            value = -value;
        }
        if (value < -32768 || value > 32767) {
            return {0, ErrorCode::Overflow};
        }
        return {static_cast<std::int16_t>(value), std::nullopt};
    }
};

// The records the editor writes, and most others, are a whole number of
// at most five digits followed by blanks and a separator, all within the
// window at hand: those are read here in one pass. Anything else, or a
// record that runs to the window's end, is left untouched for the general
// reading.
bool read_plain_record(PictureReader& reader, std::int32_t& value) {
    const std::uint8_t* at = reader.next;
    const std::uint8_t* const end = reader.end;
    bool negative = false;
    if (at != end && (*at == '-' || *at == '+')) {
        negative = *at == '-';
        ++at;
    }
    std::int32_t magnitude = 0;
    int digits = 0;
    while (at != end && is_digit(*at) && digits <= 5) {
        magnitude = magnitude * 10 + (*at - '0');
        ++digits;
        ++at;
    }
    if (digits == 0 || digits > 5) {
        return false;
    }
    while (at != end && *at == ' ') {
        ++at;
    }
    if (at == end) {
        return false;
    }
    if (*at == ',') {
        ++at;
    } else if (*at == '\r') {
        ++at;
        if (at == end) {
            return false;
        }
        if (*at == '\n') {
            ++at;
        }
    } else if (*at == '\n') {
        ++at;
        reader.after_line_feed = true;
    } else if (at[-1] != ' ') {
        // The text goes on after the digits.
        return false;
    }
    reader.next = at;
    value = negative ? -magnitude : magnitude;
    return true;
}

// A file saved by an editor that marks its text as UTF-8 starts with the
// bytes EF BB BF, which are no part of the first value. Returns how many
// bytes were taken that began like the mark but were not one: they are
// the start of the first value's text.
int skip_byte_order_mark(PictureReader& reader) {
    reader.started = true;
    constexpr int kMark[] = {0xEF, 0xBB, 0xBF};
    int matched = 0;
    while (matched < 3 && peek(reader) == kMark[matched]) {
        take(reader);
        ++matched;
    }
    return matched == 3 ? 0 : matched;
}

} // namespace

void append_picture_record(std::string& out, int value) {
    append_number_text(out, value);
    out.append(" \r\n");
}

namespace {

template <typename Values>
std::string encode_values(const Values& values) {
    std::string out;
    out.reserve(values.size() * 7);
    for (const auto value : values) {
        append_picture_record(out, value);
    }
    return out;
}

} // namespace

Image blank_picture(std::uint8_t colour) {
    return Image(kPictureColumns, kPictureRows, colour);
}

std::string picture_size_text() {
    return std::to_string(kPictureColumns) + "x" + std::to_string(kPictureRows);
}

std::string encode_picture(const Image& picture) {
    return encode_values(picture);
}

std::string encode_picture(const PictureRecords& records) {
    return encode_values(records);
}

Image picture_of_records(const PictureRecords& records) {
    Image picture = blank_picture();
    // Through a plain pointer: a store of a byte could change the vector's
    // own, which would then be read again for every pixel.
    std::uint8_t* const pixels = picture.pixels().data();
    for (std::size_t i = 0; i < records.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(records[i] & 0xFF);
    }
    return picture;
}

PictureReader picture_reader_over(std::span<const std::uint8_t> bytes) {
    PictureReader reader;
    reader.next = bytes.data();
    reader.end = bytes.data() + bytes.size();
    return reader;
}

PictureValue read_picture_value(PictureReader& reader) {
    if (reader.after_line_feed) {
        reader.after_line_feed = false;
        if (peek(reader) == '\r') {
            take(reader);
        }
    }
    const bool text_begun = !reader.started && skip_byte_order_mark(reader) > 0;
    while (!text_begun && peek(reader) == ' ') {
        take(reader);
    }
    if (!text_begun && peek(reader) == kEndOfData) {
        return {0, ErrorCode::InputPastEndOfFile};
    }
    if (std::int32_t plain = 0; !text_begun && read_plain_record(reader, plain)) {
        if (plain < -32768 || plain > 32767) {
            return {0, ErrorCode::Overflow};
        }
        return {static_cast<std::int16_t>(plain), std::nullopt};
    }
    NumberScan scan;
    // Line feeds and tabs before the number are the text's lead; a line
    // feed after anything else ends the text. Bytes that began like a
    // byte-order mark are text already.
    bool begun = text_begun;
    if (text_begun) {
        scan.feed(0xEF);
    }
    for (int c = peek(reader); c != kEndOfData && c != ' ' && c != ',' && c != '\r';
         c = peek(reader)) {
        if (c == '\n' && begun) {
            break;
        }
        begun = begun || (c != '\n' && c != '\t');
        scan.feed(c);
        take(reader);
    }
    while (peek(reader) == ' ') {
        take(reader);
    }
    const int separator = peek(reader);
    if (separator == ',') {
        take(reader);
    } else if (separator == '\r') {
        take(reader);
        if (peek(reader) == '\n') {
            take(reader);
        }
    } else if (separator == '\n') {
        take(reader);
        reader.after_line_feed = true;
    }
    return scan.finish();
}

DecodedPicture decode_picture(std::span<const std::uint8_t> bytes) {
    DecodedPicture decoded;
    PictureReader reader = picture_reader_over(bytes);
    while (decoded.count < kPictureRecords) {
        const PictureValue read = read_picture_value(reader);
        if (read.error) {
            decoded.error = read.error;
            return decoded;
        }
        decoded.records[static_cast<std::size_t>(decoded.count++)] = read.value;
    }
    return decoded;
}

namespace {

// read_picture_value for a reader in the middle of its data, with the
// common record read right here: for the frames' loop, where a call for
// every value would cost more than the record itself.
inline PictureValue read_value_inline(PictureReader& reader) {
    if (reader.started && !reader.after_line_feed && !reader.finished) {
        while (reader.next != reader.end && *reader.next == ' ') {
            ++reader.next;
        }
        if (std::int32_t plain = 0; read_plain_record(reader, plain)) {
            if (plain < -32768 || plain > 32767) {
                return {0, ErrorCode::Overflow};
            }
            return {static_cast<std::int16_t>(plain), std::nullopt};
        }
    }
    return read_picture_value(reader);
}

// One frame's values into out, which takes each value as it is (records)
// or by its low 8 bits (pixels), so that frames read into pixels need no
// copy of their records.
template <typename Frame>
PictureFrameRead read_frame_into(PictureReader& reader, int frame, Frame& out) {
    using Value = std::remove_reference_t<decltype(out[0])>;
    PictureFrameRead result;
    for (int n = 0; n < kPictureRecords; ++n) {
        const PictureValue read = read_value_inline(reader);
        if (read.error) [[unlikely]] {
            result.count = n;
            if (frame == 0) {
                result.error = read.error;
            }
            return result;
        }
        out[static_cast<std::size_t>(n)] = static_cast<Value>(read.value);
    }
    result.complete = true;
    result.count = kPictureRecords;
    return result;
}

} // namespace

PictureFrameRead read_picture_frame(PictureReader& reader, int frame, PictureRecords& records) {
    return read_frame_into(reader, frame, records);
}

DecodedFrames decode_picture_frames(std::span<const std::uint8_t> bytes) {
    DecodedFrames decoded;
    // A saved frame takes at least five bytes a value.
    decoded.frames.reserve(bytes.size() / (std::size_t{5} * kPictureRecords) + 1);
    PictureReader reader = picture_reader_over(bytes);
    for (;;) {
        Image& frame = decoded.frames.emplace_back(blank_picture());
        const PictureFrameRead read =
            read_frame_into(reader, static_cast<int>(decoded.frames.size() - 1), frame);
        if (!read.complete) {
            decoded.frames.pop_back();
            decoded.count = read.count;
            decoded.error = read.error;
            return decoded;
        }
    }
}

namespace {

// The record of every colour index, as append_picture_record writes it.
struct IndexRecord {
    std::array<char, 8> text{};
    std::size_t length = 0;
};

const std::array<IndexRecord, 256>& index_records() {
    static const std::array<IndexRecord, 256> records = [] {
        std::array<IndexRecord, 256> table{};
        for (int value = 0; value < 256; ++value) {
            std::string record;
            append_picture_record(record, value);
            IndexRecord& entry = table[static_cast<std::size_t>(value)];
            std::copy(record.begin(), record.end(), entry.text.begin());
            entry.length = record.size();
        }
        return table;
    }();
    return records;
}

} // namespace

std::string encode_picture_frames(std::span<const Image> frames) {
    const std::array<IndexRecord, 256>& records = index_records();
    std::size_t size = 0;
    for (const Image& frame : frames) {
        for (const std::uint8_t value : frame) {
            size += records[value].length;
        }
    }
    // Each record is copied whole, 8 bytes, and the next one written over
    // what it left: the last needs room for all of them.
    std::string out(size + 8, '\0');
    char* at = out.data();
    for (const Image& frame : frames) {
        for (const std::uint8_t value : frame) {
            const IndexRecord& record = records[value];
            std::memcpy(at, record.text.data(), record.text.size());
            at += record.length;
        }
    }
    out.resize(size);
    return out;
}

} // namespace pixmora
