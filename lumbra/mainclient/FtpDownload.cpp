/*
 * Fetches one file by FTP, moving a step further with each socket notice or server reply. Start
 * connects; from then on the replies reach ProcessFtpRply, which picks the next command, while the
 * file's bytes come in through OnDataNotice, gather in `dataBuffer` and go to the local file. In
 * the command queue, slot 0 is the command awaiting its reply and the later slots wait their turn.
 * Success and failure both end in CloseStep, which reports to the view once and sets `ended`;
 * after that, notices and replies are ignored. Finish then releases the sockets and the file.
 */
#include "lumbra/mainclient/FtpDownload.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lumbra/mainclient/ServerTransport.h"
#include "lumbra/mainclient/UpgradeSettings.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/path.h"

namespace lumbra::mainclient {

namespace {

// A relative name, so EndData writes it in the current directory, replacing the last one.
constexpr const char* kDebugFile = "dbg.txt";
constexpr long kControlEvents = win::FD_READ | win::FD_WRITE | win::FD_CONNECT | win::FD_CLOSE;
constexpr long kListenEvents = win::FD_READ | win::FD_WRITE | win::FD_ACCEPT | win::FD_CLOSE;
constexpr long kDataEvents = win::FD_READ | win::FD_WRITE | win::FD_CLOSE;
// The port GetLocalIp's datagram socket is "connected" to (nothing is sent).
constexpr win::u_short kProbePort = 7;
// The longest the close step waits for the data after the server called it done.
constexpr uint64_t kCloseWaitMs = 30000;

// The name stands in for the failed call in the error text when a notice carries an error.
const char* EventName(int event)
{
    switch (event) {
    case win::FD_READ:
        return "FD_READ";
    case win::FD_WRITE:
        return "FD_WRITE";
    case win::FD_OOB:
        return "FD_OOB";
    case win::FD_ACCEPT:
        return "FD_ACCEPT";
    case win::FD_CONNECT:
        return "FD_CONNECT";
    case win::FD_CLOSE:
        return "FD_CLOSE";
    default:
        return "unknown FD_ event";
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "ddd" at the start of a line, and the character after it.
bool HasCode(const std::string& line)
{
    return line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
}

// The socket's own IPv4 address in network byte order; 0 when there is none to give, which callers
// treat as unknown.
win::u_long LocalAddressOf(win::SOCKET s)
{
    win::sockaddr_in at{};
    int length = sizeof at;
    if (s == win::INVALID_SOCKET ||
        win::getsockname(s, reinterpret_cast<win::sockaddr*>(&at), &length) != 0 ||
        at.sin_family != win::AF_INET)
        return 0;
    return at.sin_addr.s_addr;
}

// The address of the other end in network byte order, or 0. AcceptDataConn compares it with
// `serverAddress`, which is never 0 once a connection was tried, so a failed lookup cannot match.
win::u_long PeerAddressOf(win::SOCKET s)
{
    win::sockaddr_in at{};
    int length = sizeof at;
    if (win::getpeername(s, reinterpret_cast<win::sockaddr*>(&at), &length) != 0 ||
        at.sin_family != win::AF_INET)
        return 0;
    return at.sin_addr.s_addr;
}

} // namespace

// 1024 gives "1024", 2048 gives "2kb" and 1572864 gives "1.50M". Exactly 1048576 still counts as
// kb and gives "1024kb".
std::string FormatSize(int64_t n)
{
    char text[48];
    if (n > 1048576)
        std::snprintf(text, sizeof text, "%.2fM", static_cast<double>(n) / 1048576.0);
    else if (n <= 1024)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    else
        std::snprintf(text, sizeof text, "%.0fkb", static_cast<double>(n) / 1024.0);
    return text;
}

// `partial` and `multiCode` outlive the call, so a line or a multi-line reply may be split over
// reads at any byte. "230-Hello", "more", "230 Done" yields just "230 Done".
std::vector<std::string> FtpReplyLines::Feed(const char* bytes, std::size_t length)
{
    std::vector<std::string> replies;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c != '\n') {
            if (partial.size() < static_cast<std::size_t>(kReplyReadMax))
                partial.push_back(c);
            else
                overlong = true;
            continue;
        }
        // The move leaves `partial` in an unspecified state, so it must be cleared before the next
        // line is gathered.
        std::string line = std::move(partial);
        partial.clear();
        overlong = false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!multiCode.empty()) {
            // Inside a multi-line reply only its final line counts.
            if (line.size() >= 4 && line.compare(0, 3, multiCode) == 0 && line[3] == ' ') {
                multiCode.clear();
                replies.push_back(std::move(line));
            }
            continue;
        }
        // A dash after the code opens a multi-line reply; it stays open until a line with the same
        // code and a space.
        if (HasCode(line) && line.size() >= 4 && line[3] == '-') {
            multiCode = line.substr(0, 3);
            continue;
        }
        if (!line.empty())
            replies.push_back(std::move(line));
    }
    return replies;
}

