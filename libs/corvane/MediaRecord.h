// The ten-word media information record the program reads, made from a file's facts.
#pragma once

#include <cstdint>
#include <string>

#include "libs/corvane/MediaDecoder.h"

namespace corvane {

// The program's aspect table: 0 the frame's own ratio, 1 square (never given), 2 4:3,
// 3 16:9, 4 2.21.
int AspectCodeFor(const MediaFacts& facts);
// A video bit rate the file does not state: its size over its length, less the sound's.
void TakeSizeRate(MediaFacts& facts, long long fileBytes);
// The file's size in bytes; 0 when it can't be told.
long long FileBytesOf(const std::string& path);
// False when the facts can't make a record the program can use (no usable size).
bool FillRecord(const MediaFacts& facts, std::int32_t words[10]);

}  // namespace corvane
