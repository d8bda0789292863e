// The room a written disc offers once erased, as the burn weighs a folder before any erase.
#include "disc/Cdvddevice.h"

#include <gtest/gtest.h>

namespace {

constexpr double kBlock = 2048.0;
constexpr double kDvdRw = 2298496.0 * kBlock;

TEST(CdvddeviceCapacity, AWrittenDiscsRoomOnceErased) {
    struct Case {
        const char* Name;
        std::uint32_t Media;
        double Used, Free, Whole;
    };
    const Case cases[] = {
        // Written over in place: the drive counts what it holds as free already.
        {"DVD+RW", STARBURN_MEDIA_DVDPLUSRW, 100 * kBlock, 2295104 * kBlock, 2295104 * kBlock},
        {"DVD-RAM", STARBURN_MEDIA_DVDRAM, 10 * kBlock, 2236704 * kBlock, 2236704 * kBlock},
        {"DVD-RW, restricted overwrite", STARBURN_MEDIA_DVDRW_OVERWRITE, 5 * kBlock, 2297888 * kBlock, 2297888 * kBlock},
        // Written in sequence and still open: what it holds and what is left.
        {"DVD-RW, appendable", STARBURN_MEDIA_DVDRW_SEQUENTIAL, 1000 * kBlock, 2000 * kBlock, 3000 * kBlock},
        // Closed: the drive names no room beyond what it holds; a DVD-RW's own size stands in.
        {"DVD-RW, closed", STARBURN_MEDIA_DVDRW_SEQUENTIAL, 51200 * kBlock, 0, kDvdRw},
        {"CD-RW, closed", STARBURN_MEDIA_CDRW, 300000 * kBlock, 0, 300000 * kBlock},
    };
    for (const Case& c : cases) EXPECT_EQ(CDevice::WholeCapacity(c.Media, c.Used, c.Free), c.Whole) << c.Name;
}

}  // namespace
