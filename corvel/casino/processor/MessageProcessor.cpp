/*
 * Exchanges length-prefixed, optionally enciphered texts with a server over a blocking socket, or
 * with a local server object in the same process. Init reads the command line, picks the key and
 * connects; Send and Receive then carry one frame per call, and Close undoes what Init set up.
 * While a call blocks, a hook keeps dispatching the thread's messages, so handlers can re-enter
 * this class. The per-thread tBlocked names the processor that is waiting, and `connected` falls
 * to 0 once the link fails.
 */
#include "corvel/casino/processor/MessageProcessor.h"

#include <cstdio>

#include "corvel/casino/wire/CommandLine.h"
#include "corvel/casino/wire/Frame.h"
#include "corvel/casino/wire/Random.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/win/user.h"

namespace corvel {
namespace {

// Several processors of a thread share the one hook: it goes when the last one closes.
thread_local int tHookInstalls = 0;
// The processor whose call is blocked on this thread, if any.
thread_local const MessageProcessor* tBlocked = nullptr;

ProcessorMessageBox& MessageBoxFn()
{
    // Built on first use, so it can be set during static initialisation. It stays empty until
    // then, and callers test it first.
    static ProcessorMessageBox fn;
    return fn;
}

// One read takes at most this much of a body.
constexpr int kReadChunk = 254;

} // namespace

// Winsock calls this again and again during a blocking call, until it returns FALSE for an empty
// queue. Timers and user input are served here, which is how a handler can reach CancelBlocking or
// Close in the middle of a transfer.
win::BOOL PumpOneMessage()
{
    win::MSG msg;
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE))
        return win::FALSE;
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
    return win::TRUE;
}

void SetProcessorMessageBox(ProcessorMessageBox box)
{
    MessageBoxFn() = std::move(box);
}

MessageProcessor::MessageProcessor() : commandLine(win::detail::CommandLineTail(win::GetCommandLine())) {}

MessageProcessor::MessageProcessor(std::string line) : commandLine(std::move(line)) {}

MessageProcessor::~MessageProcessor()
{
    Close();
}

int MessageProcessor::Open(int readEndpoint, std::string_view defaultAddress, int defaultPort,
                           win::HWND parent, int x, int y)
{
    Init(readEndpoint, defaultAddress, defaultPort);
    // Comes after Init, which clears waitActive; connecting itself therefore shows no bar.
    if (parent) {
        waitActive = 1;
        waitWnd = MakeWaitIndicator(parent, x, y);
    }
    return connected;
}

int MessageProcessor::Connect(std::string_view defaultAddress, int defaultPort)
{
    return Init(1, defaultAddress, defaultPort);
}

void MessageProcessor::ParseCommandLine(int readEndpoint)
{
    CommandLine c = corvel::ParseCommandLine(commandLine);
    userName = c.userName;
    // With readEndpoint 0 the address and port texts keep their earlier values.
    if (readEndpoint) {
        addressText = c.addressText;
        portText = c.portText;
    }
    inheritedSocket = c.inheritedSocket;
    localMode = c.localMode ? 1 : 0;
    cipherOn = c.cipherOff ? 0 : 1;
    password = c.password;
    recordFilePath = c.recordFilePath;
}

