// Rules on a recording screen with a scripted draw source, for the horse race tests.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "games/horse/HorseRules.h"
#include "games/horse/fake/RecordingHorseScreen.h"

namespace horse::test {

// Draws come from `next` first, then from `cycle` round and round, then 0.
struct DrawScript {
    std::deque<int32_t> next;
    std::vector<int32_t> cycle;
    size_t position = 0;
    int64_t used = 0;
};

class ScriptedDraws : public DrawSource {
public:
    explicit ScriptedDraws(std::shared_ptr<DrawScript> script) : script_(std::move(script)) {}
    int32_t Draw() override
    {
        DrawScript& s = *script_;
        ++s.used;
        if (!s.next.empty()) {
            int32_t v = s.next.front();
            s.next.pop_front();
            return v;
        }
        if (!s.cycle.empty())
            return s.cycle[s.position++ % s.cycle.size()];
        return 0;
    }

private:
    std::shared_ptr<DrawScript> script_;
};

// The recording screen with hooks, so a test can look at the state in the middle of
// a race or answer at the right moment.
class ProbeScreen : public RecordingHorseScreen {
public:
    std::function<void()> onPlainRow;
    std::function<void(int32_t horse, int32_t frame, int32_t x)> onDrawHorse;
    std::function<void(int32_t horse)> onErase;
    std::function<void(std::string_view text)> onBox;

    void DrawPlayersRowPlain() override
    {
        RecordingHorseScreen::DrawPlayersRowPlain();
        if (onPlainRow)
            onPlainRow();
    }
    void DrawHorse(int32_t horse, int32_t frame, int32_t x) override
    {
        RecordingHorseScreen::DrawHorse(horse, frame, x);
        if (onDrawHorse)
            onDrawHorse(horse, frame, x);
    }
    void EraseHorse(int32_t horse, int32_t x) override
    {
        RecordingHorseScreen::EraseHorse(horse, x);
        if (onErase)
            onErase(horse);
    }
    int32_t MessageBox(std::string_view text, std::string_view caption, uint32_t style) override
    {
        if (onBox)
            onBox(text);
        return RecordingHorseScreen::MessageBox(text, caption, style);
    }
};

class HorseTest : public testing::Test {
protected:
    std::shared_ptr<DrawScript> script = std::make_shared<DrawScript>();
    ProbeScreen screen;
    HorseRules rules{screen, std::make_unique<ScriptedDraws>(script)};
    HorseState& s = rules.State();

    // Picks horse 1, 2, ..., 8, 1, 2, ... in turn.
    void RoundRobin() { script->cycle = {0, 1, 2, 3, 4, 5, 6, 7}; }
    // A race set up with these odds, intro over.
    void SetUpOdds(const std::vector<int32_t>& odds)
    {
        for (int32_t h = 1; h <= kHorses; ++h) {
            s.odds[h] = odds[h - 1];
            s.nameVariant[h] = 1;
        }
        s.raceSetUp = true;
        rules.SetIntroDuration(0);
    }
    void Bet(int32_t p, int32_t wager, int32_t horse, int32_t kind)
    {
        s.wager[p] = wager;
        s.horse[p] = horse;
        s.kind[p] = kind;
    }
};

} // namespace horse::test
