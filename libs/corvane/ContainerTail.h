// The end of a file whose demuxer can't go on from a byte in its middle (Matroska, FLV), and
// that has no index to seek by when it was cut short: the file shown to the demuxer as its head
// and then its last part, found by reading a few headers.
//
// A Matroska file's clusters are hopped over by their sizes, and the last one's blocks too; an
// FLV file's last tags are found by their sizes, each followed by the size of the tag before.
//
// Owned by the calling thread.
#pragma once

#include "libs/corvane/CountedFile.h"

extern "C" {
struct AVFormatContext;
}

namespace corvane {

// The file as its demuxer should see it to read its end: its head up to its first cluster, its
// last cluster's head up to its time code, then the last lastBytes or so of that cluster's
// blocks. No stretches when the clusters can't be walked (a stream written live, with sizes
// unknown, or no Matroska file at all).
Splice MatroskaTailSplice(CountedFile& file, long long fileBytes, long long lastBytes);

// An FLV file as its demuxer should see it to read its end: its header, then its tags from the
// first whole one within its last lastBytes. No stretches when none is found there.
Splice FlvTailSplice(CountedFile& file, long long fileBytes, long long lastBytes);

// Gives a Matroska file that lacks its index (cut short before its cues) one of its clusters'
// starts and times, for the stream, found by hopping over the clusters' headers: a seek then goes
// to the cluster before the time instead of reading every cluster up to it.
void IndexMatroskaClusters(CountedFile& file, long long fileBytes, AVFormatContext* format, int stream);

}  // namespace corvane
