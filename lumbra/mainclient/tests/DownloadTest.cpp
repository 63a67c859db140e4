// Dialog 131's FTP download: the size texts, the reply line assembler, the reply scripts
// against the scripted responder, and real transfers from pyftpdlib.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/DownloadWindow.h"
#include "lumbra/mainclient/FtpDownload.h"
#include "lumbra/mainclient/Resources.h"
#include "lumbra/mainclient/tests/TempFolder.h"
#include "peers/common/testing/ServerProcess.h"
#include "platform/ui/resources.h"
#include "platform/win/message.h"

#ifndef FTP_TEST_DIR
#error "FTP_TEST_DIR names the folder of the test servers"
#endif

namespace lumbra::mainclient {
namespace {

namespace fs = std::filesystem;

// The test servers are Python scripts run by this interpreter, so it must exist at this path.
constexpr const char* kPython = "/usr/bin/python3";
// The expected command logs below spell this text out; change them together.
constexpr const char* kTestPassword = "t3st-pass";

// Up to and including 1024 the plain number is shown, then kb up to and including 1048576, then M
// with two decimals: 3000000 / 1048576 gives 2.86. The last value does not fit in 32 bits and
// still comes out in M.
TEST(DownloadTexts, SizesAndProgress)
{
    struct Case {
        int64_t n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},      {512, "512"},        {1000, "1000"},     {1024, "1024"},
        {2048, "2kb"}, {1048576, "1024kb"}, {3000000, "2.86M"}, {int64_t{3} << 31, "6144.00M"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatSize(c.n), c.text) << c.n;
}

// Feed returns the replies completed by that read and keeps the unfinished rest. An empty line
// gives no reply, and neither does a line whose line feed has not arrived. Of a multi-line reply
// only the closing line comes out.
TEST(DownloadTexts, ReplyLinesAcrossReads)
{
    struct Case {
        std::vector<std::string> reads;
        std::vector<std::string> replies;
    };
    // Longer than the assembler keeps. "500 " takes 4 characters, so kReplyReadMax - 4 of the x
    // remain.
    const std::string longLine(2000, 'x');
    const Case cases[] = {
        {{"220 ready\r\n"}, {"220 ready"}},
        {{"22", "0 rea", "dy\r\n"}, {"220 ready"}},
        {{"125 open\r\n226 done\r\n"}, {"125 open", "226 done"}},
        {{"220-Welcome\r\n220-to the\r\n", " server\r\n220 ready\r\n331 pw\r\n"}, {"220 ready", "331 pw"}},
        // A different code inside a multi-line reply is part of its text.
        {{"230-hello\r\n200 not yet\r\n230 done\r\n"}, {"230 done"}},
        {{"250 ok\n", "\r\n", "257 \"/\"\r"}, {"250 ok"}},
        {{"500 " + longLine + "\r\n"}, {"500 " + longLine.substr(0, kReplyReadMax - 4)}},
    };
    for (const Case& c : cases) {
        // One assembler for the reads of a case, a new one for the next, since it carries the
        // unfinished line from read to read.
        FtpReplyLines lines;
        std::vector<std::string> got;
        for (const std::string& r : c.reads)
            for (std::string& reply : lines.Feed(r.data(), r.size()))
                got.push_back(std::move(reply));
        EXPECT_EQ(got, c.replies) << c.reads[0];
    }
}

// Runs the real dialog against a server process on this machine, inside a temporary folder. A test
// starts the server, calls DownloadDialog, which returns when the dialog ends, then checks the
// error text, the part file and the logs.
class DownloadTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        // First, because `dir` is used two lines below.
        TempFolderTest::SetUp();
        win::SetResourceTable(&MainClientResources());
        // The request's local path lies in this folder, so it has to exist before a download
        // starts.
        fs::create_directories(dir / "upgrades");
    }
    void TearDown() override
    {
        // Removes the observer before the base class tears down, so a press meant for one test
        // cannot reach the next.
        SetDownloadObserver(nullptr);
        TempFolderTest::TearDown();
    }
    static std::string Script(const std::string& dir) { return std::string(FTP_TEST_DIR) + "/" + dir; }
    // Waits for a test server to end by itself (it ends when the client has gone).
    static void AwaitEnd(peertest::ServerProcess& server)
    {
        // Blocks until the process has ended, so its log is complete when the test reads it.
        int status = 0;
        ::waitpid(server.pid, &status, 0);
        // The child is already reaped and its number may be reused, so the object must not go on
        // holding it.
        server.pid = -1;
    }
    // Turns a log into one line for comparison. The last line break becomes a comma too, which is
    // why the expected logs end in one.
    static std::string Lines(const std::string& text)
    {
        std::string out = text;
        for (char& c : out)
            if (c == '\n')
                c = ',';
        return out;
    }
    // The local file name is relative and uses a backslash; the tests find the file as
    // upgrades/download.part under `dir`.
    DownloadRequest Request(int port, const std::string& directory, const std::string& file)
    {
        return {"127.0.0.1", port, "casino", kTestPassword, directory, file, "upgrades\\download.part"};
    }
    // Presses `control` of the dialog when its status first reads `status`.
    static void PressAt(const std::string& status, int control)
    {
        // `pressed` lives in the stored function, so the button is pressed once even if the same
        // status is reported again. The status must match exactly, including the leading space in
        // " connecting.".
        SetDownloadObserver(
            [status, control, pressed = false](win::HWND dialog, const std::string& s) mutable {
                if (!pressed && s == status) {
                    pressed = true;
                    // Posted, not sent: the observer returns to the dialog before the command is
                    // handled.
                    win::PostMessage(dialog, win::WM_COMMAND, static_cast<win::WPARAM>(control), 0);
                }
            });
    }
};

