#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/PictureCache.h"
#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {
namespace {

std::vector<std::string> gBoxes;
int RecordBox(win::HWND, const char* text, const char*, win::UINT)
{
    gBoxes.push_back(text);
    return kIdOk;
}

// Pictures whose top-left pixel is the number in their path ("p7" -> 7); "missing" fails.
class PictureCacheTest : public ::testing::Test {
protected:
    PictureCacheTest()
        : cache([this](Dib& picture, const char* path) {
              loads.push_back(path);
              if (std::string(path) == "missing" || !picture.Create(256, 80))
                  return 0;
              *picture.PixelAddress(0, 0) = static_cast<uint8_t>(std::stoi(path + 1));
              return 1;
          })
    {
        gBoxes.clear();
        SetBoxFunction(RecordBox);
    }
    ~PictureCacheTest() override { SetBoxFunction(nullptr); }

    // Draws slots 0 to 4 from the first visible index, as the lobby does.
    void DrawSlots(int first)
    {
        for (int slot = 0; slot < layout::kVisibleSlots; ++slot) {
            const int index = first + slot;
            int key = -1;
            const std::string path = "p" + std::to_string(index + 10);
            const Dib* p = cache.Get(index, first, key, path.c_str());
            ASSERT_NE(p, nullptr) << index;
            EXPECT_EQ(key, index + 10);
        }
    }

    std::vector<std::string> loads;
    PictureCache cache;
};

TEST_F(PictureCacheTest, LoadsOnceAndKeepsWhatStaysInView)
{
    DrawSlots(0);
    DrawSlots(0);
    EXPECT_EQ(loads.size(), 5u);
    // One step down: module 0 leaves the view, module 5 takes its place; the other
    // four are not loaded again.
    loads.clear();
    DrawSlots(1);
    EXPECT_EQ(loads, std::vector<std::string>{"p15"});
    EXPECT_EQ(cache.Find(0, 1), -1);
    EXPECT_EQ(cache.SlotIndex(0), 5);
    // Back up: module 5 is purged for module 0.
    loads.clear();
    DrawSlots(0);
    EXPECT_EQ(loads, std::vector<std::string>{"p10"});
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(PictureCacheTest, AJumpPurgesEverySlotOutOfView)
{
    DrawSlots(0);
    DrawSlots(7);
    for (int slot = 0; slot < layout::kVisibleSlots; ++slot)
        EXPECT_GE(cache.SlotIndex(slot), 7);
    EXPECT_EQ(loads.size(), 10u);
}

TEST_F(PictureCacheTest, OutOfViewOrUnloadableGivesNoPictureAndNoBox)
{
    int key = -1;
    EXPECT_EQ(cache.Get(5, 0, key, "p5"), nullptr); // not in view
    EXPECT_EQ(cache.Get(2, 0, key, "missing"), nullptr);
    EXPECT_EQ(cache.Find(2, 0), -1); // the slot is free again
    EXPECT_NE(cache.Get(2, 0, key, "p3"), nullptr);
    EXPECT_EQ(key, 3);
    EXPECT_TRUE(gBoxes.empty());
}

} // namespace
} // namespace lumbra::mainclient
