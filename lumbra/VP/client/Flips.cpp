/*
 * Moves card flips along one tick at a time and turns each progress value into drawing calls.
 * StaggerFlips sets the starting values, then the caller repeats StepFlips on the same array until
 * it returns true. StepFlips passes each slot through StepFlip, which picks the look and angle,
 * and hands the result to the FlipDrawer.
 */
#include "lumbra/VP/client/Flips.h"

namespace vp {

namespace {
constexpr int32_t kEdgeOn = 256;
constexpr int32_t kJump = 512;
constexpr int32_t kBackAgain = 768;
} // namespace

FlipFrame StepFlip(FlipKind kind, int32_t& progress)
{
    FlipFrame f;
    if (progress >= kFlipDone)
        return f;
    const int32_t before = progress;
    progress += kFlipStep;
    if (progress < kFlipStep)
        return f;
    // Equality works because the staggered starts are multiples of 40, so each card lands on 40
    // once.
    f.erase = progress == kFlipStep;
    if (progress >= kFlipDone) {
        progress = kFlipDone;
        f.look = kind == FlipKind::Deal ? FlipLook::FaceFlat : FlipLook::BackFlat;
        return f;
    }
    if (progress <= kEdgeOn) {
        // From 0, ticks 1 to 6 give angles 40 to 240.
        f.look = kind == FlipKind::Deal ? FlipLook::BackRotated : FlipLook::FaceRotated;
    } else if (before <= kEdgeOn) {
        // Tick 7 goes from 240 to 280, then to 792; six more steps reach 1032.
        progress += kJump;
        f.look = kind == FlipKind::Reset ? FlipLook::Nothing : FlipLook::FaceRotated;
    } else if (progress >= kBackAgain) {
        f.look = kind == FlipKind::Deal ? FlipLook::FaceRotated : FlipLook::BackRotated;
    }
    f.angle = progress;
    return f;
}

bool StepFlips(FlipKind kind, std::array<int32_t, 5>& progress, FlipDrawer& drawer)
{
    bool done = true;
    for (int slot = 0; slot < 5; ++slot) {
        int32_t& p = progress[static_cast<std::size_t>(slot)];
        const FlipFrame f = StepFlip(kind, p);
        if (f.erase)
            drawer.EraseSlot(slot);
        switch (f.look) {
        case FlipLook::BackRotated:
            drawer.DrawCardRotated(slot, f.angle, true);
            break;
        case FlipLook::FaceRotated:
            drawer.DrawCardRotated(slot, f.angle, false);
            break;
        case FlipLook::FaceFlat:
            drawer.DrawCard(slot);
            break;
        case FlipLook::BackFlat:
            drawer.DrawBackFlat(slot);
            break;
        case FlipLook::Nothing:
            break;
        }
        done = done && p >= kFlipDone;
    }
    return done;
}

void StaggerFlips(std::array<int32_t, 5>& progress, const std::array<bool, 5>& takesPart)
{
    int32_t start = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (takesPart[i]) {
            progress[i] = start;
            // The second card starts at -200 and is first drawn on tick 6.
            start += kFlipStagger;
        } else {
            progress[i] = kFlipDone;
        }
    }
}

} // namespace vp
