/*
 * Makes clip fixtures: a generated clip file, and TClipInfo records appended to the global
 * ClipInfo list, the designed variant adding menu fields to what AddClip fills.
 */
#include "tests/support/ClipRecords.h"

#include "core/Pubfunction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace testing_vcl {

bool MakeClipFile(const std::string& Path, int Seconds, const std::string& Size) {
    const std::string seconds = std::to_string(Seconds);
    // A video test source and a sine tone as two inputs, encoded together; -shortest ends the file
    // with the shorter stream.
    return Ffmpeg("-f lavfi -i testsrc2=size=" + Size + ":rate=25:duration=" + seconds + " -f lavfi -i sine=frequency=440:duration=" +
                      seconds + " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
                  Path);
}

TClipInfo* AddClip(const std::string& Source, int Seconds, int Width, int Height, double Aspect) {
    auto* clip = new TClipInfo();
    clip->s_FileName = Source;
    clip->i_Duration = Seconds;
    // Trim end equal to the length keeps the whole clip.
    clip->i_TrimEnd = Seconds;
    if (Width > 0 && Height > 0) {
        clip->i_DisplayWidth = Width;
        clip->i_DisplayHeight = Height;
        // With Aspect 0 the shape comes from the size: 320 x 240 gives 4 / 3, about 1.333.
        clip->d_AspectRatio = Aspect > 0 ? Aspect : static_cast<double>(Width) / Height;
    }
    // The list holds the pointer; callers do not delete it.
    ClipInfo.push_back(clip);
    return clip;
}

TClipInfo* AddDesignedClip(const std::string& Source, int Seconds, int Width, int Height, int AspectCode, TColor Colour) {
    TClipInfo* clip = AddClip(Source, Seconds, Width, Height);
    clip->i_SourceHeight = Height;
    clip->i_AspectCode = AspectCode;
    clip->Picture = SolidBitmap(160, 120, Colour);
    return clip;
}

}  // namespace testing_vcl
