// A SlotView for tests: logs every call with its arguments in order; each step reports
// done on its n-th call of a run (1 by default), then starts counting again.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lumbra/sl/SlotView.h"

namespace lumbra::sl::test {

// Stands in for the real view in client tests: the log shows what was asked of it and in what
// order, while the step results let a test choose how long an animation lasts.
class RecordingView : public SlotView {
public:
    // An entry is the bare name, or the name with its arguments in parentheses, as in
    // "StopReel(2,10)". A test may clear the log in mid-run; the step counts are kept apart in
    // `running`.
    std::vector<std::string> log;
    // Calls until done, by step name ("StopReel", "PayoutStep", "CashOutStep",
    // "CoinInStep", "LeverStep").
    std::map<std::string, int> stepsToDone;

    void PrintModeMsg() override { Log("PrintModeMsg"); }
    void SetStatusMsg(const char* text) override { Log("SetStatusMsg", text); }
    void MarkMachine(double coinValue) override { Log("MarkMachine", Number(coinValue)); }
    void ShowMoney(double dollars) override { Log("ShowMoney", Number(dollars)); }
    void ShowCredit(double coins) override { Log("ShowCredit", Number(coins)); }
    void ShowWin(double coins) override { Log("ShowWin", Number(coins)); }
    void ShowBet(double coins) override { Log("ShowBet", Number(coins)); }
    void EnableButton(int row) override { Log("EnableButton", std::to_string(row)); }
    void DisableButton(int row) override { Log("DisableButton", std::to_string(row)); }
    void DisableAllButtons() override { Log("DisableAllButtons"); }
    void DrawButtons() override { Log("DrawButtons"); }
    void PlayWaveLoop(const char* file) override { Log("PlayWaveLoop", file); }
    void StopSound() override { Log("StopSound"); }
    int StopReel(int reel, int stop) override
    {
        Log("StopReel", std::to_string(reel) + "," + std::to_string(stop));
        return Step("StopReel");
    }
    int PayoutStep(int coins) override
    {
        Log("PayoutStep", std::to_string(coins));
        return Step("PayoutStep");
    }
    void SpinReel(int reel) override { Log("SpinReel", std::to_string(reel)); }
    int CashOutStep(int coins) override
    {
        Log("CashOutStep", std::to_string(coins));
        return Step("CashOutStep");
    }
    int CoinInStep() override
    {
        Log("CoinInStep");
        return Step("CoinInStep");
    }
    int LeverStep() override
    {
        Log("LeverStep");
        return Step("LeverStep");
    }
    void MessageBox(const char* text, const char* caption) override
    {
        // The caption goes first, the reverse of the parameter order, so a test can find a box by
        // its caption as a prefix.
        Log("MessageBox", std::string(caption) + "|" + text);
    }
    void WriteCasinoCfg() override { Log("WriteCasinoCfg"); }

    // Calls whose entry starts with `name`.
    int Count(const std::string& name) const
    {
        int n = 0;
        // Searching back from position 0 tests for a prefix: "SpinReel" counts the calls for any
        // reel, "SpinReel(1)" those for reel 1.
        for (const std::string& e : log)
            if (e.rfind(name, 0) == 0)
                ++n;
        return n;
    }
    // Compares the whole entry with its arguments: "ShowMoney(75)" can match, "ShowMoney" alone
    // does not.
    bool Has(const std::string& entry) const
    {
        for (const std::string& e : log)
            if (e == entry)
                return true;
        return false;
    }

private:
    static std::string Number(double v)
    {
        char text[64];
        // %g drops trailing zeros and keeps six significant digits: 75.0 gives "75", 1000000.0
        // gives "1e+06".
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    void Log(const std::string& name, const std::string& args = {})
    {
        // An empty argument loses its parentheses too, so SetStatusMsg("") is logged as
        // "SetStatusMsg".
        log.push_back(args.empty() ? name : name + "(" + args + ")");
    }
    int Step(const std::string& name)
    {
        // The count belongs to the step name, not to its arguments, so StopReel calls for
        // different reels share one count.
        int& calls = running[name];
        auto it = stepsToDone.find(name);
        int needed = it == stepsToDone.end() ? 1 : it->second;
        // With 3 set, the calls return 0, 0, 1; a setting of 1 or less is done at once.
        if (++calls < needed)
            return 0;
        calls = 0;
        return 1;
    }
    std::map<std::string, int> running;
};

} // namespace lumbra::sl::test
