// A TwinfoldForm that records every call as a line ("Beep", "BonusStep 1900") and answers
// the input box from a script.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/Twinfold/TwinfoldForm.h"

namespace twinfold::test {

class RecordingForm : public TwinfoldForm {
public:
    std::vector<std::string> calls;
    std::deque<std::string> answers;
    std::vector<HighScoreTable> shownTables;
    // Runs inside the modal calls (banners, bonus, input box), where a real form's
    // nested message loop would deliver clicks and ticks.
    std::function<void()> nested;
    // What Ending answers: the program's end asked for.
    bool ending = false;

    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The calls other than Refresh, which the flights and bonus steps repeat.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c != "Refresh")
                out.push_back(c);
        return out;
    }

    void Refresh() override { calls.push_back("Refresh"); }
    void ShowStageBanner(int stage) override
    {
        calls.push_back("ShowStageBanner " + std::to_string(stage));
        Nested();
    }
    void BonusBanner() override { calls.push_back("BonusBanner"); }
    void BonusStep(int64_t bonus) override { calls.push_back("BonusStep " + std::to_string(bonus)); }
    void BonusDone() override { calls.push_back("BonusDone"); }
    void gameover() override { calls.push_back("gameover"); }
    void smazza() override { calls.push_back("smazza"); }
    void rumorevittoria() override { calls.push_back("rumorevittoria"); }
    void dwee() override { calls.push_back("dwee"); }
    void SuonoClicco() override { calls.push_back("SuonoClicco"); }
    void SuonoSlurp() override { calls.push_back("SuonoSlurp"); }
    void Beep() override { calls.push_back("Beep"); }
    std::string InputBox(std::string_view prompt, std::string_view title) override
    {
        calls.push_back("InputBox " + std::string(title));
        Nested();
        if (answers.empty()) {
            ADD_FAILURE() << "input box asked with no answer left";
            return "FALLBACK";
        }
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
    bool Ending() override { return ending; }
    void VisualizzaClassifica(const HighScoreTable& table) override
    {
        calls.push_back("VisualizzaClassifica");
        shownTables.push_back(table);
    }

private:
    void Nested()
    {
        if (nested)
            nested();
    }
};

} // namespace twinfold::test