void FtpReplyLines::Clear()
{
    partial.clear();
    overlong = false;
    multiCode.clear();
}

FtpDownload::FtpDownload(DownloadView& view, win::HWND notify) : view(view), notify(notify) {}

FtpDownload::~FtpDownload()
{
    Finish();
}

// Notices are switched off before the close. One already in the message queue can still arrive,
// but the handlers compare its socket with the members, and the handle is reset here. A second
// call does nothing.
void FtpDownload::CloseSocket(win::SOCKET& socket)
{
    if (socket != win::INVALID_SOCKET) {
        win::WSAAsyncSelect(socket, nullptr, 0, 0);
        win::closesocket(socket);
        socket = win::INVALID_SOCKET;
    }
}

void FtpDownload::Start(const DownloadRequest& t)
{
    Reset(t);
    ConnectStep();
}

// Cuts the texts sent to the server to their limits; the port and the local path are taken as
// given. Sockets and an open local file are not released here, so this belongs before a download
// has opened them.
void FtpDownload::Reset(const DownloadRequest& t)
{
    target = t;
    target.host = target.host.substr(0, kFtpHostMax);
    target.user = target.user.substr(0, kFtpUserMax);
    target.password = target.password.substr(0, kFtpPasswordMax);
    target.directory = target.directory.substr(0, kFtpDirectoryMax);
    target.file = target.file.substr(0, kFtpFileMax);
    // Remains the reason if the download fails without a more exact text.
    ftpErrorText = "Error!";
    downloadFailed = connected = dataConnected = dataEnded = retrieveStarted = closing = ended = false;
    replyToRetrSeen = dataReadWaiting = dataCloseWaiting = false;
    ClearQueue();
    commandText.clear();
    commandSent = 0;
    expectedSize = bytesReceived = bytesWritten = 0;
    closeWaitSince = 0;
    dataFill = 0;
    lines.Clear();
    view.SetText(kDlgSize, "");
    SetStatus(" connecting.");
    view.SetText(kDlgHost, target.host);
    view.SetText(kDlgFile, target.directory + "/" + target.file);
}

// Keeps the resolved address, since AcceptDataConn later admits a data connection from there
// alone.
void FtpDownload::ConnectStep()
{
    serverAddress = ResolveHost(target.host.c_str());
    if (serverAddress == 0) {
        Fail("Can't connect to FTPserver :" + target.host + " !");
        return;
    }
    control = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    if (control == win::INVALID_SOCKET) {
        FtpError(win::WSAGetLastError(), "socket()");
        return;
    }
    // This also makes the socket non-blocking, so it comes before connect: the outcome then
    // arrives as FD_CONNECT and WSAEWOULDBLOCK below is the normal case.
    if (win::WSAAsyncSelect(control, notify, kControlSocketMessage, kControlEvents) != 0) {
        FtpError(win::WSAGetLastError(), "WSAAsyncSelect()");
        return;
    }
    win::sockaddr_in at{};
    at.sin_family = win::AF_INET;
    at.sin_port = win::htons(static_cast<win::u_short>(target.port));
    at.sin_addr.s_addr = serverAddress;
    if (win::connect(control, reinterpret_cast<const win::sockaddr*>(&at), sizeof at) != 0) {
        const int error = win::WSAGetLastError();
        if (error != win::WSAEWOULDBLOCK)
            FtpError(error, "connect()");
    }
}

