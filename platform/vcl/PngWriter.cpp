/*
 * Turns a TBitmap into top-down RGB bytes, has libpng write them into a fresh work file beside the
 * target, then renames that file onto the target. libpng reports errors by calling PngError, which
 * stores the text in the shared PngJob and jumps back into WriteRows. SaveBitmapToPng raises on
 * failure, and TrySaveBitmapToPng turns those exceptions into false plus a message.
 */
#include "platform/vcl/PngWriter.h"

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Plain data handed to libpng as its error pointer. An empty message means no libpng or setup
// text, so SaveBitmapToPng falls back to the errno text.
struct PngJob {
    std::FILE* file = nullptr;
    const Byte* rgb = nullptr;  // top-down, 3 bytes per pixel
    int width = 0;
    int height = 0;
    char message[256] = {};
};

// Must not return to libpng: it records the text for the caller and jumps to the setjmp in
// WriteRows.
void PngError(png_structp png, png_const_charp msg) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", msg ? msg : "libpng error");
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the write.
void PngWarning(png_structp, png_const_charp) {}

// Keeps only plain C data in its frame: libpng's errors jump back into it.
bool WriteRows(PngJob* job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, PngError, PngWarning);
    if (png == nullptr) {
        std::snprintf(job->message, sizeof job->message, "cannot create the PNG writer");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(job->message, sizeof job->message, "cannot create the PNG header");
        return false;
    }
    // setjmp returns nonzero only when PngError jumps here; both structs are freed and
    // job->message already holds the reason.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, job->file);
    png_set_compression_level(png, 7);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < job->height; ++y) {
        // Rows are packed with no padding: at width 10, row 2 starts 2*10*3 = 60 bytes in.
        png_const_bytep row = job->rgb + static_cast<size_t>(y) * static_cast<size_t>(job->width) * 3;
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<Byte> TopDownRgb(const TBitmap& b) {
    int w = b.GetWidth();
    int h = b.GetHeight();
    // Row y starts y*w*3 bytes in, so a 4x3 bitmap takes 36 bytes.
    std::vector<Byte> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        Byte* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            COLORREF c = b.GetPixelColor(x, y);
            dst[3 * x] = GetRValue(c);
            dst[3 * x + 1] = GetGValue(c);
            dst[3 * x + 2] = GetBValue(c);
        }
    }
    return rgb;
}

// A new file beside Target under a name no one can guess, never opened through a link or over
// a file that is there: in a shared folder nobody can have the write land elsewhere.
std::FILE* CreateWorkFileBeside(const String& Target, String& Name, TPngAccess Access) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    // A name clash (EEXIST) retries with a new name, up to 16 times; any other error stops at once
    // and leaves errno for the caller's message.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Name = Target + ".";
        for (int i = 0; i < 12; ++i) Name += kLetters[entropy() % (sizeof kLetters - 1)];
        Name += ".part";
        const mode_t mode = Access == TPngAccess::OwnerOnly ? 0600 : 0666;
        const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // open's mode is cut by the umask, so fchmod sets exactly 0600. If that or fdopen
            // fails, the new file is closed and unlinked, and the caller gets nullptr.
            std::FILE* file = Access == TPngAccess::OwnerOnly && ::fchmod(fd, 0600) != 0 ? nullptr : ::fdopen(fd, "wb");
            if (file == nullptr) {
                ::close(fd);
                ::unlink(Name.c_str());
            }
            return file;
        }
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

void SaveBitmapToPng(const TBitmap& Bitmap, const String& FileName, TPngAccess Access) {
    if (Bitmap.GetEmpty()) throw EInvalidGraphic("Cannot save an empty bitmap as PNG");
    std::vector<Byte> rgb = TopDownRgb(Bitmap);
    // Written beside the target and renamed at the end, so a failure leaves no partial file.
    String temp;
    PngJob job;
    job.file = CreateWorkFileBeside(FileName, temp, Access);
    if (job.file == nullptr) throw EFCreateError("Cannot create file \"" + FileName + "\". " + SysErrorMessage(errno));
    job.rgb = rgb.data();
    job.width = Bitmap.GetWidth();
    job.height = Bitmap.GetHeight();
    bool ok = WriteRows(&job);
    // fclose runs even after a libpng failure, flushing buffered bytes; a failed close counts as a
    // failed write.
    bool closed = std::fclose(job.file) == 0;
    // The rename happens only when writing and closing both succeeded, so the target is either
    // untouched or complete.
    if (!ok || !closed || std::rename(temp.c_str(), FileName.c_str()) != 0) {
        std::remove(temp.c_str());
        throw EWriteError("Cannot write PNG file \"" + FileName + "\": " +
                          (job.message[0] ? String(job.message) : SysErrorMessage(errno)));
    }
}

bool TrySaveBitmapToPng(const TBitmap& Bitmap, const String& FileName, String* Error, TPngAccess Access) {
    try {
        SaveBitmapToPng(Bitmap, FileName, Access);
        return true;
    } catch (const Exception& e) {
        if (Error) *Error = e.Message();
        return false;
    }
}
