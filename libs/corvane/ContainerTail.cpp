#include "libs/corvane/ContainerTail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace corvane {

namespace {

constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint32_t kTimecode = 0xE7;
constexpr std::uint32_t kSimpleBlock = 0xA3;
constexpr std::uint32_t kBlockGroup = 0xA0;
// The first cluster comes after the header, within this much of the file's start.
constexpr long long kHeaderBytes = 1LL << 20;
// More hops than an hour's clusters in a day: a file that needs more is no file to walk.
constexpr int kMostHops = 1 << 20;

struct Element {
    std::uint32_t id = 0;
    long long size = -1;    // -1: unknown (written live)
    long long data = 0;     // where its data starts
    long long End() const { return data + size; }
};

// The element whose header starts at the byte; false when no header reads there.
bool ElementAt(CountedFile& file, long long at, Element& element) {
    std::uint8_t bytes[12] = {};
    const long long got = file.ReadAt(at, bytes, sizeof bytes);
    if (got < 2) return false;
    int idWidth = 1;
    while (idWidth <= 4 && !(bytes[0] & (0x80 >> (idWidth - 1)))) ++idWidth;
    if (idWidth > 4) return false;
    element.id = 0;
    for (int i = 0; i < idWidth; ++i) element.id = (element.id << 8) | bytes[i];
    const std::uint8_t first = bytes[idWidth];
    int sizeWidth = 1;
    while (sizeWidth <= 8 && !(first & (0x80 >> (sizeWidth - 1)))) ++sizeWidth;
    if (sizeWidth > 8 || idWidth + sizeWidth > got) return false;
    long long size = first & (0xFF >> sizeWidth);
    bool allOnes = size == (0xFF >> sizeWidth);
    for (int i = 1; i < sizeWidth; ++i) {
        size = (size << 8) | bytes[idWidth + i];
        allOnes = allOnes && bytes[idWidth + i] == 0xFF;
    }
    element.size = allOnes ? -1 : size;
    element.data = at + idWidth + sizeWidth;
    return true;
}

// The first cluster's start: its ID followed by a size and its time code (or a checksum).
long long FirstCluster(CountedFile& file, long long fileBytes) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(kHeaderBytes, fileBytes)));
    const long long got = file.ReadAt(0, bytes.data(), static_cast<long long>(bytes.size()));
    for (long long i = 0; i + 4 < got; ++i) {
        if (bytes[i] == 0x1F && bytes[i + 1] == 0x43 && bytes[i + 2] == 0xB6 && bytes[i + 3] == 0x75) return i;
    }
    return -1;
}

// An FLV file's header and the size of the tag before its first (none).
constexpr long long kFlvHeadBytes = 13;
constexpr long long kFlvTagHeadBytes = 11;

long long Big(const std::uint8_t* bytes, int count) {
    long long value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Whether an FLV tag starts at the byte: a picture, sound or data tag of stream 0, followed by
// its own size and then another such tag (or the end of the bytes).
bool FlvTagAt(const std::vector<std::uint8_t>& bytes, long long size, long long at) {
    for (int tags = 0; tags < 2; ++tags) {
        if (at == size) return tags > 0;
        if (at + kFlvTagHeadBytes > size) return false;
        const std::uint8_t type = bytes[at] & 0x1F;
        if ((type != 8 && type != 9 && type != 18) || Big(&bytes[at + 8], 3) != 0) return false;
        const long long data = Big(&bytes[at + 1], 3);
        const long long after = at + kFlvTagHeadBytes + data;
        if (after + 4 > size) return tags > 0 || after <= size;
        if (Big(&bytes[after], 4) != data + kFlvTagHeadBytes) return false;
        at = after + 4;
    }
    return true;
}

}  // namespace

Splice FlvTailSplice(CountedFile& file, long long fileBytes, long long lastBytes) {
    const long long start = std::max(kFlvHeadBytes, fileBytes - lastBytes);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(0LL, fileBytes - start)));
    const long long got = bytes.empty() ? 0 : file.ReadAt(start, bytes.data(), static_cast<long long>(bytes.size()));
    for (long long at = 0; at < got; ++at) {
        if (!FlvTagAt(bytes, got, at)) continue;
        Splice splice;
        splice.stretches = {{0, kFlvHeadBytes}, {start + at, -1}};
        return splice;
    }
    return {};
}

Splice MatroskaTailSplice(CountedFile& file, long long fileBytes, long long lastBytes) {
    const long long first = FirstCluster(file, fileBytes);
    if (first < 0) return {};
    long long at = first;
    Element cluster;
    if (!ElementAt(file, at, cluster) || cluster.id != kCluster || cluster.size < 0) return {};
    // Hop to the last cluster that starts in the file.
    for (int hops = 0; hops < kMostHops && cluster.End() < fileBytes; ++hops) {
        Element next;
        if (!ElementAt(file, cluster.End(), next) || next.id != kCluster) break;   // cues, tags: the clusters ended
        if (next.size < 0) return {};
        at = cluster.End();
        cluster = next;
    }
    // Its time code, then its blocks: the demuxer reads on from the first block of its last part.
    const long long end = std::min(cluster.End(), fileBytes);
    long long keep = -1;
    long long from = -1;
    for (long long child = cluster.data; child < end;) {
        Element element;
        if (!ElementAt(file, child, element) || element.size < 0) break;
        if (element.id == kTimecode) keep = element.End();
        const bool block = element.id == kSimpleBlock || element.id == kBlockGroup;
        if (block && keep >= 0 && (from < 0 || child <= end - lastBytes)) from = child;
        child = element.End();
    }
    if (keep < 0 || from < 0) return {};
    Splice splice;
    splice.stretches = {{0, first}, {at, keep - at}, {from, -1}};
    return splice;
}

}  // namespace corvane

namespace corvane {

void IndexMatroskaClusters(CountedFile& file, long long fileBytes, AVFormatContext* format, int stream) {
    long long at = FirstCluster(file, fileBytes);
    for (int hops = 0; at >= 0 && at < fileBytes && hops < kMostHops; ++hops) {
        Element cluster;
        if (!ElementAt(file, at, cluster) || cluster.id != kCluster || cluster.size < 0) return;
        // Its time code comes first (after a checksum, if any).
        for (long long child = cluster.data; child < std::min(cluster.End(), cluster.data + 64);) {
            Element element;
            if (!ElementAt(file, child, element) || element.size < 0 || element.size > 8) break;
            if (element.id == kTimecode) {
                std::uint8_t bytes[8] = {};
                if (file.ReadAt(element.data, bytes, element.size) != element.size) return;
                av_add_index_entry(format->streams[stream], at, Big(bytes, static_cast<int>(element.size)), 0, 0,
                                   AVINDEX_KEYFRAME);
                break;
            }
            child = element.End();
        }
        at = cluster.End();
    }
}

}  // namespace corvane