// A notice for a socket that is no longer `control` is a late one and is dropped.
void FtpDownload::OnControlNotice(win::WPARAM socket, win::LPARAM reply)
{
    if (ended || socket != control)
        return;
    const int event = win::WSAGETSELECTEVENT(reply);
    if (const int error = win::WSAGETSELECTERROR(reply)) {
        FtpError(error, EventName(event));
        return;
    }
    switch (event) {
    case win::FD_CONNECT:
        connected = true;
        break;
    case win::FD_READ:
        RecvFtpRply();
        break;
    // Comes once the connection is up and again when a blocked send can go on. A partly sent
    // command is still in slot 1, so this test finds it.
    case win::FD_WRITE:
        if (!queue[1].command.empty())
            SendFtpCmd();
        break;
    // Clearing `connected` first keeps CloseStep from queueing ABOR or QUIT on a connection that
    // is gone. The data that did arrive is still drained into the file before the failure is
    // reported.
    case win::FD_CLOSE:
        if (!connected)
            break;
        connected = false;
        CloseDataConn();
        CloseFtpConn(control, false);
        SetStatus(" connection closed");
        // The server left before the download was done.
        FtpError(win::WSAECONNRESET, "FD_CLOSE");
        break;
    default:
        break;
    }
}

// One read per notice is enough: if bytes remain after it, Winsock posts FD_READ again. A result
// of 0 is left to FD_CLOSE.
void FtpDownload::RecvFtpRply()
{
    char buffer[kReplyReadMax + 1];
    const int n = win::recv(control, buffer, kReplyReadMax, 0);
    if (n == win::SOCKET_ERROR) {
        const int error = win::WSAGetLastError();
        if (error != win::WSAEWOULDBLOCK)
            FtpError(error, "RecvFtpRply()");
        return;
    }
    if (n > 0)
        TakeReplyBytes(buffer, static_cast<std::size_t>(n));
}

void FtpDownload::TakeReplyBytes(const char* bytes, std::size_t length)
{
    // One read can hold several replies, and handling one may end the download, so `ended` is
    // tested before each.
    for (const std::string& reply : lines.Feed(bytes, length)) {
        if (ended)
            return;
        ProcessFtpRply(reply);
    }
}

// The first digit picks the branch, the command in progress the next step. With a directory set,
// the usual course is: 220 sends USER, 331 PASS, 230 PWD, 257 CWD, and 250 starts PORT, TYPE and
// RETR, each sent after the reply to the one before. 150 then opens the transfer and 226 leads to
// CloseStep.
void FtpDownload::ProcessFtpRply(const std::string& reply)
{
    if (reply.empty() || ended)
        return;
    // A command still going out stays whole.
    if (commandSent == 0)
        commandText.clear();
    const char digit = reply[0];
    // A copy, because slot 0 may be emptied just below and the branches still need to know what
    // was answered.
    const std::string inProgress = queue[0].command;
    // A final reply frees slot 0 for the next command. RETR keeps it until EndData, so nothing is
    // sent behind a running transfer.
    if (digit != '1' && inProgress != "RETR")
        queue[0] = {};
    const std::string code = reply.substr(0, 3);
    switch (digit) {
    case '1':
        // 150 opens the data connection; 125 when it is open already (after PORT).
        if (code == "150" || code == "125")
            SizeStep(reply);
        break;
    case '2':
        if (code == "257")
            CwdStep();
        else if (code == "250")
            RetrieveStep();
        else if (code == "226") {
            // A server that skipped the preliminary reply: the data counts as it comes.
            if (retrieveStarted && !replyToRetrSeen)
                StartReceiving();
            CloseStep();
        }
        // CloseStep or a failed RetrieveStep may have ended the download; no further command may
        // follow then.
        if (ended)
            return;
        if (inProgress.empty() && code == "220")
            QueueFtpCmd("USER", target.user);
        else if (inProgress == "USER" || inProgress == "PASS" || inProgress == "CWD")
            QueueFtpCmd("PWD", "");
        else if (inProgress == "PORT" || inProgress == "TYPE")
            SendFtpCmd();
        else if (inProgress == "ABOR") {
            CloseFtpConn(data, true);
            CloseStep();
        } else if (inProgress == "QUIT") {
            CloseFtpConn(control, false);
            CloseStep();
        }
        break;
    case '3':
        if (inProgress == "USER")
            QueueFtpCmd("PASS", target.password);
        break;
    case '4':
    case '5':
        // Set before CloseStep, which would otherwise wait for data that is not coming.
        downloadFailed = true;
        if (digit == '4')
            ftpErrorText = "Ftp Error4!";
        // Codes ending in 30 or 50 pass on the server's words: "550 No such file" in answer to
        // RETR gives "FTP Cmd: RETR:  No such file".
        if (reply.size() >= 3 && (reply.compare(1, 2, "30") == 0 || reply.compare(1, 2, "50") == 0))
            ftpErrorText =
                ("FTP Cmd: " + inProgress + ":  " + (reply.size() > 4 ? reply.substr(4) : std::string()))
                    .substr(0, kFtpErrorTextMax);
        if (inProgress != "ABOR")
            QueueFtpCmd("ABOR", "");
        CloseStep();
        break;
    default:
        break;
    }
}

