/*
 * Encodes frames as an animated GIF while they are being read. make_gif checks the options,
 * settles the box and the input identities, and only then opens the output; write_gif pulls each
 * frame through one callback and pushes encoded bytes through another. Between them sits a sink
 * that gathers giflib's small writes and keeps the first failure, which outranks giflib's own
 * error code. With trimming the inputs are read before encoding starts, as one box must fit all
 * frames.
 */
#include "gif_out.h"

#include "picture_io.h"
#include "sheet.h"

#include <gif_lib.h>
#include <memory>
#include <sys/stat.h>

namespace pixmora::png {
namespace {

// Where giflib's bytes go: gathered into blocks of kBlockBytes, each
// written to the output whole, the first failure kept.
constexpr std::size_t kBlockBytes = 1 << 16;

// Holds a reference to the output callback, so it must not outlive it. Once failed is set, the
// callback is not called again and the error keeps its first message.
struct GifSink {
    const GifBytes& output;
    std::vector<std::uint8_t> block;
    bool failed = false;
    std::string error;

    bool flush() {
        if (!failed && !block.empty() && !output(block.data(), block.size(), error)) {
            failed = true;
        }
        // Cleared after a failure too, so that bytes still arriving while giflib closes do not
        // pile up.
        block.clear();
        return !failed;
    }
};

// giflib's write callback: a count other than length tells it that the write failed. A piece that
// only goes into the block counts as written, so a failing output may show up several calls later,
// or at the last flush.
int write_to_sink(GifFileType* gif, const GifByteType* data, int length) {
    auto* sink = static_cast<GifSink*>(gif->UserData);
    sink->block.insert(sink->block.end(), data, data + length);
    if (sink->block.size() >= kBlockBytes && !sink->flush()) {
        return 0;
    }
    return length;
}

// Closes the GIF on the early returns, where its status no longer matters. Closing may still
// write, so the sink has to be alive then.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The NETSCAPE2.0 block that repeats the animation: count is the number
// of repeats after the first play, 0 for ever.
bool put_loop(GifFileType* gif, int count) {
    static const GifByteType kName[] = "NETSCAPE2.0";
    // A sub-block id of 1, then the count with its low byte first: 300 plays are 299 repeats,
    // 0x012B, stored as 0x2B, 0x01.
    const GifByteType block[3] = {1, GifByteType(count & 0xFF), GifByteType((count >> 8) & 0xFF)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, block) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Run by make_gif before any file is touched and again by write_gif, which can be called without
// it.
bool check_options(const GifOptions& options, std::string& error) {
    if (options.delay_ms < kMinGifDelayMs) {
        error = "--delay " + std::to_string(options.delay_ms) +
                ": browsers play a frame of less than 20 ms for 100 ms, so the delay must be 20 "
                "or more";
        return false;
    }
    if (options.delay_ms > kMaxGifDelayMs || options.delay_ms % 10 != 0) {
        error = "--delay " + std::to_string(options.delay_ms) +
                ": a GIF delay is 20 to 655350 milliseconds in steps of 10";
        return false;
    }
    if (options.plays < 0 || options.plays > kMaxGifPlays) {
        error = "--loop " + std::to_string(options.plays) + ": the plays are 0 (for ever) to " +
                std::to_string(kMaxGifPlays);
        return false;
    }
    if (options.scale < 1 || options.scale > kMaxScale) {
        error = "--scale " + std::to_string(options.scale) + ": the scale must be 1 to 16";
        return false;
    }
    return true;
}

// The frames of the animation, every frame of each picture file in turn,
// read one at a time. With --trim the box needs every frame first: they
// are read once for it and again for the animation, but for files that
// cannot be read twice (a pipe), whose frames are kept from the first
// reading.
class Frames {
  public:
    Frames(const std::vector<std::string>& pictures, const SpriteChoice& choice)
        : pictures_(pictures), choice_(choice) {}

    // Fills inputs with one identity per picture, for the output to be checked against, and
    // settles the box. Must run once before next.
    bool start(std::vector<FileIdentity>& inputs, Box& box, std::string& error) {
        if (pictures_.empty()) {
            error = "a GIF needs at least one picture";
            return false;
        }
        if (pictures_.size() > std::size_t(kMaxFrames)) {
            error = std::to_string(pictures_.size()) + " pictures: a GIF holds at most " +
                    std::to_string(kMaxFrames) + " frames";
            return false;
        }
        if (choice_.crop && !check_crop(*choice_.crop, error)) {
            return false;
        }
        inputs.assign(pictures_.size(), FileIdentity{});
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            if (!input_identity(pictures_[i], inputs[i], error)) {
                return false;
            }
        }
        // Without trimming the box follows from the options alone, so no picture is read here.
        if (!choice_.trim) {
            return choose_box(choice_, {}, box, error);
        }
        std::optional<Box> found;
        kept_.resize(pictures_.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            struct stat info {};
            // Only a regular file is read a second time; the frames of anything else are kept in
            // memory.
            const bool again = ::stat(pictures_[i].c_str(), &info) == 0 && S_ISREG(info.st_mode);
            PictureFrameFile file;
            FileIdentity identity;
            if (!file.open(pictures_[i], identity, error)) {
                return false;
            }
            Image picture = blank_picture();
            while (file.next(picture, error)) {
                if (++count > std::size_t(kMaxFrames)) {
                    return too_many(error);
                }
                if (const std::optional<Box> own = trim_box(picture, *choice_.trim)) {
                    // The box grows to cover what is left of each frame; a frame with nothing left
                    // does not change it.
                    found = found ? box_union(*found, *own) : *own;
                }
                if (!again) {
                    kept_[i].push_back(picture);
                }
            }
            if (!error.empty()) {
                return false;
            }
        }
        if (!found) {
            error = nothing_left(choice_, count);
            return false;
        }
        box = *found;
        return true;
    }

    // The next frame; false after the last one, with error empty, or on a
    // failure.
    bool next(Image& picture, std::string& error) {
        error.clear();
        while (at_ < pictures_.size()) {
            // Kept frames are replayed, other files are opened here when their turn comes. Without
            // trimming kept_ is empty, so the size test must come first.
            if (at_ < kept_.size() && !kept_[at_].empty()) {
                if (kept_at_ < kept_[at_].size()) {
                    picture = kept_[at_][kept_at_++];
                    return counted(error);
                }
            } else {
                if (!open_) {
                    file_ = std::make_unique<PictureFrameFile>();
                    FileIdentity identity;
                    if (!file_->open(pictures_[at_], identity, error)) {
                        return false;
                    }
                    open_ = true;
                }
                if (file_->next(picture, error)) {
                    return counted(error);
                }
                if (!error.empty()) {
                    return false;
                }
            }
            ++at_;
            kept_at_ = 0;
            open_ = false;
            file_.reset();
        }
        return false;
    }

  private:
    static bool too_many(std::string& error) {
        error = "more than " + std::to_string(kMaxFrames) + " frames: a GIF holds at most " +
                std::to_string(kMaxFrames);
        return false;
    }
    // Counts again while encoding, because without trimming nothing has counted the frames before.
    // Past the limit, too_many sets the error and supplies the false.
    bool counted(std::string& error) {
        return ++read_ <= std::size_t(kMaxFrames) || too_many(error);
    }

    // These two are references: the caller's list and choice must outlive this object.
    const std::vector<std::string>& pictures_;
    const SpriteChoice& choice_;
    std::vector<std::vector<Image>> kept_;
    std::size_t at_ = 0;
    std::size_t kept_at_ = 0;
    bool open_ = false;
    std::unique_ptr<PictureFrameFile> file_;
    std::size_t read_ = 0;
};

} // namespace

// Takes the enlarged size. One frame of 100 x 75 gives 7500 pixels, 7504 codes, 11256 bytes of
// data, 11301 with the length bytes, and 12122 for the whole file.
std::uint64_t gif_size_bound(std::uint64_t frames, int width, int height) {
    // Header, logical screen, 256-colour table, NETSCAPE2.0 block, trailer.
    constexpr std::uint64_t kFixed = 6 + 7 + 768 + 19 + 1;
    // Graphics control block, image descriptor, code size, terminator.
    constexpr std::uint64_t kPerFrame = 8 + 10 + 1 + 1;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // A code of 12 bits at most for every pixel, a clear code at most every
    // 3838 codes, and the end code with a partial byte.
    const std::uint64_t codes = pixels + pixels / 3838 + 3;
    const std::uint64_t data = (codes * 12 + 7) / 8;
    // A length byte for each block of up to 255 bytes.
    const std::uint64_t blocked = data + (data + 254) / 255;
    return kFixed + frames * (kPerFrame + blocked);
}

bool make_gif(const std::string& gif_path, const std::vector<std::string>& pictures,
              const GifOptions& options, std::string& error) {
    if (!check_options(options, error)) {
        return false;
    }
    Frames frames(pictures, options.choice);
    std::vector<FileIdentity> inputs;
    Box box;
    if (!frames.start(inputs, box, error)) {
        return false;
    }
    StreamedOutput output;
    if (!output.open(gif_path, inputs, error)) {
        return false;
    }
    return write_gif(
               box, options,
               [&](Image& picture, std::string& why) { return frames.next(picture, why); },
               [&](const std::uint8_t* data, std::size_t size, std::string& why) {
                   return output.write(data, size, why);
               },
               error) &&
           output.finish(error);
}

bool write_gif(const Box& box, const GifOptions& options, const GifFrames& next,
               const GifBytes& output, std::string& error) {
    if (!check_options(options, error)) {
        return false;
    }
    GifSink sink{output, {}, false, {}};
    // The extra 256 bytes leave room for the piece that crosses the limit, a length byte and up to
    // 255 of data, so the block need not be reallocated.
    sink.block.reserve(kBlockBytes + 256);
    // When the sink failed, giflib knows only that a write fell short, so the sink's message is
    // the one to give.
    const auto failed = [&](int code) {
        error =
            sink.failed ? sink.error : std::string("cannot write the GIF: ") + GifErrorString(code);
        return false;
    };
    const int scale = options.scale;
    const int width = box.w * scale;
    const int height = box.h * scale;
    int status = 0;
    // Declared after the sink and so destroyed before it, as closing can write through it.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&sink, write_to_sink, &status));
    if (!gif) {
        return failed(status);
    }
    GifColorType colours[256] = {};
    for (std::size_t i = 0; i < 256; ++i) {
        const Colour c = default_palette()[i];
        colours[i] = GifColorType{c.r, c.g, c.b};
    }
    const std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(256, colours));
    if (!map) {
        throw std::bad_alloc();
    }
    // Must come before the screen descriptor, with which the version is written: the extensions
    // used below belong to GIF89a.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) != GIF_OK ||
        (options.plays != 1 && !put_loop(gif.get(), options.plays == 0 ? 0 : options.plays - 1))) {
        return failed(gif->Error);
    }
    // With a transparent colour each frame is cleared before the next is
    // drawn, so that what it leaves clear does not show the frame before.
    GraphicsControlBlock control{};
    // These settings are the same for each frame, so the extension is packed once. The delay goes
    // in hundredths: 100 ms becomes 10.
    control.DisposalMode = options.transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = options.delay_ms / 10;
    control.TransparentColor = options.transparent ? *options.transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4] = {};
    EGifGCBToExtension(&control, extension);
    std::vector<GifPixelType> line(std::size_t(width), 0);
    Image picture = blank_picture();
    while (next(picture, error)) {
        const Sprite frame = cut_box(picture, box);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) != GIF_OK) {
            return failed(gif->Error);
        }
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row =
                &frame.pixels[std::size_t(y / scale) * std::size_t(frame.width)];
            for (int x = 0; x < width; ++x) {
                line[std::size_t(x)] = row[x / scale];
            }
            if (EGifPutLine(gif.get(), line.data(), width) != GIF_OK) {
                return failed(gif->Error);
            }
        }
    }
    if (!error.empty()) {
        return false;
    }
    // Released first, so that the deleter does not close it a second time. Closing writes the
    // trailer into the block, hence the flush comes last; the status comes back through the
    // argument because the handle is gone by then.
    if (EGifCloseFile(gif.release(), &status) != GIF_OK || !sink.flush()) {
        return failed(status);
    }
    return true;
}

} // namespace pixmora::png
