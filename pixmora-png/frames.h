// Picture files of frames and the files of one frame each, turned into
// each other.
#pragma once

#include <string>
#include <vector>

namespace pixmora::png {

// pixmora-png join OUT.DAT PIC...: every frame of the pictures in turn as
// the frames of one picture file, written as each is read.
bool join_frames(const std::string& out_path, const std::vector<std::string>& pictures,
                 std::string& error);

// pixmora-png split PIC OUTDIR: each frame of the picture file as a file
// of its own, OUTDIR/FRAME001.DAT, FRAME002.DAT, ..., all put in place
// together or none; OUTDIR is made when missing.
bool split_frames(const std::string& picture, const std::string& out_dir, std::string& error);

} // namespace pixmora::png