// Takes the number after the first "(": "150 Opening x (12345 bytes)" gives 12345. No bracket, or
// no positive number behind it, leaves 0 for unknown. The size must be set before StartReceiving,
// because FlushData caps the file by it.
void FtpDownload::SizeStep(const std::string& reply)
{
    expectedSize = 0;
    if (const std::size_t open = reply.find('('); open != std::string::npos) {
        const long long size = std::strtoll(reply.c_str() + open + 1, nullptr, 10);
        expectedSize = size > 0 ? size : 0;
    }
    view.SetProgress(0);
    view.SetText(kDlgSize, "");
    StartReceiving();
}

void FtpDownload::CwdStep()
{
    if (!connected)
        return;
    if (!target.directory.empty())
        QueueFtpCmd("CWD", target.directory);
    else
        RetrieveStep(); // the file lies in the server's top folder
}

// The local file and the listening socket must be ready before PORT goes out, since the server may
// connect as soon as it has the later RETR. `retrieveStarted` makes a second 250 harmless: it
// would otherwise truncate the file and open another listener.
void FtpDownload::RetrieveStep()
{
    if (!connected || target.file.empty() || retrieveStarted)
        return;
    retrieveStarted = true;
    if (!CreateLocalFile()) {
        Fail("Unable to create file " + target.file + ". ");
        return;
    }
    if (!InitDataConn())
        return;
    // With slot 0 free, PORT leaves at once; the other two wait in the queue for the replies.
    QueueFtpCmd("PORT", portArgument);
    QueueFtpCmd("TYPE", "I");
    QueueFtpCmd("RETR", target.file);
}

int FtpDownload::CreateLocalFile()
{
    localFile = win::fopen(target.localFile.c_str(), "wb");
    return localFile ? 1 : 0;
}

// Returns 0 when the four waiting slots are full. ABOR and QUIT first close the data connection
// and empty the queue, so they find slot 0 free and go straight to SendFtpCmd instead of waiting
// for a reply.
int FtpDownload::QueueFtpCmd(const char* command, const std::string& argument)
{
    const std::string word = command;
    if (word == "ABOR" || word == "QUIT") {
        CloseDataConn();
        if (control != win::INVALID_SOCKET)
            SetStatus(" aborted");
    }
    int slot = 1;
    while (slot < kQueueSlots && !queue[slot].command.empty())
        ++slot;
    if (slot == kQueueSlots)
        return 0;
    queue[slot] = {word, argument.substr(0, kFtpArgumentMax)};
    if (queue[0].command.empty() && !queue[1].command.empty())
        SendFtpCmd();
    return 1;
}

