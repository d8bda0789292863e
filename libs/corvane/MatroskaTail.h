// Where a Matroska file's data ends, found by reading element headers only: the clusters are
// hopped over by their sizes, and the last one's blocks too, so that the demuxer then reads just
// the last blocks. Its own demuxer can't go on from a byte in a file's middle, and a file cut
// short has no index (cues) to seek by.
//
// Owned by the calling thread.
#pragma once

#include "libs/corvane/CountedFile.h"

namespace corvane {

// The file as its demuxer should see it to read its end: its head up to its first cluster, its
// last cluster's head up to its time code, then the last lastBytes or so of that cluster's
// blocks. No stretches when the clusters can't be walked (a stream written live, with sizes
// unknown, or no Matroska file at all).
Splice MatroskaTailSplice(CountedFile& file, long long fileBytes, long long lastBytes);

}  // namespace corvane