// Steps for the responder, one per line: "expect" waits for a command, "send" answers. The doubled
// backslashes put the characters \r\n into the script as text, while the real line break ends the
// step.
constexpr const char* kLogin = "send 220 ready.\\r\\n\n"
                               "expect USER\nsend 331 Password required.\\r\\n\n"
                               "expect PASS\nsend 230 Logged in.\\r\\n\n"
                               "expect PWD\nsend 257 \"/\" is the current directory.\\r\\n\n";
// Continues kLogin up to the RETR command and stops there, so a case can add the answer it wants
// to try. The responder opens the data connection before it confirms PORT.
constexpr const char* kToRetr = "expect CWD\nsend 250 ok.\\r\\n\n"
                                "expect PORT\nconnect\nsend 200 Active data connection established.\\r\\n\n"
                                "expect TYPE\nsend 200 Type set to: Binary.\\r\\n\n"
                                "expect RETR\n";
// The commands of a complete download in the order the server logs them. QUIT follows although the
// scripts have no step waiting for it.
const std::string kNormalLog = "USER casino,PASS t3st-pass,PWD,CWD /pub,PORT,TYPE I,RETR up.bin,QUIT,";

// Each script plays one course of the conversation. The size named in the 150 reply governs the
// file: 6000 bytes sent with 5000 announced leave 5000, 2000 of 5000 is a failure that keeps the
// 2000, and without a size all 7000 are written.
TEST_F(DownloadTest, ReplyScripts)
{
    struct Case {
        const char* name;
        std::string script;
        const char* directory;
        int failed;
        // "Error!" is also what a successful download leaves, so this text alone does not tell
        // failure from success; `failed` does.
        const char* error;
        int64_t fileSize; // -1: not checked
        std::string log;
        // With a status here the case presses `press` when the dialog first shows it, and the log
        // is not compared.
        const char* pressAt = nullptr;
        int press = 0;
    };
    const std::vector<Case> cases = {
        {"the normal course; a size caps what is written",
         std::string(kLogin) + kToRetr +
             "send 150 Opening BINARY mode (5000 bytes).\\r\\n\n"
             "data 6000\ndataclose\nsend 226 Transfer complete.\\r\\n\n",
         "/pub", 0, "Error!", 5000, kNormalLog},
        {"the data before the reply that gives its size",
         std::string(kLogin) + kToRetr +
             "data 6000\ndataclose\n"
             "send 150 Opening BINARY mode (5000 bytes).\\r\\n\n"
             "send 226 Transfer complete.\\r\\n\n",
         "/pub", 0, "Error!", 5000, kNormalLog},
        {"a 421 greeting", "send 421 Too many connections.\\r\\n\n", "/pub", 1, "Ftp Error4!", -1,
         "ABOR,QUIT,"},
        {"530 to PASS",
         "send 220 ready.\\r\\n\nexpect USER\nsend 331 Password required.\\r\\n\n"
         "expect PASS\nsend 530 Authentication failed.\\r\\n\n",
         "/pub", 1, "FTP Cmd: PASS:  Authentication failed.", -1, "USER casino,PASS t3st-pass,ABOR,QUIT,"},
        {"550 to RETR, then ABOR and QUIT", std::string(kLogin) + kToRetr + "send 550 No such file.\\r\\n\n",
         "/pub", 1, "FTP Cmd: RETR:  No such file.", 0,
         "USER casino,PASS t3st-pass,PWD,CWD /pub,PORT,TYPE I,RETR up.bin,ABOR,QUIT,"},
        {"500 keeps the first text",
         "send 220 ready.\\r\\n\nexpect USER\nsend 500 Command not understood.\\r\\n\n", "/pub", 1, "Error!",
         -1, "USER casino,ABOR,QUIT,"},
        {"a 150 without a size writes everything",
         std::string(kLogin) + kToRetr +
             "send 150 File status okay; about to open data connection.\\r\\n\n"
             "data 7000\ndataclose\nsend 226 Transfer complete.\\r\\n\n",
         "/pub", 0, "Error!", 7000, kNormalLog},
        {"two replies in one read and a multi-line greeting in two",
         "send 220-Welcome\\r\\n220-to the\n"
         "send  server\\r\\n220 ready.\\r\\n\n"
         "expect USER\nsend 331 Password required.\\r\\n\n"
         "expect PASS\nsend 230-Hello\\r\\n230 Logged in.\\r\\n\n"
         "expect PWD\nsend 257 \"/\" is the current directory.\\r\\n\n" +
             std::string(kToRetr) +
             "data 3000\ndataclose\nsend 125 Data connection already open. Transfer starting.\\r\\n226 "
             "Transfer "
             "complete.\\r\\n\n",
         "/pub", 0, "Error!", 3000, kNormalLog},
        {"an empty directory fetches from the top folder",
         std::string(kLogin) + "expect PORT\nconnect\nsend 200 Active data connection established.\\r\\n\n"
                               "expect TYPE\nsend 200 Type set to: Binary.\\r\\n\nexpect RETR\n"
                               "send 125 Data connection already open. Transfer starting.\\r\\n\n"
                               "data 100\ndataclose\nsend 226 Transfer complete.\\r\\n\n",
         "", 0, "Error!", 100, "USER casino,PASS t3st-pass,PWD,PORT,TYPE I,RETR up.bin,QUIT,"},
        {"the data connection lost during the transfer",
         std::string(kLogin) + kToRetr +
             "send 150 Opening BINARY mode (5000 bytes).\\r\\n\n"
             "data 2000\ndataclose\nsend 226 Transfer complete.\\r\\n\n",
         "/pub", 1, "recv() failed, WSAECONNRESET: Connection reset by peer", 2000, kNormalLog},
        {"the server leaving before the download is done", "send 220 ready.\\r\\n\nexpect USER\nclose\n",
         "/pub", 1, "FD_CLOSE failed, WSAECONNRESET: Connection reset by peer", -1, "USER casino,"},
        {"Abort before the connection is up", "", "/pub", 1, "User abort", -1, "", " connecting.", kDlgAbort},
        {"Escape before the greeting", "", "/pub", 1, "User abort", -1, "", " connecting.", win::IDCANCEL},
        {"Abort during the transfer",
         std::string(kLogin) + kToRetr + "send 150 Opening BINARY mode (50000 bytes).\\r\\n\ndata 1000\n",
         "/pub", 1, "User abort", -1, "", " receiving update", kDlgAbort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DownloadDialog writes this file; one left by the previous case would mix with the new
        // one.
        fs::remove(dir / "dbg.txt");
        // Written before the responder starts, because it is handed the path as an argument.
        WriteFile("script.txt", c.script);
        peertest::ServerProcess server(
            {kPython, Script("responder.py"), (dir / "script.txt").string(), (dir / "log.txt").string()}, 1);
        // The port comes from the running process; without one the dialog would have nothing to
        // connect to.
        ASSERT_GT(server.ports["ftp"], 0);
        // Set for each case in both branches, so an observer from an earlier case is never left in
        // place.
        if (c.pressAt)
            PressAt(c.pressAt, c.press);
        else
            SetDownloadObserver(nullptr);
        // The exact non-zero value is not part of the test, so both sides are reduced to yes or
        // no.
        EXPECT_EQ(DownloadDialog(Request(server.ports["ftp"], c.directory, "up.bin"), nullptr) != 0,
                  c.failed != 0);
        EXPECT_EQ(GetDownloadError(), c.error);
        // Must come before the log is read: the client's last commands may still be on their way
        // when the dialog returns.
        AwaitEnd(server);
        // The part file is not removed between cases, so where a download ends before the transfer
        // its size could be an earlier case's. The 550 case expects 0: the file is there but
        // empty.
        if (c.fileSize >= 0) {
            EXPECT_EQ(static_cast<int64_t>(fs::file_size(dir / "upgrades" / "download.part")), c.fileSize);
        }
        if (!c.pressAt) {
            EXPECT_EQ(Lines(ReadFile("log.txt")), c.log);
        }
    }
}

// No server is started, because the name lookup must fail before any connection. The error text
// carries the host name as it was given.
TEST_F(DownloadTest, AHostWithoutAddressEndsTheDialogAtOnce)
{
    // A name no resolver could answer (a label may not start with "-").
    DownloadRequest request = Request(21, "/pub", "up.bin");
    request.host = "-nohost-";
    EXPECT_NE(DownloadDialog(request, nullptr), 0);
    EXPECT_EQ(GetDownloadError(), "Can't connect to FTPserver :-nohost- !");
}

// Downloads from a real FTP server: first two files compared byte by byte, then a wrong password
// and a missing file against the same process.
TEST_F(DownloadTest, FromPyftpdlib)
{
    fs::create_directories(dir / "root" / "pub");
    // 3145805 bytes, so the transfer takes many reads and does not end on a round block size.
    std::string big(3 * 1024 * 1024 + 77, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131 + i / 4096) & 255);
    // `root` is the folder the server offers, so pub is seen by the client as /pub.
    WriteFile("root/pub/big.bin", big);
    WriteFile("root/top.bin", big.substr(0, 100000));
    peertest::ServerProcess server({kPython, Script("pyftpd.py"), (dir / "root").string(), kTestPassword}, 1);
    ASSERT_GT(server.ports["ftp"], 0);
    const int port = server.ports["ftp"];
    struct Case {
        const char* directory;
        const char* file;
        // A pointer, so the table does not copy the 3 MB text.
        const std::string* expected;
    };
    const std::string top = big.substr(0, 100000);
    // The large file comes first: the 100000 bytes of the second must replace it, not overwrite
    // just its beginning. The empty directory fetches from the server's top folder.
    for (const Case& c : {Case{"/pub", "big.bin", &big}, Case{"", "top.bin", &top}}) {
        SCOPED_TRACE(c.file);
        // Stops the test on failure and prints the download's own error text, since comparing the
        // file would then say nothing.
        ASSERT_EQ(DownloadDialog(Request(port, c.directory, c.file), nullptr), 0) << GetDownloadError();
        // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of bytes.
        EXPECT_TRUE(ReadFile("upgrades/download.part") == *c.expected);
        const std::string n = std::to_string(c.expected->size());
        // The file size twice, on a line each. The second round finds only its own numbers, so a
        // download starts this file anew.
        EXPECT_EQ(ReadFile("dbg.txt"), n + "\n" + n + "\n");
    }
    DownloadRequest wrong = Request(port, "/pub", "big.bin");
    wrong.password = "wrong";
    EXPECT_NE(DownloadDialog(wrong, nullptr), 0);
    EXPECT_EQ(GetDownloadError(), "FTP Cmd: PASS:  Authentication failed.");
    DownloadRequest missing = Request(port, "/pub", "none.bin");
    // Login succeeds here and the failure comes from the RETR command.
    EXPECT_NE(DownloadDialog(missing, nullptr), 0);
    // rfind with position 0 tests for a prefix: the words after it are the server's own and are
    // left open.
    EXPECT_EQ(GetDownloadError().rfind("FTP Cmd: RETR:  ", 0), 0u) << GetDownloadError();
}

} // namespace
} // namespace lumbra::mainclient
