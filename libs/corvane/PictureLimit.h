// The largest picture the library takes, and the one reason it gives for a larger one: the
// information call, the grabber and the encodes refuse the same files in the same words, before
// any such picture is decoded.
#pragma once

#include <string>

extern "C" {
struct AVFormatContext;
}

namespace corvane {

// An opener's result for a file refused for its pictures' size (an error tag of our own, apart
// from FFmpeg's codes).
inline constexpr int kPictureTooLarge = -static_cast<int>('P' | ('B' << 8) | ('I' << 16) | ('G' << 24));

// Why path's pictures of width x height are refused; "" when they are taken or their size is
// not known (0).
std::string OversizeRefusal(const std::string& path, long long width, long long height);
// The same for the picture streams of an opened file (attached cover pictures aside), with the
// sizes they state: read before the streams are probed too, since a probe forgets a size that
// FFmpeg itself refuses.
std::string OversizeRefusal(const std::string& path, const AVFormatContext* format);
// For a file FFmpeg could not open: the size a YUV4MPEG header states when FFmpeg refuses to
// open it for that size (with an unrelated code), refused as above; "" otherwise.
std::string UnopenedOversizeRefusal(const std::string& path);

}  // namespace corvane