// Sends the command in slot 1. If the socket blocks, `commandText` and `commandSent` keep the
// rest, and the next FD_WRITE resumes there.
void FtpDownload::SendFtpCmd()
{
    if (control == win::INVALID_SOCKET || ended)
        return;
    if (commandText.empty()) {
        const QueuedCommand& next = queue[1];
        if (next.command.empty())
            return;
        if (next.command == "ABOR" || next.command == "PWD" || next.command == "QUIT")
            commandText = next.command + "\r\n";
        else
            commandText = next.command + " " + next.argument + "\r\n";
        commandSent = 0;
    }
    while (commandSent < commandText.size()) {
        const int n = win::send(control, commandText.data() + commandSent,
                                static_cast<int>(commandText.size() - commandSent), 0);
        if (n == win::SOCKET_ERROR) {
            const int error = win::WSAGetLastError();
            if (error != win::WSAEWOULDBLOCK)
                FtpError(error, "SendFtpCmd()");
            return;
        }
        commandSent += static_cast<std::size_t>(n);
    }
    commandText.clear();
    commandSent = 0;
    // Only a command sent in full moves into slot 0, where it counts as in progress until its
    // reply.
    for (int i = 0; i + 1 < kQueueSlots; ++i)
        queue[i] = std::move(queue[i + 1]);
    queue[kQueueSlots - 1] = {};
    const std::string& sent = queue[0].command;
    if (sent == "USER")
        SetStatus(" connecting..");
    else if (sent == "PASS")
        SetStatus(" connecting...");
    else if (sent == "RETR")
        SetStatus(" receiving update");
    else if (sent == "QUIT")
        SetStatus(" connection closed");
}

// Tries the first address of this machine's own name, then asks the system which local address it
// would use: connecting a datagram socket picks one without sending. Returns network byte order,
// or 0 if both ways fail.
win::u_long FtpDownload::GetLocalIp()
{
    char name[256];
    if (win::gethostname(name, sizeof name) == 0) {
        if (const win::hostent* h = win::gethostbyname(name);
            h && h->h_length == 4 && h->h_addr_list && h->h_addr_list[0]) {
            win::u_long a = 0;
            std::memcpy(&a, h->h_addr_list[0], sizeof a);
            if (a != 0)
                return a;
        }
    }
    win::SOCKET probe = win::socket(win::AF_INET, win::SOCK_DGRAM, 0);
    if (probe == win::INVALID_SOCKET)
        return 0;
    win::sockaddr_in at{};
    at.sin_family = win::AF_INET;
    at.sin_port = win::htons(kProbePort);
    at.sin_addr.s_addr = win::inet_addr(FallbackLocalAddress().c_str());
    win::u_long a = 0;
    if (win::connect(probe, reinterpret_cast<const win::sockaddr*>(&at), sizeof at) == 0)
        a = LocalAddressOf(probe);
    win::closesocket(probe);
    return a;
}

// Opens the listener and writes its address into `portArgument`. On 0 the failure has already been
// reported, and the caller just stops.
int FtpDownload::InitDataConn()
{
    listener = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    if (listener == win::INVALID_SOCKET) {
        FtpError(win::WSAGetLastError(), "socket()");
        return 0;
    }
    if (win::WSAAsyncSelect(listener, notify, kDataSocketMessage, kListenEvents) != 0) {
        FtpError(win::WSAGetLastError(), "WSAAsyncSelect()");
        return 0;
    }
    // The address the server reached us on is the one it can connect back to; the
    // listener opens there only.
    win::u_long local = LocalAddressOf(control);
    if (local == 0)
        local = GetLocalIp();
    if (local == 0) {
        Fail("Can't get local IP address InitDataConn() Failed");
        return 0;
    }
    win::sockaddr_in at{};
    at.sin_family = win::AF_INET;
    // Port 0 lets the system choose a free one; getsockname below reads back which.
    at.sin_port = 0;
    at.sin_addr.s_addr = local;
    if (win::bind(listener, reinterpret_cast<const win::sockaddr*>(&at), sizeof at) != 0) {
        FtpError(win::WSAGetLastError(), "bind()");
        return 0;
    }
    int length = sizeof at;
    if (win::getsockname(listener, reinterpret_cast<win::sockaddr*>(&at), &length) != 0) {
        FtpError(win::WSAGetLastError(), "getsockname()");
        return 0;
    }
    if (win::listen(listener, 5) != 0) {
        FtpError(win::WSAGetLastError(), "listen()");
        return 0;
    }
    // PORT takes the address and port as single bytes, high byte first: port 50000 becomes
    // "195,80", as 195 * 256 + 80 = 50000.
    const win::u_long a = win::ntohl(local);
    const win::u_short port = win::ntohs(at.sin_port);
    char text[64];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u,%u,%u", (a >> 24) & 255, (a >> 16) & 255, (a >> 8) & 255,
                  a & 255, (port >> 8) & 255, port & 255);
    portArgument = text;
    return 1;
}

