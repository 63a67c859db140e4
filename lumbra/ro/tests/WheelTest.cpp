// The wheel and ball animation: start and end frames, the bounce, the length of a run,
// the small picture; and the layout's spots under their own points.
#include <gtest/gtest.h>

#include "lumbra/ro/tests/ClientHarness.h"

namespace lumbra::ro::test {
namespace {

// What one run of the animation showed. The -1 values mean "not seen", and ticks stays 0 if the
// run never finishes.
struct WheelRun {
    int ticks = 0;
    int firstFrame = -1;
    int lastFrame = -1;
    int bounces = 0;
    int bounceStep = -1;
};

WheelRun Animate(int result)
{
    Sheet sheet;
    std::vector<std::string> sounds;
    int steps = 0;
    RouletteWheel wheel([&](const char* f) { sounds.emplace_back(f); });
    wheel.Attach(sheet.Draw());
    wheel.SetWheelStart(result);
    WheelRun run;
    run.firstFrame = wheel.Frame();
    // The limit keeps a run that never reports its end from hanging the test.
    for (int t = 1; t < 1000; ++t) {
        const int before = wheel.Step();
        const size_t heard = sounds.size();
        const int done = wheel.AnimateWheel(result);
        // Counted before the sound is looked at, so bounceStep includes the step on which the
        // sound was played.
        if (wheel.Step() != before && !done)
            ++steps;
        if (sounds.size() > heard)
            run.bounceStep = steps;
        if (done) {
            run.ticks = t;
            break;
        }
    }
    // Read from the drawn pixels and not from the wheel's counter, so the last picture must really
    // have reached the sheet.
    run.lastFrame = sheet.At(L::kWheelArea.x + 2, L::kWheelArea.y + 2) - kWheelIndex;
    run.bounces = static_cast<int>(sounds.size());
    return run;
}

TEST(RouletteWheel, StartAndEndFramesTheBounceAndTheTicks)
{
    const WheelRun zero = Animate(0);
    EXPECT_EQ(zero.firstFrame, 17);
    EXPECT_EQ(zero.lastFrame, 0);
    const WheelRun doubleZeroNeighbour = Animate(32); // pocket 37
    // The start frame is (pocket + 17) % 37. There are 38 pockets but 37 frames, so pocket 37
    // starts at 54 % 37 = 17 and ends at 0, the same frames as pocket 0.
    EXPECT_EQ(doubleZeroNeighbour.firstFrame, (37 + 17) % 37);
    EXPECT_EQ(doubleZeroNeighbour.lastFrame, 0);
    const WheelRun seventeen = Animate(17);
    EXPECT_EQ(seventeen.lastFrame, RouletteWheelPositions[17] % 37);
    EXPECT_EQ(zero.bounces, 1);
    EXPECT_EQ(zero.bounceStep, 28);
    // The first wait, 6 steps of 2 ticks, 48 of 3, and 4 of 4 with the rest.
    EXPECT_EQ(zero.ticks, 1 + 6 * 2 + 48 * 3 + 4 * 4);
}

TEST(RouletteWheel, TheBallRestsAtItsPocketsPointAndTheSmallPictureMovesEverySecondCall)
{
    Sheet sheet;
    RouletteWheel wheel;
    wheel.Attach(sheet.Draw());
    wheel.SetWheelStart(0);
    while (!wheel.AnimateWheel(0)) {
    }
    const L::Point rest = L::kRestPoints[0];
    // The top left corner of the ball's picture. The ball itself shows 15 pixels further in, while
    // the corner is transparent.
    const int bx = L::kRestOrigin.x + rest.x, by = L::kRestOrigin.y + rest.y;
    EXPECT_EQ(sheet.At(bx + 15, by + 15), kBallIndex);
    EXPECT_EQ(sheet.At(bx, by), kWheelIndex) << "the ball's key shows the wheel";

    const int frame = wheel.IdleFrame();
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        wheel.IdleWheelTick();
        seen.push_back(wheel.IdleFrame() - frame);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    // The sheet is one frame behind the counter: the sixth call leaves frame + 2 drawn and the
    // counter at frame + 3.
    EXPECT_EQ(sheet.At(50, 60), kIdleIndex + frame + 2);
    wheel.EraseIdleWheel();
    wheel.EraseWheel();
    EXPECT_EQ(sheet.At(50, 60), kTableIndex);
    EXPECT_EQ(sheet.At(bx + 15, by + 15), kTableIndex);
}

TEST(RouletteLayout, EverySpotLiesUnderItsOwnPoint)
{
    for (int id = kFirstSpot; id <= kLastSpot; ++id) {
        const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
        // The half pixel tests the middle of the pixel, not its corner, where two spots could
        // share an edge.
        EXPECT_EQ(L::SpotAt({p.x + 0.5, p.y + 0.5}), id) << "spot " << id;
    }
    // 0 means no spot; both points lie off the betting layout.
    EXPECT_EQ(L::SpotAt({600, 440}), 0);
    EXPECT_EQ(L::SpotAt({20, 20}), 0);
}

} // namespace
} // namespace lumbra::ro::test
