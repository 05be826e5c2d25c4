// The picture file format on its own: 7500 records of one colour index
// each, column by column, as text. No machine behind it, so that the
// editor and the PNG converter read and write exactly the same files.
//
// A record is a sign (a blank, or "-" below 0), the decimal digits, one
// blank and CR LF: colour 0 is the bytes 20 30 20 0D 0A.
#pragma once

#include "canvas/image.h"
#include "platform/error_code.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pixmora {

// The picture a file holds: 100 columns of 75 pixels.
constexpr int kPictureColumns = 100;
constexpr int kPictureRows = 75;
constexpr int kPicturePixels = kPictureColumns * kPictureRows;

// One record for each pixel, column by column, each column from the top:
// record n holds column n / 75 and row n % 75, the order an Image keeps
// its pixels in, so the file runs down the left column first.
constexpr int kPictureRecords = kPicturePixels;
constexpr std::size_t record_index(Cell cell) {
    return Image::index_of(cell, kPictureRows);
}

// The values of a whole file in record order, as read: a file may hold
// values outside 0..255, which a picture takes by their low 8 bits.
using PictureRecords = std::array<std::int16_t, kPictureRecords>;

// A picture of the size a file holds, every pixel of the colour.
Image blank_picture(std::uint8_t colour = 0);
// That size as a message gives it: "100x75".
std::string picture_size_text();

// Appends the record of one value to out.
void append_picture_record(std::string& out, int value);
// The whole file of a picture of the file's size, or of values as read:
// the 7500 records and nothing after them.
std::string encode_picture(const Image& picture);
std::string encode_picture(const PictureRecords& records);
// The picture the values make: each pixel the value's low 8 bits, as the
// editor draws it.
Image picture_of_records(const PictureRecords& records);

// Reads values one by one from a window of bytes. When the window is used
// up and refill is set, refill gives the next window (empty at the end of
// the data), so a file can be read in pieces. The data ends at its last
// byte or at its first byte 0x1A.
struct PictureReader {
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;
    std::span<const std::uint8_t> (*refill)(void* context) = nullptr;
    void* context = nullptr;
    bool finished = false; // the end of the data has been met
    bool started = false;  // the first value has been read
    // The last value's line ended in a bare LF: a CR right after it is
    // the same line end ("%d\n\r"), taken when the next value is read so
    // that nothing past the last value is waited for.
    bool after_line_feed = false;
};

// A reader over bytes that are all in memory.
PictureReader picture_reader_over(std::span<const std::uint8_t> bytes);

// One value as read, or the failure that stopped the reading.
// A reader fails with Overflow for a value that does not fit 16 bits and
// with InputPastEndOfFile at the end of the data before a value starts.
struct PictureValue {
    std::int16_t value = 0;
    std::optional<ErrorCode> error;
};

// Reads the next value: a UTF-8 byte-order mark at the start of the data
// is skipped, as are blanks before the value; its text runs to the next
// blank, comma, CR, the end of the data, or an LF after its leading tabs
// and LFs; blanks after it are skipped and then one comma, one CR (and an
// LF right after it) or one LF (and a CR right after it) is consumed. The value is the number at
// the start of the text (after tabs and LFs), to the nearest integer with a half going to the even
// one; 0 when the text holds no number.
PictureValue read_picture_value(PictureReader& reader);

// A whole picture read from bytes in memory: the values read before any
// failure, how many there are, and the failure.
struct DecodedPicture {
    PictureRecords records{};
    int count = 0;
    std::optional<ErrorCode> error;
};
DecodedPicture decode_picture(std::span<const std::uint8_t> bytes);

// Frames: a file of 7500 x N values holds N pictures one after another,
// each in the order above, so that a reader of one picture reads the
// first of them. One picture is written byte for byte as encode_picture
// writes it, and every frame is read by the same rules.

// One frame as read_picture_frame read it.
struct PictureFrameRead {
    bool complete = false; // all 7500 values were read, none outside 16 bits
    // Values read before the failure or before the end of the data, in a
    // frame that is not complete.
    int count = 0;
    std::optional<ErrorCode> error;
};

// Reads the values of frame number frame (from 0) into records, the reader
// standing where the frame before it ended (a reader that has read frame
// 0 value by value, drawing it as it goes, goes on with frame 1 here).
// Frame 0 is read as a picture is: the first failure ends it,
// InputPastEndOfFile when the data ends before its last value. In a later
// frame nothing is a failure: the end of the data or a value outside 16
// bits makes it not complete, which ends the frames, and what it held is
// not taken. So every file that gives a picture gives it as frame 0, and
// the frames after it that are whole.
PictureFrameRead read_picture_frame(PictureReader& reader, int frame, PictureRecords& records);

// Every complete frame of a file in memory, each pixel a value's low 8 bits
// as the editor draws it, and then what read_picture_frame gave for the
// frame after the last complete one (frames.size() is its number): the
// failure of a first frame, if any, and its count.
struct DecodedFrames {
    std::vector<Image> frames;
    int count = 0;
    std::optional<ErrorCode> error;
};
DecodedFrames decode_picture_frames(std::span<const std::uint8_t> bytes);

// The file of the frames, one after another; one frame gives what
// encode_picture gives.
std::string encode_picture_frames(std::span<const Image> frames);

} // namespace pixmora