int MessageProcessor::Init(int readEndpoint, std::string_view defaultAddress, int defaultPort)
{
    corvel::srand(static_cast<uint32_t>(win::time(nullptr)));
    connected = 0;
    waitActive = 0;
    ParseCommandLine(readEndpoint);
    recordFile = std::make_unique<CRecordFile>(recordFilePath);
    cipher = std::make_unique<SessionCipher>();
    // A local server has to be attached after Init; until then Send stores a fixed text as the
    // answer.
    localServer = nullptr;
    if (localMode) {
        connected = 1;
        cipherOn = 0;
        return connected;
    }
    // SelectKey does nothing without cipherOn, the record file and the cipher, so all three are
    // set above.
    SelectKey(userName, 3);

    // A bad port or address from the command line connects nowhere.
    int port = 0;
    // The default serves only when no port text was given. A text that does not parse leaves 0 and
    // does not fall back to the default.
    if (portText.empty())
        port = defaultPort >= 1 && defaultPort <= 65535 ? defaultPort : 0;
    else if (std::optional<uint16_t> p = ParsePort(portText))
        port = *p;
    std::optional<uint32_t> address = ParseDottedIPv4(addressText.empty() ? defaultAddress : addressText);

    win::WSADATA data;
    // The socket arrives already connected, so address, port and hook are not used, and Close
    // leaves it open.
    if (inheritedSocket != 0) {
        winsockStarted = win::WSAStartup(win::MAKEWORD(1, 1), &data) == 0;
        socket = static_cast<win::SOCKET>(inheritedSocket);
        connected = 1;
        return connected;
    }
    winsockStarted = win::WSAStartup(win::MAKEWORD(1, 1), &data) == 0;
    // The member flag counts this processor once even if Init runs again; the thread's counter
    // installs the hook for the first one only.
    if (!hookInstalled) {
        if (tHookInstalls++ == 0)
            win::WSASetBlockingHook(PumpOneMessage);
        hookInstalled = true;
    }
    if (port == 0 || !address)
        return connected;
    socket = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    if (socket == win::INVALID_SOCKET) {
        char text[64];
        std::snprintf(text, sizeof text, "Communication Error 1004-%u",
                      static_cast<unsigned>(win::WSAGetLastError()));
        if (MessageBoxFn())
            MessageBoxFn()(text, "Cannot create a socket");
        return connected;
    }
    win::sockaddr_in a{};
    a.sin_family = win::AF_INET;
    a.sin_port = win::htons(static_cast<win::u_short>(port));
    a.sin_addr.s_addr = win::htonl(*address);
    // Lets Close, when called from a handler during the connect, recognise the blocked call as its
    // own.
    tBlocked = this;
    int rc = win::connect(socket, reinterpret_cast<win::sockaddr*>(&a), sizeof a);
    tBlocked = nullptr;
    if (rc == 0)
        connected = 1;
    return connected;
}

int MessageProcessor::Send(std::string_view text)
{
    if (localMode) {
        // If the local server gives no answer, the previous one stays for Receive and this flag
        // remains 0. The return value is 1 either way.
        lastAnswerFresh = 0;
        if (!localServer) {
            answer = "Message Processor Not Initialized!";
            return 1;
        }
        if (std::optional<std::string> a = localServer->Answer(text)) {
            answer = a->substr(0, kAnswerSize - 1);
            lastAnswerFresh = 1;
        }
        return 1;
    }
    // Refuses a call made by a handler while another one on this thread is still blocked.
    if (!connected || win::WSAIsBlocking())
        return 0;
    std::string body(text);
    // Pads with a random number of blanks; a draw of 4680 adds two. This precedes the size check
    // and the cipher, because the frame's length covers the padded body.
    body.append(static_cast<size_t>(corvel::rand() / 2340), ' ');
    if (body.size() > kMaxFrameBody)
        return 0; // the length cannot say it; nothing goes out and the link stays
    if (cipherOn)
        cipher->Encipher(body);
    if (waitActive && waitWnd)
        waitWnd->Start();
    int ok = SendFrame(body);
    if (waitActive && waitWnd)
        waitWnd->Stop();
    return ok;
}

int MessageProcessor::Receive(std::string& text)
{
    if (localMode) {
        text = answer;
        return 1;
    }
    if (!connected || win::WSAIsBlocking())
        return 0;
    if (waitActive && waitWnd)
        waitWnd->Start();
    int ok = ReceiveFrame(text);
    if (waitActive && waitWnd)
        waitWnd->Stop();
    // A failed read ends the link for good: part of a frame may be gone, so the next two bytes
    // could not be taken as a length.
    connected = ok;
    if (!ok)
        return 0;
    if (cipherOn)
        cipher->Decipher(text);
    // Splits off a server notice, skipping the word and one separator. "OK MESSAGE Hi" leaves "OK
    // " in text and "Hi" in serverMessage. Without the word, serverMessage keeps its earlier
    // value.
    size_t p = text.find("MESSAGE");
    if (p != std::string::npos) {
        serverMessage = p + 8 < text.size() ? text.substr(p + 8) : std::string();
        text.resize(p);
    }
    return 1;
}

// One blocking send or recv of this processor; the result of the call.
int MessageProcessor::Transfer(char* buf, int len, bool sending)
{
    tBlocked = this;
    int n = sending ? win::send(socket, buf, len, 0) : win::recv(socket, buf, len, 0);
    tBlocked = nullptr;
    return n;
}

