// The roulette table's side of the exchange with its game server (or, in standalone
// mode, with the CLocalRouletteServer inside the program): login, spins, the state boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvel/casino/processor/MessageProcessor.h"
#include "corvel/vetrel/rules/BetBoard.h"
#include "corvel/vetrel/rules/ChipTray.h"
#include "corvel/vetrel/rules/LocalRouletteServer.h"
#include "corvel/vetrel/rules/TableTexts.h"

namespace vetrel {

inline constexpr int kTablePort = 7001;
inline constexpr int kWaitWindowX = 32;
inline constexpr int kWaitWindowY = 12;
inline constexpr int kStandaloneMinimum = 5;
inline constexpr int kStandaloneMaximum = 100;
// The menu command the view sends its main window after a fatal box.
inline constexpr unsigned kExitCommand = 57665;
inline constexpr const char* kNoUserNameText = "You Should Indicate USER NAME!";

// vetrel's profile: where the server address is read from when no IPADR: is given.
inline constexpr const char* kProfileFile = "vetrel.ini";
inline constexpr const char* kProfileSection = "Server";
inline constexpr const char* kProfileAddressKey = "Address";
inline constexpr const char* kDefaultAddress = "127.0.0.1";

enum class LoginResult { LoggedIn, NoUserName, NotConnected, Refused };

struct TableBox {
    std::string text;
    std::string caption;
};

class TableProtocol {
    // Declared before the processor, so they are freed after it.
    std::unique_ptr<corvel::CFileAccount> account;
    std::unique_ptr<CLocalRouletteServer> localServer;

public:
    TableProtocol();                                 // reads the process's command line
    explicit TableProtocol(std::string commandLine); // tests give the line
    // The standalone server then draws its numbers from `source` (tests script them).
    TableProtocol(std::string commandLine, RandomSource source);
    ~TableProtocol();
    TableProtocol(const TableProtocol&) = delete;
    TableProtocol& operator=(const TableProtocol&) = delete;

    int Open(win::HWND parent);
    LoginResult Login(ChipTray& tray);
    // The stakes leave the balance first; (-1, -999) when no usable answer came.
    SpinValues SendBet(BetBoard& board);
    std::string TakeServerMessage();
    // The box to show now, at most one per run; the view then sends kExitCommand.
    std::optional<TableBox> CheckTableState();
    bool ConnectionLost() const;
    void Close(); // online the processor says "End Game." as it goes

    std::unique_ptr<corvel::MessageProcessor> processor;
    std::string userName;
    int32_t balance = 0;
    int32_t tableMin = 0;
    int32_t tableMax = 0;
    int result = -1;
    int32_t win = 0;
    std::string serverMessage;
    int errorShown = 1;

private:
    std::string commandLine;
    bool useProcessLine;
    RandomSource randomSource = RandomSource::Default();
    bool linkLost = false; // the last exchange gave no usable answer
};

} // namespace vetrel
