// Writing PNG files through libpng and zlib (the program reads none).
#pragma once

#include "platform/vcl/Graphics.h"

// Writes Bitmap (any pixel format; its colours) as an 8-bit-per-channel RGB PNG at zlib
// compression level 7. Raises EInvalidGraphic for an empty bitmap, EFCreateError when the file
// can't be created and EWriteError when writing fails; no partial file is left behind.
// Who may read the file: as the umask says, or its owner alone (mode 0600, whatever the umask).
enum class TPngAccess { AsUmask, OwnerOnly };
void SaveBitmapToPng(const TBitmap& Bitmap, const String& FileName, TPngAccess Access = TPngAccess::AsUmask);
// The same, answering false instead of raising (Error, when given, receives the message).
bool TrySaveBitmapToPng(const TBitmap& Bitmap, const String& FileName, String* Error = nullptr,
                        TPngAccess Access = TPngAccess::AsUmask);
