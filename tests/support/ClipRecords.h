// Clips added to the program's clip list as the main window adds them after reading each file,
// for tests that run a production without the main window. ClipInfo owns what is added.
#pragma once

#include <string>

#include "model/CustomClass.h"
#include "platform/vcl/Graphics.h"

namespace testing_vcl {

// A clip file as a camera makes one: Seconds of FFmpeg's moving test picture of Size at 25
// frames a second with a 440 Hz tone, H.264 and AAC; false when ffmpeg failed.
bool MakeClipFile(const std::string& Path, int Seconds, const std::string& Size = "320x240");

// A clip of Source kept whole (the trim ends at its length in Seconds); with a Width, its
// picture's size and shape too (Aspect 0: Width / Height).
TClipInfo* AddClip(const std::string& Source, int Seconds, int Width = 0, int Height = 0, double Aspect = 0);

// The same clip as the menu designer has it: also its source's height and aspect code, and its
// picture, 160 x 120 of one colour, for the menus' buttons.
TClipInfo* AddDesignedClip(const std::string& Source, int Seconds, int Width, int Height, int AspectCode, TColor Colour);

}  // namespace testing_vcl