int MessageProcessor::SendFrame(const std::string& text)
{
    if (!connected)
        return 0;
    std::optional<std::string> frame = EncodeFrame(text);
    if (!frame)
        return 0;
    int n = Transfer(frame->data(), static_cast<int>(frame->size()), true);
    // A partial send counts as a lost link, since the rest is not sent and the peer would wait in
    // the middle of a frame.
    if (n != static_cast<int>(frame->size())) {
        connected = 0;
        return 0;
    }
    return 1;
}

int MessageProcessor::ReceiveFrame(std::string& text)
{
    text.clear();
    if (!connected)
        return 0;
    char head[2];
    int n = Transfer(head, 2, false);
    if (n <= 0)
        return 0;
    // A stream may deliver the two length bytes separately, so the second gets its own read.
    if (n == 1 && Transfer(head + 1, 1, false) != 1)
        return 0;
    // High byte first; the casts stop a signed char from going negative. Bytes 1 and 44 give 300,
    // read as at most 254 and then the rest. Length 0 skips the loop and succeeds with an empty
    // text.
    size_t length = static_cast<uint8_t>(head[0]) * 256u + static_cast<uint8_t>(head[1]);
    char buf[kReadChunk];
    while (text.size() < length) {
        int want = static_cast<int>(std::min<size_t>(kReadChunk, length - text.size()));
        n = Transfer(buf, want, false);
        if (n <= 0)
            return 0;
        text.append(buf, static_cast<size_t>(n));
    }
    return 1;
}

// Returns 0 when it broke off this processor's own transfer and 1 when there was nothing to
// cancel. A call blocked for another processor on the thread is left alone.
int MessageProcessor::CancelBlocking()
{
    if (connected && tBlocked == this && win::WSAIsBlocking()) {
        win::WSACancelBlockingCall();
        connected = 0;
        return 0;
    }
    return 1;
}

// Field 2 supplies the key text directly, cut to the scheme's length; fields 1 and 3 go through
// DeriveKey with the record's id. A missing key or another index returns 0 before SetKey is
// reached.
int MessageProcessor::SelectKey(std::string_view recordKey, int fieldIndex)
{
    if (!cipherOn || !recordFile || !cipher)
        return 0;
    std::string material = recordFile->ReadField(recordKey, fieldIndex);
    if (fieldIndex == 2) {
        if (material.empty())
            return 0;
        return cipher->SetKey(material.substr(0, key_scheme::kUserKeyBytes), key_scheme::kUserKeyRounds);
    }
    if (fieldIndex != 1 && fieldIndex != 3)
        return 0;
    std::optional<key_scheme::Key> k = key_scheme::DeriveKey(material, recordFile->FindId(recordKey));
    if (!k)
        return 0;
    return cipher->SetKey(k->text, k->rounds);
}

void MessageProcessor::SetRecordFilePath(std::string path)
{
    // Copied here before the move below empties the argument. The next Init replaces it with the
    // command line's path.
    recordFilePath = path;
    if (recordFile)
        recordFile->SetPath(std::move(path));
}

void MessageProcessor::Close()
{
    // The cipher exists only between Init and Close, so a second Close, such as the destructor's,
    // skips the network part.
    if (!localMode && cipher) {
        // Keeps the farewell Send from starting the wait bar.
        waitActive = 0;
        // A blocked call is cancelled instead of followed by the farewell, which Send would refuse
        // while blocking.
        if (tBlocked == this && win::WSAIsBlocking())
            win::WSACancelBlockingCall();
        else if (connected)
            Send(EndGameText());
        // The counter drops only for a processor that raised it, and the last one on the thread
        // removes the hook.
        if (hookInstalled && --tHookInstalls == 0)
            win::WSAUnhookBlockingHook();
        hookInstalled = false;
        if (socket != win::INVALID_SOCKET && inheritedSocket == 0)
            win::closesocket(socket);
        socket = win::INVALID_SOCKET;
        if (winsockStarted)
            win::WSACleanup();
        winsockStarted = false;
    }
    recordFile.reset();
    cipher.reset();
    waitWnd.reset();
}

} // namespace corvel
