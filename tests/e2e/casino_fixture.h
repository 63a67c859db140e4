// The Corvel casino end to end: a copy of the run-time tree's corvel folder on the test's
// own C: drive, floppies A: and B:, a Windows folder with casino.INI, the program on a
// private desktop with its virtual clock moved on by the test, its automation log read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peers/common/testing/ServerProcess.h"

#include "tests/e2e/e2e_fixture.h"

namespace e2e {

// Online: the entrance's title once the dispatcher has answered, and the login dialog.
inline constexpr const char* kHostFound = "Corvel Rududa: Host found";
inline constexpr const char* kLogin = "Corvel Rududa Login";

class CasinoFixture : public ModuleFixture {
protected:
    CasinoFixture();

    // casino.INI: the "CORVEL CASINO" section's PATH and our section's extra lines.
    void WriteIni(const std::vector<std::string>& settingsLines = {},
                  const std::string& path = "C:\\CORVEL\\VIRU.BMG");
    // Starts `casino` in its folder with the command-line tail.
    win::desk::PrivateDesktop::Program StartCasino(const std::string& args = "STLNE");
    // The program's log entries of a kind ("msgbox", "sound", "music", "help", "shell")
    // as lines; "msgbox" also gives the boxes answered unattended (boxes.log).
    std::string LogOf(const std::string& kind);
    bool Logged(const std::string& kind, const std::string& text)
    {
        return LogOf(kind).find(text) != std::string::npos;
    }
    // Moves the program's clock on by ms, in 10 ms steps.
    void Advance(uint64_t ms);
    // Waits (the clock moving on) for a visible window of that title or class.
    bool Shown(const std::string& name, uint64_t ms = 20000);
    // Types into, presses a key in, or clicks a control of a window while the clock moves on.
    bool TypeInto(const std::string& window, const std::string& text);
    bool Press(const std::string& window, win::UINT vk);
    bool ClickControl(const std::string& window, int id);
    // Clicks a control and types into it.
    bool Field(const std::string& window, int id, const std::string& text)
    {
        return ClickControl(window, id) && TypeInto(window, text);
    }

    // The entrance's door once the host is found.
    bool ThroughTheDoor();
    // The login dialog filled in (the name only when it is open) and sent.
    bool SignIn(const std::string& name, const std::string& password);

    // The record file of the copy (VIRU.BMG or VIRU.LMG), records decoded.
    struct Record {
        std::string key, userId, field1, field2, field3;
    };
    std::vector<Record> Records(const std::string& file) const;

    // The servers' stand-in (corvel-server) on a database of the test's, its script the
    // given rules, its received texts logged; casino.INI then names its dispatcher.
    void StartPeer(const std::vector<std::string>& script = {}, const std::vector<std::string>& extra = {});
    // A user of the peer's database (its id), and the same user's record in VIRU.BMG;
    // extra: more of add-user's options ("--balance", "5000").
    std::string AddUser(const std::string& name, const std::string& password, const std::string& mail = {},
                        const std::vector<std::string>& extra = {});
    void AddLocalUser(const std::string& name, const std::string& id, const std::string& file = "VIRU.BMG");
    // What the peer received, a line each ("<role> <text>").
    std::string PeerLog() const;
    // The windows, boxes and the peer's log: what a failing step leaves behind.
    std::string Scene();

    std::unique_ptr<peertest::ServerProcess> peer;
    std::string peerDb;
    std::string corvel; // the copy of the corvel folder (the program's current folder)
    std::string floppyA, floppyB, windows;
};

} // namespace e2e
