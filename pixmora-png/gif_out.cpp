#include "gif_out.h"

#include "picture_io.h"
#include "sheet.h"

#include <gif_lib.h>
#include <memory>

namespace pixmora::png {
namespace {

int write_to_memory(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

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
    const GifByteType block[3] = {1, GifByteType(count & 0xFF), GifByteType((count >> 8) & 0xFF)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, block) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

} // namespace

bool encode_gif(const std::vector<Sprite>& frames, const Palette& palette,
                const GifOptions& options, std::vector<std::uint8_t>& out, std::string& error) {
    if (frames.empty()) {
        error = "a GIF needs at least one picture";
        return false;
    }
    if (options.delay_ms < 0 || options.delay_ms > kMaxGifDelayMs || options.delay_ms % 10 != 0) {
        error = "--delay " + std::to_string(options.delay_ms) +
                ": a GIF delay is 0 to 655350 milliseconds in steps of 10";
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
    const int scale = options.scale;
    const int width = frames.front().width * scale;
    const int height = frames.front().height * scale;
    out.clear();
    int status = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, write_to_memory, &status));
    if (!gif) {
        error = std::string("cannot write the GIF: ") + GifErrorString(status);
        return false;
    }
    const auto failed = [&] {
        error = std::string("cannot write the GIF: ") + GifErrorString(gif->Error);
        return false;
    };
    GifColorType colours[256] = {};
    for (std::size_t i = 0; i < 256; ++i) {
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    }
    const std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(256, colours));
    if (!map) {
        error = "out of memory";
        return false;
    }
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) != GIF_OK) {
        return failed();
    }
    if (options.plays != 1 && !put_loop(gif.get(), options.plays == 0 ? 0 : options.plays - 1)) {
        return failed();
    }
    // With a transparent colour each frame is cleared before the next is
    // drawn, so that what it leaves clear does not show the frame before.
    GraphicsControlBlock control{};
    control.DisposalMode = options.transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = options.delay_ms / 10;
    control.TransparentColor = options.transparent ? *options.transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4] = {};
    EGifGCBToExtension(&control, extension);
    std::vector<GifPixelType> line(std::size_t(width), 0);
    for (const Sprite& frame : frames) {
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) != GIF_OK) {
            return failed();
        }
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row =
                &frame.pixels[std::size_t(y / scale) * std::size_t(frame.width)];
            for (int x = 0; x < width; ++x) {
                line[std::size_t(x)] = row[x / scale];
            }
            if (EGifPutLine(gif.get(), line.data(), width) != GIF_OK) {
                return failed();
            }
        }
    }
    GifFileType* closing = gif.release();
    if (EGifCloseFile(closing, &status) != GIF_OK) {
        error = std::string("cannot write the GIF: ") + GifErrorString(status);
        return false;
    }
    return true;
}

bool make_gif(const std::string& gif_path, const std::vector<std::string>& pictures,
              const GifOptions& options, std::string& error) {
    std::vector<Image> loaded;
    std::vector<FileIdentity> inputs;
    Box box;
    if (!load_frames(pictures, options.choice, "a GIF", loaded, inputs, box, error)) {
        return false;
    }
    std::vector<Sprite> frames;
    frames.reserve(loaded.size());
    for (const Image& picture : loaded) {
        frames.push_back(cut_box(picture, box));
    }
    std::vector<std::uint8_t> gif;
    if (!encode_gif(frames, default_palette(), options, gif, error)) {
        return false;
    }
    return write_outputs({{gif_path, std::string(gif.begin(), gif.end())}}, inputs, error);
}

} // namespace pixmora::png
