/*
 * Turns picture files into one file of frames and back. Joining streams: one frame is held at a
 * time and goes to the output before the next is read, and the output is finished only after the
 * last input has ended without an error. Splitting loads all the frames first, since the padding
 * of the file names depends on their count, then gathers the files in a set that is put in place
 * in one step.
 */
#include "frames.h"

#include "picture_io.h"
#include "sheet.h"

namespace pixmora::png {

bool join_frames(const std::string& out_path, const std::vector<std::string>& pictures,
                 std::string& error) {
    if (pictures.empty()) {
        error = "join needs at least one picture";
        return false;
    }
    // Every input is known before the output is begun, so that it can be
    // none of them.
    std::vector<FileIdentity> inputs(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!input_identity(pictures[i], inputs[i], error)) {
            return false;
        }
    }
    StreamedOutput output;
    if (!output.open(out_path, inputs, error)) {
        return false;
    }
    Image frame = blank_picture();
    for (const std::string& picture : pictures) {
        PictureFrameFile file;
        FileIdentity identity;
        if (!file.open(picture, identity, error)) {
            return false;
        }
        while (file.next(frame, error)) {
            const std::string text = picture_file_text(frame);
            if (!output.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                              error)) {
                return false;
            }
        }
        // The reader returns false both after the last frame and on a failure; only the error text
        // tells them apart.
        if (!error.empty()) {
            return false;
        }
    }
    return output.finish(error);
}

bool split_frames(const std::string& picture, const std::string& out_dir, std::string& error) {
    std::vector<Image> frames;
    std::vector<FileIdentity> inputs(1);
    if (!load_picture_frames(picture, frames, inputs.front(), error)) {
        return false;
    }
    FolderMade folder;
    if (!folder.make(out_dir, error)) {
        return false;
    }
    OutputSet outputs(std::move(inputs));
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        if (!outputs.add(out_dir + "/" + frame_file_name(i + 1, count),
                         picture_file_text(frames[std::size_t(i)]), error)) {
            return false;
        }
    }
    if (!outputs.put_in_place(error)) {
        return false;
    }
    // Reached only when every file is in place; each earlier return leaves the folder unkept.
    folder.keep();
    return true;
}

} // namespace pixmora::png
