// The one object through which the Corvel programs talk to a server: command line,
// socket with the 2-byte length frame, session cipher, record file, wait window, and in
// practice or standalone mode a local server instead of the socket.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/casino/processor/WaitIndicator.h"
#include "corvel/casino/wire/LocalServer.h"
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/casino/wire/SessionCipher.h"
#include "platform/net/winsock.h"

namespace corvel {

// The blocking hook: dispatches at most one message of the thread's queue.
win::BOOL PumpOneMessage();

// Shows the processor's one own message (the socket cannot be created); the program
// installs its message box. Without one the text is dropped.
using ProcessorMessageBox = std::function<void(const std::string& text, const std::string& caption)>;
void SetProcessorMessageBox(ProcessorMessageBox box);

class MessageProcessor {
public:
    static constexpr size_t kAnswerSize = 1000;

    // Reads the process's command line; tests and callers may pass the line instead.
    MessageProcessor();
    explicit MessageProcessor(std::string commandLine);
    ~MessageProcessor();
    MessageProcessor(const MessageProcessor&) = delete;
    MessageProcessor& operator=(const MessageProcessor&) = delete;

    int Open(int readEndpoint, std::string_view defaultAddress, int defaultPort, win::HWND parent, int x,
             int y);
    int Connect(std::string_view defaultAddress, int defaultPort);
    int Init(int readEndpoint, std::string_view defaultAddress, int defaultPort);
    void ParseCommandLine(int readEndpoint);

    int Send(std::string_view text);
    int Receive(std::string& text);
    int CancelBlocking();
    int SelectKey(std::string_view recordKey, int fieldIndex);
    void SetRecordFilePath(std::string path);

    // Read by the users directly.
    std::string answer; // local mode: the last local answer, at most 999 characters
    std::unique_ptr<SessionCipher> cipher;
    std::unique_ptr<CRecordFile> recordFile;
    CLocalServer* localServer = nullptr; // not owned
    std::unique_ptr<WaitIndicator> waitWnd;
    win::SOCKET socket = win::INVALID_SOCKET;
    int32_t inheritedSocket = 0;
    std::string userName;
    std::string recordFilePath;
    std::string serverMessage;
    std::string portText;
    std::string addressText;
    std::string password;
    int connected = 0;
    int cipherOn = 1;
    int localMode = 0;
    int waitActive = 0;
    // Local mode: 1 when the last Send got an answer of its own from the local server,
    // 0 when the previous answer stands.
    int lastAnswerFresh = 0;

private:
    int SendFrame(const std::string& text);
    int ReceiveFrame(std::string& text);
    int Transfer(char* buf, int len, bool sending);
    void Close();

    std::string commandLine;
    bool winsockStarted = false;
    bool hookInstalled = false;
};

} // namespace corvel