// Listener and data socket share one message, so the socket handle tells them apart.
void FtpDownload::OnDataNotice(win::WPARAM socket, win::LPARAM reply)
{
    if (ended)
        return;
    const int event = win::WSAGETSELECTEVENT(reply);
    if (socket == listener && listener != win::INVALID_SOCKET) {
        if (event == win::FD_ACCEPT)
            AcceptDataConn();
        return;
    }
    if (socket != data || data == win::INVALID_SOCKET)
        return;
    if (const int error = win::WSAGETSELECTERROR(reply)) {
        FtpError(error, EventName(event));
        return;
    }
    // The data may come before the reply that says how much of it counts: it waits in
    // the socket until then.
    if (event == win::FD_READ) {
        if (replyToRetrSeen)
            RecvData(false);
        else
            dataReadWaiting = true;
    } else if (event == win::FD_CLOSE) {
        if (replyToRetrSeen) {
            // FD_CLOSE can come with bytes still unread, so the socket is drained into the file
            // before EndData closes it.
            CloseFtpConn(data, true);
            EndData();
        } else {
            dataCloseWaiting = true;
        }
    }
}

// With no data socket yet there is nothing to catch up on; setting the flag lets later notices be
// handled at once. A waiting close goes first, since its drain also reads whatever a waiting read
// announced.
void FtpDownload::StartReceiving()
{
    replyToRetrSeen = true;
    if (data == win::INVALID_SOCKET)
        return;
    if (dataCloseWaiting) {
        CloseFtpConn(data, true);
        EndData();
    } else if (dataReadWaiting) {
        RecvData(false);
    }
    dataReadWaiting = dataCloseWaiting = false;
}

void FtpDownload::AcceptDataConn()
{
    win::SOCKET s = win::accept(listener, nullptr, nullptr);
    if (s == win::INVALID_SOCKET) {
        const int error = win::WSAGetLastError();
        if (error != win::WSAEWOULDBLOCK)
            FtpError(error, "accept");
        return;
    }
    // Only the server we asked may send the file.
    if (PeerAddressOf(s) != serverAddress) {
        // The listener stays open, so the server's own connection can still come.
        win::closesocket(s);
        return;
    }
    data = s;
    // An accepted socket inherits the listener's event selection, so it is given its own.
    if (win::WSAAsyncSelect(data, notify, kDataSocketMessage, kDataEvents) != 0) {
        FtpError(win::WSAGetLastError(), "WSAAsyncSelect()");
        return;
    }
    // Tries 16384, 8192, 4096 and 2048 until one is accepted. The next half, 1024, is below the
    // least size. Failure here is not an error; the socket keeps its default.
    for (int size = kReceiveBufferWanted; size >= kReceiveBufferLeast; size /= 2) {
        if (win::setsockopt(data, win::SOL_SOCKET, win::SO_RCVBUF, reinterpret_cast<const char*>(&size),
                            sizeof size) == 0)
            break;
        const int error = win::WSAGetLastError();
        if (error == win::WSAENOPROTOOPT || error == win::WSAEINVAL)
            break;
    }
    dataConnected = true;
    // One data connection serves the whole download.
    CloseSocket(listener);
}

