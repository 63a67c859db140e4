// The card flips' schedules: each tick a running flip adds 40 to the progress of every
// card taking part; values below 40 only count (a negative start delays a card), 40 first
// erases the slot, and at 1032 the card lies flat. Past 256 the progress jumps by 512,
// where the card stands edge-on, so one card turns in 13 ticks.
#pragma once

#include <array>
#include <cstdint>

namespace vp {

inline constexpr int32_t kFlipStep = 40;
inline constexpr int32_t kFlipDone = 1032;
inline constexpr int32_t kFlipStagger = -200;

// deal: back then face, ending flat with the HELD mark; draw: face then back, ending with
// the back flat; reset: face, nothing at the jump, then back, ending with the back flat.
enum class FlipKind { Deal, Draw, Reset };

enum class FlipLook { Nothing, BackRotated, FaceRotated, FaceFlat, BackFlat };

struct FlipFrame {
    bool erase = false; // the slot's area back to the machine face first
    FlipLook look = FlipLook::Nothing;
    int32_t angle = 0;
};

// One tick of one card: its progress moved on (when it takes part and is not done) and
// what to draw for it.
FlipFrame StepFlip(FlipKind kind, int32_t& progress);

// What a flip draws with.
class FlipDrawer {
public:
    virtual ~FlipDrawer() = default;
    virtual void EraseSlot(int slot) = 0;
    virtual void DrawCardRotated(int slot, int32_t angle, bool back) = 0;
    // The slot's card flat (the back for no card), with the HELD mark when held.
    virtual void DrawCard(int slot) = 0;
    virtual void DrawBackFlat(int slot) = 0;
};

// One tick of all five cards; true once every card is at 1032 or more.
bool StepFlips(FlipKind kind, std::array<int32_t, 5>& progress, FlipDrawer& drawer);

// The staggered starts: 0, -200, -400, ... for the cards taking part in slot order;
// the others at 1032.
void StaggerFlips(std::array<int32_t, 5>& progress, const std::array<bool, 5>& takesPart);

} // namespace vp
