#include "libs/corvane/PictureLimit.h"

#include "libs/corvane/CorvaneDLL.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

extern "C" {
#include <libavformat/avformat.h>
}

namespace corvane {

namespace {

// A YUV4MPEG stream's first line: "YUV4MPEG2" and fields of a letter and a value, W and H among
// them.
constexpr char kYuv4mpegMagic[] = "YUV4MPEG2 ";
constexpr std::size_t kLongestHeaderLine = 256;

bool Yuv4mpegSize(const std::string& path, long long& width, long long& height) {
    std::ifstream file(path, std::ios::binary);
    std::string line(kLongestHeaderLine, '\0');
    file.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(file.gcount()));
    if (line.rfind(kYuv4mpegMagic, 0) != 0) return false;
    line = line.substr(0, line.find('\n'));
    width = height = 0;
    std::istringstream fields(line.substr(sizeof kYuv4mpegMagic - 1));
    for (std::string field; fields >> field;) {
        if (field.size() < 2) continue;
        const long long value = std::strtoll(field.c_str() + 1, nullptr, 10);
        if (field[0] == 'W') width = value;
        if (field[0] == 'H') height = value;
    }
    return width > 0 && height > 0;
}

}  // namespace

std::string OversizeRefusal(const std::string& path, long long width, long long height) {
    if (width <= CORVANE_MAX_SIDE && height <= CORVANE_MAX_SIDE) return "";
    const std::string most = std::to_string(CORVANE_MAX_SIDE);
    return "'" + path + "' has pictures of " + std::to_string(width) + " x " + std::to_string(height) +
           ", too large: at most " + most + " x " + most + " is supported";
}

std::string OversizeRefusal(const std::string& path, const AVFormatContext* format) {
    for (unsigned i = 0; format && i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
        std::string refusal = OversizeRefusal(path, stream->codecpar->width, stream->codecpar->height);
        if (!refusal.empty()) return refusal;
    }
    return "";
}

std::string UnopenedOversizeRefusal(const std::string& path) {
    long long width = 0, height = 0;
    return Yuv4mpegSize(path, width, height) ? OversizeRefusal(path, width, height) : "";
}

}  // namespace corvane