void FtpDownload::ShowReceived()
{
    if (expectedSize > 0) {
        // Capped at 100, since the server may send more than it announced; 512 of 2048 bytes shows
        // 25.
        view.SetProgress(static_cast<int>(std::min<int64_t>(100, bytesReceived * 100 / expectedSize)));
        view.SetText(kDlgSize, FormatProgress(bytesReceived));
    } else {
        view.SetText(kDlgSize, FormatSize(bytesReceived));
    }
}

// Outside a drain it returns after one full buffer, so the window's other messages get a turn; the
// last recv has already asked for a new FD_READ if more is there.
void FtpDownload::RecvData(bool draining)
{
    if (data == win::INVALID_SOCKET || !localFile)
        return;
    bool wouldBlock = false;
    for (;;) {
        if (dataFill == dataBuffer.size()) {
            FlushData();
            // A failed write may have closed the file by way of Fail and CloseStep, so it is
            // tested again before reading on.
            if (!draining || !localFile)
                return;
        }
        const int n =
            win::recv(data, dataBuffer.data() + dataFill, static_cast<int>(dataBuffer.size() - dataFill), 0);
        if (n > 0) {
            dataFill += static_cast<std::size_t>(n);
            bytesReceived += n;
            ShowReceived();
            continue;
        }
        if (n == win::SOCKET_ERROR) {
            const int error = win::WSAGetLastError();
            if (error != win::WSAEWOULDBLOCK) {
                FtpError(error, "recv()");
                return;
            }
            wouldBlock = true;
        }
        break;
    }
    // While there is room the bytes stay for the next notice, saving small writes: 6000 bytes
    // leave 2192 free and stay, 7000 leave 1192 and are written. The end of the data is always
    // written.
    if (!draining && wouldBlock && dataBuffer.size() - dataFill >= kDataBufferSlack)
        return;
    FlushData();
}

// With 10000 bytes announced and 8192 written, a buffer of 3000 adds 1808 and the rest is dropped.
// `bytesReceived` can therefore exceed `bytesWritten`.
void FtpDownload::FlushData()
{
    if (!localFile) {
        dataFill = 0;
        return;
    }
    std::size_t keep = dataFill;
    // A known size caps the file; with none everything is written.
    if (expectedSize > 0)
        keep = static_cast<std::size_t>(std::clamp<int64_t>(expectedSize - bytesWritten, 0, dataFill));
    if (keep > 0 && std::fwrite(dataBuffer.data(), 1, keep, localFile) != keep) {
        // Emptied before Fail, which can lead back here through CloseStep and would try the same
        // bytes again.
        dataFill = 0;
        Fail("Can't write to local file RecvData() Failed");
        return;
    }
    bytesWritten += static_cast<int64_t>(keep);
    dataFill = 0;
}

// Stops the notices, ends the sending side, reads what is left, then closes. The socket remains
// non-blocking, so both ways of reading stop when nothing is there. The reference lets the
// caller's member be reset.
void FtpDownload::CloseFtpConn(win::SOCKET& socket, bool intoFile)
{
    if (socket == win::INVALID_SOCKET)
        return;
    if (win::WSAAsyncSelect(socket, nullptr, 0, 0) != 0)
        FtpError(win::WSAGetLastError(), "CloseFtpConn() WSAAsyncSelect()");
    if (win::shutdown(socket, win::SD_SEND) != 0 && !intoFile)
        FtpError(win::WSAGetLastError(), "shutdown()");
    if (intoFile && socket == data) {
        RecvData(true);
    } else {
        char scratch[1024];
        while (win::recv(socket, scratch, sizeof scratch, 0) > 0) {
        }
    }
    win::closesocket(socket);
    socket = win::INVALID_SOCKET;
}

// Also empties the queue, slot 0 included, so a command queued next is not held up.
void FtpDownload::CloseDataConn()
{
    CloseSocket(listener);
    if (data != win::INVALID_SOCKET) {
        CloseFtpConn(data, true);
        EndData();
    }
    ClearQueue();
}

