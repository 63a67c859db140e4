// One upgrade download over FTP, driven by socket notices: the control connection to the
// server, a listening socket for the server's data connection (PORT), binary transfer
// into a local file. The download dialog owns one and hands it the notices; what the
// dialog shows goes through a DownloadView.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/net/winsock.h"

namespace lumbra::mainclient {

// The notices of the control socket, and of the listening and data sockets.
inline constexpr win::UINT kControlSocketMessage = 1025;
inline constexpr win::UINT kDataSocketMessage = 1026;
// The close step posts this to itself while it waits for the data.
inline constexpr win::UINT kCloseStepMessage = 1027;

inline constexpr std::size_t kFtpHostMax = 127;
inline constexpr std::size_t kFtpUserMax = 63;
inline constexpr std::size_t kFtpPasswordMax = 31;
inline constexpr std::size_t kFtpDirectoryMax = 63;
inline constexpr std::size_t kFtpFileMax = 63;
inline constexpr std::size_t kFtpErrorTextMax = 103;
inline constexpr std::size_t kFtpArgumentMax = 127;
// One read of the control connection.
inline constexpr int kReplyReadMax = 1460;
inline constexpr std::size_t kDataBufferSize = 8192;
// A buffer with less room than this is written out.
inline constexpr std::size_t kDataBufferSlack = 1460;
inline constexpr int kReceiveBufferWanted = 16384;
inline constexpr int kReceiveBufferLeast = 1460;
inline constexpr int kQueueSlots = 5;

// Dialog 131's controls.
inline constexpr int kDownloadDialog = 131;
inline constexpr int kDlgAbort = 1031;
inline constexpr int kDlgProgress = 1032;
inline constexpr int kDlgFile = 1033;
inline constexpr int kDlgSize = 1034;
inline constexpr int kDlgStatus = 1035;
inline constexpr int kDlgHost = 1036;

// "%.2fM" above 1048576 bytes, "%d" up to 1024, "%.0fkb" between.
std::string FormatSize(int64_t n);

// Assembles the control connection's bytes into reply lines (CR LF or LF ends a line)
// and gives each complete reply once: a one-line reply, or the final "ddd " line of a
// "ddd-" reply. A line longer than one read is cut to it.
class FtpReplyLines {
public:
    // Feeds one read; the complete replies, in order.
    std::vector<std::string> Feed(const char* bytes, std::size_t length);
    void Clear();

private:
    std::string partial;
    bool overlong = false;
    // The code of the multi-line reply under way ("" for none).
    std::string multiCode;
};

// What a download shows.
class DownloadView {
public:
    virtual ~DownloadView() = default;
    virtual void SetText(int control, const std::string& text) = 0;
    virtual void SetProgress(int percent) = 0;
    // The close step runs again later (the dialog posts kCloseStepMessage to itself).
    virtual void PostCloseStep() = 0;
    // The download is over: 0 success, 1 failure.
    virtual void End(int result) = 0;
};

// One download as the dialog runs it.
struct DownloadRequest {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    std::string directory;
    std::string file;
    // Where the bytes go (not the server's name).
    std::string localFile;
};

class FtpDownload {
public:
    FtpDownload(DownloadView& view, win::HWND notify);
    ~FtpDownload();
    FtpDownload(const FtpDownload&) = delete;
    FtpDownload& operator=(const FtpDownload&) = delete;

    // The dialog's set-up: Reset, then the connection started.
    void Start(const DownloadRequest& target);
    // The state reset for a new download and its texts shown.
    void Reset(const DownloadRequest& target);
    void OnControlNotice(win::WPARAM socket, win::LPARAM reply);
    void OnDataNotice(win::WPARAM socket, win::LPARAM reply);
    // Abort, or Escape.
    void Abort();
    void CloseStep();
    // The dialog ends: every socket closed, the file closed.
    void Finish();

    // One complete reply line.
    void ProcessFtpRply(const std::string& reply);
    // What the control connection read (the line assembler, then each reply).
    void TakeReplyBytes(const char* bytes, std::size_t length);

    bool Failed() const { return downloadFailed; }
    bool Ended() const { return ended; }
    const std::string& ErrorText() const { return ftpErrorText; }
    int64_t BytesReceived() const { return bytesReceived; }
    int64_t BytesWritten() const { return bytesWritten; }
    std::string FormatProgress(int64_t n) const;

private:
    struct QueuedCommand {
        std::string command;
        std::string argument;
    };

    void ConnectStep();
    void CwdStep();
    void RetrieveStep();
    void SizeStep(const std::string& reply);
    // The reply to RETR has come: the data that waited is read.
    void StartReceiving();
    int QueueFtpCmd(const char* command, const std::string& argument);
    void SendFtpCmd();
    void RecvFtpRply();
    int InitDataConn();
    void AcceptDataConn();
    // Reads what the data socket has into the buffer and the file; `draining` reads
    // until nothing more comes and writes everything.
    void RecvData(bool draining);
    void FlushData();
    void CloseFtpConn(win::SOCKET& socket, bool intoFile);
    void CloseDataConn();
    void EndData();
    void FtpError(int code, const char* what);
    void Fail(const std::string& text);
    win::u_long GetLocalIp();
    int CreateLocalFile();
    void SetStatus(const char* text);
    void ShowReceived();
    void ClearQueue();
    static void CloseSocket(win::SOCKET& socket);

    DownloadView& view;
    win::HWND notify;
    DownloadRequest target;
    std::string ftpErrorText;
    bool downloadFailed = false;
    win::SOCKET control = win::INVALID_SOCKET;
    win::SOCKET listener = win::INVALID_SOCKET;
    win::SOCKET data = win::INVALID_SOCKET;
    bool connected = false;
    bool dataConnected = false;
    bool dataEnded = false;
    bool retrieveStarted = false;
    bool closing = false;
    bool replyToRetrSeen = false;
    bool dataReadWaiting = false;
    bool dataCloseWaiting = false;
    bool ended = false;
    std::array<QueuedCommand, kQueueSlots> queue;
    std::string commandText;
    std::size_t commandSent = 0;
    int64_t expectedSize = 0; // 0: not announced
    int64_t bytesReceived = 0;
    int64_t bytesWritten = 0;
    uint64_t closeWaitSince = 0;
    win::u_long serverAddress = 0;
    std::string portArgument;
    std::FILE* localFile = nullptr;
    FtpReplyLines lines;
    std::array<char, kDataBufferSize> dataBuffer{};
    std::size_t dataFill = 0;
};

} // namespace lumbra::mainclient
