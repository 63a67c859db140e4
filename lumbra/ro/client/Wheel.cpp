/*
 * Steps the two pictures of a spin by counting calls, drawing into the back buffer and never
 * waiting. SetWheelStart has to come before the first AnimateWheel call of a spin, because the
 * ball's fixed run of steps ends on the right pocket only from that frame. AnimateWheel and
 * IdleWheelTick share idleFrame, so the small wheel turns on without a jump when one takes over
 * from the other.
 */
#include "lumbra/ro/client/Wheel.h"

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/ro/layout.h"

namespace lumbra::ro {

namespace L = layout;

void RouletteWheel::Blit(int x, int y, int sx, int sy, int w, int h, bool keyed)
{
    if (draw.buffer && draw.sheet)
        draw.buffer->DrawBackground(x, y, draw.sheet, sx, sy, w, h, keyed ? draw.spriteKey : -1);
}

void RouletteWheel::SetWheelStart(int result)
{
    if (result < 0 || result >= kResultCount)
        return;
    // The frame moves on 57 times before the ball rests, and 17 + 57 = 74 is two full turns of 37,
    // so the last frame drawn is the pocket's own; pocket 37 ends on frame 0.
    wheelFrame = (RouletteWheelPositions[static_cast<std::size_t>(result)] + 17) % L::kWheelFrames;
}

int RouletteWheel::AnimateWheel(int result)
{
    if (result < 0 || result >= kResultCount)
        return 1;
    const int pocket = RouletteWheelPositions[static_cast<std::size_t>(result)];
    const L::Point rest = L::kRestPoints[pocket];
    // Since delay restarts at 1, steps 52 and up take two ticks, 4 to 51 three and the last ones
    // four.
    if (delay < L::StepDelay(ballStep) + 2) {
        ++delay;
        return 0;
    }
    const L::Rect frame = L::WheelFrame(wheelFrame);
    Blit(L::kWheelAt.x, L::kWheelAt.y, frame.x, frame.y, frame.w, frame.h, false);
    if (ballStep > 0) {
        const L::Point path = L::kBallPath[static_cast<std::size_t>(ballStep)];
        if (draw.buffer) {
            BackBuffer::ClipScope clip(*draw.buffer, L::kWheelArea.x, L::kWheelArea.y, L::kWheelArea.w,
                                       L::kWheelArea.h);
            Blit(L::kRestOrigin.x + rest.x + path.x, L::kRestOrigin.y + rest.y + path.y, L::kBall.x,
                 L::kBall.y, L::kBall.w, L::kBall.h, true);
        }
        // The old ball is erased before the small wheel is drawn, as the erased square can overlap
        // that picture.
        const L::Point gone = L::kSmallTrack[static_cast<std::size_t>(ballStep + 1)];
        if (draw.buffer)
            draw.buffer->EraseRect(gone.x - 4, gone.y - 4, L::kSmallBall.w, L::kSmallBall.h);
        const L::Rect small = L::IdleFrame(idleFrame);
        Blit(L::kIdleArea.x, L::kIdleArea.y, small.x, small.y, small.w, small.h, false);
        const L::Point now = L::kSmallTrack[static_cast<std::size_t>(ballStep)];
        Blit(now.x - 4, now.y - 4, L::kSmallBall.x, L::kSmallBall.y, L::kSmallBall.w, L::kSmallBall.h, true);
        idleFrame = (idleFrame + 1) % L::kIdleFrames;
        if (ballStep == L::kBounceStep && playEffect)
            playEffect("../wav/bounce2.wav");
        wheelFrame = (wheelFrame + 1) % L::kWheelFrames;
        --ballStep;
        delay = 1;
        return 0;
    }
    Blit(L::kRestOrigin.x + rest.x, L::kRestOrigin.y + rest.y, L::kBall.x, L::kBall.y, L::kBall.w, L::kBall.h,
         true);
    // Frame 0 suits only pockets 0 and 37, so the next spin needs SetWheelStart again.
    wheelFrame = 0;
    ballStep = L::kBallSteps;
    delay = 0;
    return 1;
}

void RouletteWheel::IdleWheelTick()
{
    if (++idleCount <= 1)
        return;
    const L::Rect small = L::IdleFrame(idleFrame);
    Blit(L::kIdleArea.x, L::kIdleArea.y, small.x, small.y, small.w, small.h, false);
    idleFrame = (idleFrame + 1) % L::kIdleFrames;
    idleCount = 0;
}

void RouletteWheel::EraseIdleWheel()
{
    if (draw.buffer)
        draw.buffer->EraseRect(L::kIdleArea.x, L::kIdleArea.y, L::kIdleArea.w, L::kIdleArea.h);
}

void RouletteWheel::EraseWheel()
{
    if (draw.buffer)
        draw.buffer->EraseRect(L::kWheelArea.x, L::kWheelArea.y, L::kWheelArea.w, L::kWheelArea.h);
}

} // namespace lumbra::ro