// Sets `dataEnded`, without which CloseStep does not accept a success.
void FtpDownload::EndData()
{
    dataConnected = false;
    dataEnded = true;
    SetStatus(" data end");
    if (bytesReceived > 0)
        ShowReceived();
    if (localFile) {
        // fclose writes out what the stream still buffers, so its result counts like that of a
        // write.
        if (std::fclose(localFile) != 0 && !downloadFailed)
            Fail("Can't write to local file RecvData() Failed");
        localFile = nullptr;
    }
    // Frees the slot that RETR held during the transfer.
    queue[0] = {};
    if (std::FILE* f = win::fopen(kDebugFile, "w")) {
        std::fprintf(f, "%lld\n%lld\n", static_cast<long long>(bytesReceived),
                     static_cast<long long>(bytesWritten));
        std::fclose(f);
    }
}

void FtpDownload::FtpError(int code, const char* what)
{
    const char* text = win::WSAErrorText(code == 0 ? 10000 : code);
    Fail(std::string(what) + " failed, " + (text ? text : ""));
}

// The first failure gives the text and starts the close. The text is set before CloseStep, which
// tells the view. Once `closing` is set, further errors change nothing the user sees.
void FtpDownload::Fail(const std::string& text)
{
    if (ended)
        return;
    const bool first = !closing;
    downloadFailed = true;
    if (!first)
        return;
    ftpErrorText = text.substr(0, kFtpErrorTextMax);
    CloseStep();
}

void FtpDownload::Abort()
{
    if (ended)
        return;
    SetStatus(" Aborting");
    Fail("User abort");
}

// Posts itself again while the data is outstanding. An open listener counts too: the server's
// connection may not have been accepted yet.
void FtpDownload::CloseStep()
{
    if (ended || closing)
        return;
    // After the server's 226 the data may still be on its way, though not for ever.
    if (!downloadFailed && (data != win::INVALID_SOCKET || listener != win::INVALID_SOCKET)) {
        const uint64_t now = win::clock::NowMs();
        if (closeWaitSince == 0)
            closeWaitSince = now;
        if (now - closeWaitSince < kCloseWaitMs) {
            view.PostCloseStep();
            return;
        }
    }
    // Success needs the data connection to have ended and, if a size was announced, that many
    // bytes in the file: 9000 of 10000 is a failure.
    if (!downloadFailed && (!dataEnded || (expectedSize > 0 && bytesWritten < expectedSize))) {
        // The server called it done, yet the file is not all here.
        if (dataEnded) {
            FtpError(win::WSAECONNRESET, "recv()");
            // FtpError has run this step again with `downloadFailed` set, and that inner call
            // ended the download.
            return;
        }
        downloadFailed = true;
    }
    // What fails while the connection is taken down does not hide why it was.
    closing = true;
    if (connected) {
        connected = false;
        CloseSocket(listener);
        if (data != win::INVALID_SOCKET)
            QueueFtpCmd("ABOR", "");
        if (control != win::INVALID_SOCKET)
            QueueFtpCmd("QUIT", "");
    }
    // Set after the commands above, because SendFtpCmd sends nothing once it is true. `control`
    // stays open until Finish.
    ended = true;
    view.End(downloadFailed ? 1 : 0);
}

// `ended` goes first: late notices are then ignored, and an error while closing stops in Fail
// without reaching the view. That is why the destructor can call this too. Each handle is reset,
// so repeating it is harmless.
void FtpDownload::Finish()
{
    ended = true;
    CloseSocket(listener);
    if (data != win::INVALID_SOCKET) {
        win::WSAAsyncSelect(data, nullptr, 0, 0);
        win::closesocket(data);
        data = win::INVALID_SOCKET;
    }
    if (control != win::INVALID_SOCKET)
        CloseFtpConn(control, false);
    if (localFile) {
        std::fclose(localFile);
        localFile = nullptr;
    }
}

void FtpDownload::SetStatus(const char* text)
{
    view.SetText(kDlgStatus, text);
}

void FtpDownload::ClearQueue()
{
    for (QueuedCommand& q : queue)
        q = {};
}

// 512 bytes of 2048 reads "512 of 2kb".
std::string FtpDownload::FormatProgress(int64_t n) const
{
    return FormatSize(n) + " of " + FormatSize(expectedSize);
}

} // namespace lumbra::mainclient
