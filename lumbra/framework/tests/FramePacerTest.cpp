#include "lumbra/framework/FramePacer.h"

#include <gtest/gtest.h>

namespace lumbra {
namespace {

// A tick is due after 20 ms; lateness up to 40 ms is carried, beyond that the row decides.
TEST(FramePacer, LatenessRules)
{
    struct Case {
        LateTick rule;
        uint32_t at; // time of the idle pass after a start at 1000
        bool due;
        uint32_t base; // the base afterwards
    };
    const Case cases[] = {
        {LateTick::Carry40, 1019, false, 1000}, {LateTick::Carry40, 1020, true, 1020},
        {LateTick::Carry40, 1045, true, 1020},  {LateTick::Carry40, 1060, true, 1020},
        {LateTick::Carry40, 1095, true, 1055},  {LateTick::Drop, 1060, true, 1020},
        {LateTick::Drop, 1095, true, 1095},     {LateTick::Never, 1045, true, 1045},
    };
    for (const Case& c : cases) {
        FramePacer p(5000, c.rule);
        p.Start(1000);
        EXPECT_EQ(p.TickDue(c.at), c.due) << c.at;
        EXPECT_EQ(p.TickBase(), c.base) << static_cast<int>(c.rule) << " at " << c.at;
    }
}

TEST(FramePacer, CarriedLatenessKeepsTheFrameRate)
{
    FramePacer p(5000, LateTick::Carry40);
    p.Start(0);
    // Passes every 15 ms: ticks fall due at 30, 45 (base 40), 60, 90 ... never drifting.
    int ticks = 0;
    for (uint32_t t = 15; t <= 1500; t += 15)
        ticks += p.TickDue(t);
    EXPECT_EQ(ticks, 75);
}

TEST(FramePacer, AliveQueryAtTheInterval)
{
    FramePacer p(3000, LateTick::Drop);
    p.Start(0xFFFFF000u); // across the clock's wrap
    EXPECT_FALSE(p.AliveDue(0xFFFFF000u + 2999));
    EXPECT_TRUE(p.AliveDue(0xFFFFF000u + 3000));
    EXPECT_FALSE(p.AliveDue(0xFFFFF000u + 5999));
    EXPECT_TRUE(p.AliveDue(0xFFFFF000u + 7000));
}

} // namespace
} // namespace lumbra
