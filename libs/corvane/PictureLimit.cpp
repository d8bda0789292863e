#include "libs/corvane/PictureLimit.h"

#include "libs/corvane/CorvaneDLL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    char line[kLongestHeaderLine + 1] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const std::size_t got = std::fread(line, 1, kLongestHeaderLine, file);
    std::fclose(file);
    line[got] = '\0';
    const std::size_t magic = sizeof kYuv4mpegMagic - 1;
    if (got < magic || std::strncmp(line, kYuv4mpegMagic, magic) != 0) return false;
    width = height = 0;
    // Fields up to the line's end, each a letter and its value, separated by spaces.
    for (const char* field = line + magic; *field && *field != '\n';) {
        char* end = nullptr;
        const long long value = std::strtoll(field + 1, &end, 10);
        if (*field == 'W') width = value;
        if (*field == 'H') height = value;
        field = std::strpbrk(field, " \n");
        if (!field || *field == '\n') break;
        ++field;
    }
    return width > 0 && height > 0;
}

}  // namespace

std::string OversizeRefusal(const std::string& path, long long width, long long height) {
    if (width <= CORVANE_MAX_SIDE && height <= CORVANE_MAX_SIDE) return "";
    // Formatted by hand: std::to_string of a long long would add a unique symbol to the module,
    // and the loader never unloads a module that defines one the process binds to.
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, "%lld x %lld, too large: at most %d x %d", width, height, CORVANE_MAX_SIDE,
                  CORVANE_MAX_SIDE);
    return "'" + path + "' has pictures of " + sizes + " is supported";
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
