// The video hardware's current mode.
#pragma once

namespace pixmora {

enum class VideoMode { Text, Graphics640x480, Graphics320x200 };

VideoMode video_mode();

} // namespace pixmora
