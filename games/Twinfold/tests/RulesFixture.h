// A game under way with a board the test lays out, in a private program folder.
#pragma once

#include <array>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "games/Twinfold/TwinfoldRules.h"
#include "games/Twinfold/tests/RecordingForm.h"

namespace twinfold::test {

inline constexpr int kEmpty = -1;
using Layout = std::array<int, kSlots>; // a rank per slot, or kEmpty

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("twinfold-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Twenty cards, no two equal ranks touching.
inline Layout FullBoardWithoutPair()
{
    Layout l{};
    for (int k = 0; k < kSlots; ++k)
        l[static_cast<size_t>(k)] = k % kRanks;
    return l;
}

class RulesTest : public ::testing::Test {
protected:
    RulesTest() : rules(form, folder.str(), [this] { return seconds; }) {}

    // Deals a game, then replaces the board: each listed rank takes the lowest suit not
    // used yet; emptied slots take fresh removed tags as a real game would.
    void Start(const Layout& ranks, int16_t deckCounter = kFullDeckCounter)
    {
        rules.FormLoad();
        rules.NewGame();
        TwinfoldState& s = rules.State();
        s.imgCarte.fill(kNotDealt);
        s.removedTag = kFirstRemovedTag;
        std::array<int, kRanks> nextSuit{};
        for (int k = 0; k < kSlots; ++k) {
            auto& slot = s.Image1[static_cast<size_t>(k)];
            int rank = ranks[static_cast<size_t>(k)];
            if (rank == kEmpty) {
                slot.visible = false;
                slot.tag = ++s.removedTag;
                continue;
            }
            int face = nextSuit[static_cast<size_t>(rank)]++ * kRanks + rank;
            slot = {true, face, rank};
            s.imgCarte[static_cast<size_t>(face)] = rank;
        }
        s.deckCounter = deckCounter;
        form.calls.clear();
    }

    // Slot k's rank, or kEmpty.
    int RankAt(int k) const
    {
        const auto& slot = rules.State().Image1[static_cast<size_t>(k)];
        return slot.visible ? slot.tag : kEmpty;
    }

    TempFolder folder;
    RecordingForm form;
    int32_t seconds = 12 * 3600;
    TwinfoldRules rules;
};

} // namespace twinfold::test
