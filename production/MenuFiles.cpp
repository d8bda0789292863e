/*
 * Names and writes the files of one DVD menu in the temporary folder: the picture as BMP, the
 * highlight and select masks as PNG, and the XML for the mux. The Write functions draw through
 * TMenuPictures and save each picture, then write the XML only when all three picture files exist.
 * They return 1 when the XML was written and 0 otherwise; WriteChapterMenuFiles returns 2 for a
 * null menu.
 */
#include "production/MenuFiles.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "production/NewFile.h"
#include "production/MenuXml.h"

#include <memory>

namespace {

// Saves and frees the picture; false when it could not be written.
bool SaveBmp(TBitmap* Picture, const String& FileName) {
    // Ownership is taken first, so the picture is freed on every return, a failed save included.
    std::unique_ptr<TBitmap> owned(Picture);
    if (!owned) return false;
    TMemoryStream bytes;
    try {
        owned->SaveToStream(&bytes);
    } catch (const std::exception&) {
        return false;
    }
    const std::vector<Byte>& data = bytes.Data();
    // The whole stream goes out in one write.
    return WriteNewFile(FileName, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool AllThere(const TMenuFiles& Files) {
    // Existence is checked, not the save results, so a file left by an earlier run also counts.
    return FileExists(Files.s_Bmp) && FileExists(Files.s_OnPng) && FileExists(Files.s_DownPng);
}

}  // namespace

TMenuFiles TitleMenuFiles(const String& TempFolder) {
    // TempFolder is joined as it is, so it must end with its separator.
    return {TempFolder + "Title.bmp", TempFolder + "Title_on.png", TempFolder + "Title_down.png",
            TempFolder + "Title.xml", TempFolder + "Title.vob",     TempFolder + "Title_sub.vob"};
}

TMenuFiles ChapterMenuFiles(const String& TempFolder, int N) {
    const String n = std::to_string(N);
    // Example: N = 3 gives Chapter_3.bmp, Chapter_on_3.png, Chapter_down_3.png, Chapter_3.xml,
    // Chapter_3.vob and Chapter_sub_3.vob.
    return {TempFolder + "Chapter_" + n + ".bmp",     TempFolder + "Chapter_on_" + n + ".png",
            TempFolder + "Chapter_down_" + n + ".png", TempFolder + "Chapter_" + n + ".xml",
            TempFolder + "Chapter_" + n + ".vob",      TempFolder + "Chapter_sub_" + n + ".vob"};
}

int WriteTitleMenuFiles(TMenuPictures& Pictures, const TMenuFiles& Files, int BackWidth, int BackHeight) {
    // The save results are not used here; AllThere decides whether the XML is written.
    SaveBmp(Pictures.DrawTitleMenuImage(), Files.s_Bmp);
    WriteMaskPng(Pictures.DrawTitleMenuMask(TMenuMask::Highlight), Files.s_OnPng);
    WriteMaskPng(Pictures.DrawTitleMenuMask(TMenuMask::Select), Files.s_DownPng);
    if (!AllThere(Files)) return 0;
    return WriteMenuXml(Files.s_Xml, TitleMenuXmlValues(Pictures, Files.s_OnPng, Files.s_DownPng, BackWidth, BackHeight))
               ? 1
               : 0;
}

int WriteChapterMenuFiles(TMenuPictures& Pictures, TSubChapter* Menu, const TMenuFiles& Files, int BackWidth,
                          int BackHeight) {
    // 2 keeps a missing menu apart from 0 (failed) and 1 (written).
    if (Menu == nullptr) return 2;
    SaveBmp(Pictures.DrawChapterMenuImage(Menu), Files.s_Bmp);
    WriteMaskPng(Pictures.DrawChapterMenuMask(Menu, TMenuMask::Highlight), Files.s_OnPng);
    WriteMaskPng(Pictures.DrawChapterMenuMask(Menu, TMenuMask::Select), Files.s_DownPng);
    if (!AllThere(Files)) return 0;
    return WriteMenuXml(Files.s_Xml,
                        ChapterMenuXmlValues(Pictures, Menu, Files.s_OnPng, Files.s_DownPng, BackWidth, BackHeight))
               ? 1
               : 0;
}
