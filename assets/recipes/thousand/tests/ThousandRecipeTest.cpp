// The 1000 recipe, run once into a private tree: every resource the program loads is
// there in the size its places allow, lit and normal copies match, the cards tell
// themselves apart by their left strips, the digits are ink on pure white, and the
// sounds read as waves.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "assets/recipes/thousand/Pictures.h"
#include "assets/tests/RecipeTree.h"
#include "games/thousand/ResourceFiles.h"
#include "games/thousand/thousand_layout.h"

namespace {

namespace L = thousand::layout;
using assets::test::Pixels;
using thousand::recipe::PlannedPicture;

// Passing the fixture itself as the base's template argument gives this suite its own RecipeTree
// type. GoogleTest calls SetUpTestSuite once before the first test, so the tests below read the
// same generated tree and must not change it.
class ThousandRecipe : public assets::test::RecipeTree<ThousandRecipe> {
protected:
    static void SetUpTestSuite() { Run({"thousand"}, "games/thousand"); }
    static Pixels Bitmap(int id)
    {
        return assets::test::ReadBmp24(
            File(std::string(thousand::kResourceFolder) + "/" + thousand::BitmapFile(id)));
    }
};

// Touching edges count as inside, because the right and bottom ends are compared with <=. A box at
// x 10 with width 20 fits in an outer box with the same numbers, while x 11 ends at 31, past 30,
// and fails.
bool Inside(const L::Box& in, const L::Box& out)
{
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

TEST_F(ThousandRecipe, EveryResourceIsThereInItsPlannedSizeAndFitsWhereItIsCleared)
{
    // A set, so an id listed in several tables counts once. The size comparison at the end of the
    // test relies on that.
    std::set<int> wanted;
    // A zero in this table names no picture and is skipped.
    for (int id : L::kPictureResource)
        if (id)
            wanted.insert(id);
    wanted.insert(L::kCardFaceResource.begin(), L::kCardFaceResource.end());
    wanted.insert(L::kCardLitResource.begin(), L::kCardLitResource.end());
    wanted.insert(L::kCardBackResource);
    wanted.insert(L::kScoreDigitResource.begin(), L::kScoreDigitResource.end());
    wanted.insert(L::kDealDigitResource.begin(), L::kDealDigitResource.end());

    // The map holds pointers into what Plan() hands back, so those entries must outlive the loop.
    // A repeated id overwrites its earlier entry, which leaves the map smaller than the plan.
    std::map<int, const PlannedPicture*> byId;
    for (const PlannedPicture& p : thousand::recipe::Plan())
        byId[p.id] = &p;
    EXPECT_EQ(byId.size(), thousand::recipe::Plan().size()) << "an id planned twice";
    for (int id : wanted) {
        // This has to stop the test: byId[id] on an absent id would insert a null pointer, which
        // the next line dereferences.
        ASSERT_TRUE(byId.count(id)) << id;
        const PlannedPicture& p = *byId[id];
        Pixels px = Bitmap(id);
        ASSERT_GT(px.w, 0) << id;
        EXPECT_EQ(px.w, p.w) << id;
        EXPECT_EQ(px.h, p.h) << id;
        // The place has the picture's own size and lies within the area cleared for it, so
        // clearing that area leaves no edge of the picture behind.
        for (const thousand::recipe::Placement& place : p.places) {
            EXPECT_EQ(place.at.w, px.w) << id;
            EXPECT_EQ(place.at.h, px.h) << id;
            EXPECT_TRUE(Inside(place.at, place.clear)) << id << " at " << place.at.x << "," << place.at.y;
        }
        // A partner of zero means the picture has none. The partner's size is taken from its file,
        // not from the plan.
        if (p.partner) {
            Pixels other = Bitmap(p.partner);
            EXPECT_EQ(other.w, px.w) << id << " and " << p.partner;
            EXPECT_EQ(other.h, px.h) << id << " and " << p.partner;
        }
    }
    // Each wanted id was found in the plan above, so equal counts also prove that the plan holds
    // nothing beyond the wanted ids.
    EXPECT_EQ(byId.size(), wanted.size());
    // The screens are the table's size.
    for (int screen : {159, 131, 276, 378}) {
        EXPECT_EQ(Bitmap(screen).w, L::kScreenWidth);
        EXPECT_EQ(Bitmap(screen).h, L::kScreenHeight);
    }
}

TEST_F(ThousandRecipe, CardsDifferInTheirLeftStripsAndDigitsAreInkOnWhite)
{
    // Filled in table order: the face cards come first, then the lit ones. The index arithmetic
    // below depends on this order.
    std::vector<Pixels> strips;
    for (const auto* table : {&L::kCardFaceResource, &L::kCardLitResource})
        for (int id : *table) {
            Pixels card = Bitmap(id);
            // Checked before the strip is copied, since the copy reads columns by the layout's
            // widths.
            ASSERT_EQ(card.w, L::kCardWidth);
            Pixels strip;
            strip.w = L::kCardStripWidth;
            strip.h = card.h;
            for (int y = 0; y < card.h; ++y)
                for (int x = 0; x < L::kCardStripWidth; ++x)
                    strip.px.push_back(card.At(x, y));
            strips.push_back(strip);
        }
    // Starting b at a + 1 visits each pair once, 24 * 23 / 2 = 276 pairs for each set. Offset 24
    // reaches the lit cards; a face card is not compared with a lit one.
    for (size_t a = 0; a < 24; ++a)
        for (size_t b = a + 1; b < 24; ++b) {
            EXPECT_NE(strips[a].px, strips[b].px) << a << " " << b;
            EXPECT_NE(strips[24 + a].px, strips[24 + b].px) << "lit " << a << " " << b;
        }

    std::vector<int> digits(L::kScoreDigitResource.begin(), L::kScoreDigitResource.end());
    digits.insert(digits.end(), L::kDealDigitResource.begin(), L::kDealDigitResource.end());
    for (int id : digits) {
        Pixels d = Bitmap(id);
        ASSERT_EQ(d.w, L::kDigitWidth) << id;
        ASSERT_EQ(d.h, L::kDigitHeight) << id;
        std::set<uint32_t> colours(d.px.begin(), d.px.end());
        // Exactly two colours rules out softened edges, which would add shades in between. With
        // white required next, one ink colour remains.
        EXPECT_EQ(colours.size(), 2u) << id << ": ink and white only";
        EXPECT_TRUE(colours.count(0xFFFFFFu)) << id;
        // An inverted digit would still pass the two colour checks, but its corner would be ink.
        EXPECT_EQ(d.At(0, 0), 0xFFFFFFu) << id;
    }
}

TEST_F(ThousandRecipe, CursorsAndSoundsAreThere)
{
    for (int id : {L::kCursorNormalResource, L::kCursorCardResource}) {
        Pixels c = assets::test::ReadBmp24(File(std::string("res/") + thousand::CursorFile(id)));
        ASSERT_EQ(c.w, 32) << id;
        // The hot spot is the top left pixel: drawn, not the see-through magenta.
        EXPECT_NE(c.At(0, 0), 0xFF00FFu) << id;
        EXPECT_EQ(c.At(31, 31), 0xFF00FFu) << id;
    }
    // Cue ids are turned into file names under res/, while the title, win and loss names are used
    // as they stand.
    std::vector<std::string> sounds;
    for (int id : L::kCueResource)
        sounds.push_back(std::string("res/") + thousand::WaveFile(id));
    for (const char* f : {L::kTitleSoundFile, L::kWinSoundFile, L::kLossSoundFile})
        sounds.push_back(f);
    // EXPECT rather than ASSERT lets the loop go on, so one run names each sound that has no
    // frames.
    for (const std::string& s : sounds)
        EXPECT_GT(Wave(s).Frames(), 0u) << s;
}

} // namespace
