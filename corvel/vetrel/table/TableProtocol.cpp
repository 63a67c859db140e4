/*
 * Links the roulette table to its server, or to one inside the process when the message processor
 * is in local mode, and keeps the balance, limits and last spin. Open comes first, since Login and
 * SendBet need its processor; Login then fills the limits and the chip tray. SendBet takes the
 * stakes off the balance, sends the board's returns and adds the win. A failed spin sets linkLost,
 * which ConnectionLost reports and CheckTableState turns into a message box.
 */
#include "corvel/vetrel/table/TableProtocol.h"

#include "platform/kernel/profile.h"

namespace vetrel {
namespace {

const TableBox kConnectionBox{"Your connection to the Server has been lost. Please exit and start again.",
                              std::string("Communication Error") + " 1004-R0182"};
const TableBox kEcashBox{
    "You do not have enough Ecash in your account. To deposit to your Ecash account go to the Cashier.",
    std::string("Ecash Message") + " 2001-R0233"};

std::string DefaultAddress()
{
    char buf[64] = {};
    win::GetPrivateProfileString(kProfileSection, kProfileAddressKey, kDefaultAddress, buf, sizeof buf,
                                 kProfileFile);
    // A key that exists but is empty yields an empty buffer rather than the default passed above,
    // so the fallback is repeated here.
    return buf[0] ? std::string(buf) : std::string(kDefaultAddress);
}

} // namespace

TableProtocol::TableProtocol() : useProcessLine(true) {}

TableProtocol::TableProtocol(std::string line) : commandLine(std::move(line)), useProcessLine(false) {}

TableProtocol::TableProtocol(std::string line, RandomSource source)
    : commandLine(std::move(line)), useProcessLine(false), randomSource(std::move(source))
{
}

TableProtocol::~TableProtocol()
{
    Close();
}

int TableProtocol::Open(win::HWND parent)
{
    processor = useProcessLine ? std::make_unique<corvel::MessageProcessor>()
                               : std::make_unique<corvel::MessageProcessor>(commandLine);
    int connected = processor->Open(1, DefaultAddress(), kTablePort, parent, kWaitWindowX, kWaitWindowY);
    userName = processor->userName;
    // The local server is built after the processor's Open, once the mode, record path and user
    // name can be read from it. It borrows the account, and the processor borrows the server.
    if (processor->localMode) {
        account = std::make_unique<corvel::CFileAccount>(processor->recordFilePath, userName);
        localServer = std::make_unique<CLocalRouletteServer>(account.get(), kStandaloneMinimum,
                                                             kStandaloneMaximum, randomSource);
        processor->localServer = localServer.get();
    }
    return connected;
}

bool TableProtocol::ConnectionLost() const
{
    return !processor || !processor->connected || linkLost;
}

LoginResult TableProtocol::Login(ChipTray& tray)
{
    if (!processor || !processor->connected)
        return LoginResult::NotConnected;
    if (userName.empty())
        return LoginResult::NoUserName;
    std::string answer;
    if (!processor->Send(LoginMessage(userName)) || !processor->Receive(answer))
        return LoginResult::NotConnected;
    // A local server may leave a message unanswered, and the text received is then an older one
    // that must not be read as this login.
    if (processor->localMode && !processor->lastAnswerFresh)
        return LoginResult::Refused;
    std::optional<LoginValues> v = ParseLoginAnswer(answer);
    if (!v)
        return LoginResult::Refused; // nothing is taken from such an answer
    balance = v->balance;
    tableMin = v->tableMin;
    tableMax = v->tableMax;
    // The limits go in before SetBalance, which uses the smallest chip to fill the hand.
    tray.minChip = 1;
    tray.maxBet = tableMax;
    tray.SetBalance(balance);
    return LoginResult::LoggedIn;
}

SpinValues TableProtocol::SendBet(BetBoard& board)
{
    balance -= board.Total();
    result = -1;
    win = 0;
    // Must precede BetMessage, which reads only the computed returns and fiveBet, not the stakes.
    board.ComputeReturns();
    std::string answer;
    const SpinValues failed{};
    if (!processor || !processor->connected || linkLost)
        return linkLost = true, failed;
    if (!processor->Send(BetMessage(board)) || !processor->Receive(answer))
        return linkLost = true, failed;
    if (processor->localMode && !processor->lastAnswerFresh)
        return linkLost = true, failed; // the previous answer must not be credited again
    std::optional<SpinValues> v = ParseSpinAnswer(answer);
    if (!v)
        return linkLost = true, failed;
    result = v->result;
    win = v->win;
    // The win is the full return, stake included, and the stakes came off at the top. With 100 and
    // 5 on a straight number, the balance goes to 95 and, on a hit, to 95 + 180 = 275.
    balance += win;
    if (!processor->serverMessage.empty())
        serverMessage = processor->serverMessage;
    return *v;
}

std::string TableProtocol::TakeServerMessage()
{
    // The text saved by SendBet goes before the processor's own. Both are cleared below, so a
    // message is handed out once.
    std::string m = serverMessage.empty() && processor ? processor->serverMessage : serverMessage;
    serverMessage.clear();
    if (processor)
        processor->serverMessage.clear();
    return m;
}

std::optional<TableBox> TableProtocol::CheckTableState()
{
    if (errorShown != 1)
        return std::nullopt;
    std::optional<TableBox> box;
    if (ConnectionLost())
        box = kConnectionBox;
    // Tested second, so when the link is lost and the balance is also below the minimum, the Ecash
    // box is the one returned.
    if (balance < tableMin)
        box = kEcashBox;
    // Returning a box disarms the check, and later calls give nothing until errorShown is 1 again.
    if (box)
        errorShown = 0;
    return box;
}

void TableProtocol::Close()
{
    // Users go before what they point to: the processor refers to the local server, which refers
    // to the account. Resetting empty pointers does nothing, so the destructor can run after an
    // explicit Close.
    processor.reset();
    localServer.reset();
    account.reset();
}

} // namespace vetrel
