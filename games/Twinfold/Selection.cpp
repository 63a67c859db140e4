// A click on a slot: choosing the first card, cancelling it, or making a pair.
#include "games/Twinfold/TwinfoldRules.h"

namespace twinfold {
namespace {

SelectionFrame FrameAt(int k)
{
    // The frame starts kFrameOffset up and to the left of the slot's corner, so it surrounds the
    // card.
    win::POINT p = layout::Coordinate(k);
    return {true, k, p.x - layout::kFrameOffset, p.y - layout::kFrameOffset};
}

} // namespace

void TwinfoldRules::ClickSlot(int k)
{
    // The range test stands before the visibility test, which uses k as an index.
    if (busy_ || !GameRunning() || k < 0 || k >= kSlots || !state_.Image1[static_cast<size_t>(k)].visible)
        return;
    Running r(busy_);
    int s = state_.selected;
    if (s == kNoSlot) {
        form_.SuonoClicco();
        state_.selected = static_cast<int16_t>(k);
        state_.frame1 = FrameAt(k);
        return;
    }
    if (s == k) {
        state_.frame1.visible = false;
        state_.selected = kNoSlot;
        form_.Beep();
        return;
    }
    state_.frame2 = FrameAt(k);
    auto& first = state_.Image1[static_cast<size_t>(s)];
    auto& second = state_.Image1[static_cast<size_t>(k)];
    // A wrong second card drops the whole selection, so the next click chooses a first card again.
    if (!Touching(s, k) || first.tag != second.tag) {
        form_.Beep();
        HideSelection();
        return;
    }
    form_.SuonoSlurp();
    first.visible = false;
    // Each removed slot takes the next tag, so two empty slots never match in
    // ControlloPossibilita.
    first.tag = ++state_.removedTag;
    second.visible = false;
    second.tag = ++state_.removedTag;
    HideSelection();
    state_.score += kPairPoints;
    state_.scoreShown = state_.score;
    form_.Refresh();
    // A pair made puts off the stuck ending in Tick until cards are added again.
    state_.cardsAdded = false;
}

} // namespace twinfold
