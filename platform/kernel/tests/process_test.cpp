/*
 * Starts a real child program through the Win32-style process calls and compares what it received,
 * and how it ended, with what was asked. RunChild starts it, waits for its end and parses the
 * report file the child leaves in its current folder; the tests of time-outs, termination and
 * opening by id hold the handles themselves, since they act while the child still runs. The two
 * tests at the end start no process and call the command-line splitter and the startup record
 * directly. Current folder, environment and virtual clock belong to the whole test process, so
 * these tests cannot run side by side in one process.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/tests/path_fixture.h"

namespace {

// ParseReport fills these members by position, so their order must stay the order in which the
// child writes its fields.
struct Report {
    int show = -1;
    std::string commandLine, tail, cwd;
    bool instance = false;
    std::string args; // /proc/<pid>/cmdline: NUL after each argument
};

// Goes by each field's length and not by line feeds, so a value may itself hold line feeds or
// NULs. A length line without its line feed, or a count of fields other than six, gives nullopt; a
// length that is no number throws from std::stoul.
std::optional<Report> ParseReport(const std::string& text)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < text.size()) {
        size_t nl = text.find('\n', i);
        if (nl == std::string::npos)
            return std::nullopt;
        size_t len = std::stoul(text.substr(i, nl - i));
        fields.push_back(text.substr(nl + 1, len));
        // The last 1 skips the line feed after the bytes. For "3\none\n", nl is 1 and len is 3, so
        // i becomes 6, the end of the text.
        i = nl + 1 + len + 1;
    }
    // A report caught before all its fields are written ends here; the WinExec test takes that as
    // "not ready" and reads again.
    if (fields.size() != 6)
        return std::nullopt;
    return Report{std::stoi(fields[0]), fields[1], fields[2], fields[3], fields[4] == "1", fields[5]};
}

class ProcessTest : public TempDriveTest {
protected:
    void SetUp() override
    {
        // The base class comes first because root is used right after it.
        TempDriveTest::SetUp();
        // The program as it lies in a module folder: no extension, its own case.
        folder = root / "dir with blank";
        fs::create_directories(folder / "Work");
        // The tests spell this name "procchild.EXE" or "PROCCHILD.exe", so each start also checks
        // that the lookup ignores case and drops the extension.
        fs::create_symlink(PROCESS_CHILD, folder / "ProcChild");
        // Program names without a folder, and the relative folder "WORK", are looked up from here.
        fs::current_path(folder);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves the virtual clock on, and later tests in
        // this process would then wait on a clock that nobody moves.
        win::clock::SetVirtual(false);
        TempDriveTest::TearDown();
    }

    // Starts the child with the given command line; waits for it; returns its report.
    std::optional<Report> RunChild(const std::string& cmd, const char* cwd, int show, win::DWORD* exitCode)
    {
        // CreateProcess takes a writable command line, so it gets a copy with its own NUL.
        std::vector<char> line(cmd.begin(), cmd.end());
        line.push_back('\0');
        win::STARTUPINFO si;
        // Without this flag wShowWindow is ignored.
        si.dwFlags = win::STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<win::WORD>(show);
        win::PROCESS_INFORMATION pi;
        if (!win::CreateProcess(nullptr, line.data(), nullptr, nullptr, win::FALSE, 0, nullptr, cwd, &si,
                                &pi)) {
            ADD_FAILURE() << "CreateProcess failed: " << win::GetLastError();
            return std::nullopt;
        }
        EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, win::INFINITE), win::WAIT_OBJECT_0);
        EXPECT_TRUE(win::GetExitCodeProcess(pi.hProcess, exitCode));
        // Once the process has ended, its thread handle must be signalled too, so a wait of 0 is
        // enough.
        EXPECT_EQ(win::WaitForSingleObject(pi.hThread, 0), win::WAIT_OBJECT_0);
        EXPECT_TRUE(win::CloseHandle(pi.hProcess));
        EXPECT_TRUE(win::CloseHandle(pi.hThread));
        // Any non-null cwd is taken to mean Work, whatever its spelling; a caller that passes
        // another folder would get the wrong report.
        fs::path where = cwd ? folder / "Work" : folder;
        return ParseReport(Slurp(where / "child-report.txt"));
    }

    fs::path folder;
};

TEST_F(ProcessTest, ChildGetsItsExactCommandLineShowCommandAndFolder)
{
    std::string allBytes;
    // Every byte value but 0, which would end the C string. The line feed among them is why the
    // report gives lengths.
    for (int c = 1; c < 256; ++c)
        allBytes += static_cast<char>(c);
    // The tail must arrive byte for byte: trailing blanks, quotes and backslashes included. 150000
    // bytes is more than Linux takes as one argument (131072 with 4 KiB pages), so the line has to
    // reach the child by another way than its arguments.
    const std::string tails[] = {
        "",
        "one",
        "runs   of    blanks   at the end   ",
        "\"quoted \\\"arg\\\"\"  x\\\\\"y  '",
        "/NAME:bob /PORT:7000  /IPADR:127.0.0.1 /PASS:p w /PATH:C:\\CORVEL\\VIRU.BMG",
        std::string(150000, 'L'),
        allBytes,
    };
    int show = 0;
    for (const std::string& tail : tails) {
        std::string cmd = "procchild.EXE " + tail;
        win::DWORD code = 0;
        auto r = RunChild(cmd, "WORK", show, &code);
        ASSERT_TRUE(r) << tail.substr(0, 30);
        // None of these tails begins with a word the child acts on, so it falls through to 7.
        EXPECT_EQ(code, 7u);
        EXPECT_EQ(r->show, show);
        EXPECT_EQ(r->commandLine, cmd);
        EXPECT_EQ(r->tail, tail);
        EXPECT_EQ(r->cwd, (folder / "Work").string());
        EXPECT_TRUE(r->instance);
        // Its arguments, readable by every local user, hold the program alone.
        EXPECT_EQ(r->args, (folder / "ProcChild").string() + '\0');
        // Gives 0, 3, 6, 9, 1, 4, 7 for the seven tails: a different show command each time, all
        // within 0 to 10.
        show = (show + 3) % 11;
    }
}

TEST_F(ProcessTest, ClockStartFixesTheVirtualClocksWallTime)
{
    struct {
        const char* clock;
        const char* start;
        bool fixed;
    } cases[] = {{"virtual", "1767268800", true}, {"virtual", "17x", false}, {"real", "1767268800", false}};
    // CreateProcess gets no environment block here, so the child inherits these variables. The
    // start counts only with the virtual clock and only when all of it is a number: "17x" is
    // refused whole and not read as 17.
    for (auto c : cases) {
        ::setenv("WIN_CLOCK", c.clock, 1);
        ::setenv("WIN_CLOCK_START", c.start, 1);
        win::DWORD code = 1;
        RunChild("procchild wall", nullptr, 1, &code);
        ::unsetenv("WIN_CLOCK");
        ::unsetenv("WIN_CLOCK_START");
        EXPECT_EQ(code, 0u);
        long long wall = std::stoll(Slurp(folder / "child-wall.txt"));
        // The hour of margin tells the time of day from a clock that merely began at the given
        // second and ran on.
        if (c.fixed)
            EXPECT_EQ(wall, 1767268800) << c.clock << " " << c.start;
        else
            EXPECT_GT(wall, 1767268800 + 3600) << c.clock << " " << c.start << ": the time of day";
    }
}

TEST_F(ProcessTest, QuotedProgramPathAndBlanksBeforeTheTail)
{
    // The closing quote ends the program name. The four blanks after it stay in the command line
    // but not in the tail, while the three before x stay in both; the child's atoi stops at the
    // first of them and gives 42.
    std::string cmd = "\"C:\\dir with blank\\PROCCHILD.exe\"    exit=42   x";
    win::DWORD code = 0;
    auto r = RunChild(cmd, nullptr, win::SW_SHOWMAXIMIZED, &code);
    ASSERT_TRUE(r);
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(r->commandLine, cmd);
    EXPECT_EQ(r->tail, "exit=42   x");
    EXPECT_EQ(r->cwd, folder.string()); // the parent's folder
    EXPECT_EQ(r->show, win::SW_SHOWMAXIMIZED);
}

TEST_F(ProcessTest, WinExecStartsWithTheShowCommand)
{
    // WinExec reports success by a value above 31; lower values are error codes.
    EXPECT_GT(win::WinExec("ProcChild.exe  exit=1", win::SW_HIDE), 31u);
    // WinExec gives no handle: the report shows that it ran.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::optional<Report> r;
    // The file can exist before the child has finished writing it, so an incomplete report means
    // another try until the deadline.
    while (!r && std::chrono::steady_clock::now() < deadline) {
        if (fs::exists("child-report.txt"))
            r = ParseReport(Slurp("child-report.txt"));
        if (!r)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->show, win::SW_HIDE);
    EXPECT_EQ(r->commandLine, "ProcChild.exe  exit=1");
    EXPECT_EQ(r->tail, "exit=1");
}

TEST_F(ProcessTest, FailuresGiveTheSystemsCodes)
{
    Put("dir with blank/notaprogram", "just text");
    // A missing file in an existing folder and a missing folder have different codes. A file that
    // exists but cannot be run gives a third, and a path that climbs above the drive's root counts
    // as not found.
    EXPECT_EQ(win::WinExec("nosuch.exe", win::SW_SHOWNORMAL), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(win::WinExec(".\\nofolder\\x.exe", win::SW_SHOWNORMAL), win::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(win::WinExec("notaprogram.exe", win::SW_SHOWNORMAL), win::ERROR_BAD_FORMAT);
    EXPECT_EQ(win::WinExec("..\\..\\..\\..\\bin\\true", win::SW_SHOWNORMAL), win::ERROR_PATH_NOT_FOUND);

    char cmd[] = "procchild.exe";
    win::STARTUPINFO si;
    win::PROCESS_INFORMATION pi;
    EXPECT_FALSE(
        win::CreateProcess(nullptr, cmd, nullptr, nullptr, win::FALSE, 0, nullptr, "nowhere", &si, &pi));
    // The program itself exists here, so the code must come from the missing start folder.
    EXPECT_EQ(win::GetLastError(), win::ERROR_DIRECTORY);
    EXPECT_EQ(win::WaitForSingleObject(nullptr, 0), win::WAIT_FAILED);
}

TEST_F(ProcessTest, WaitsTimeOutOnTheLayerClock)
{
    char cmd[] = "procchild.exe wait=go.txt";
    win::STARTUPINFO si;
    win::PROCESS_INFORMATION pi;
    ASSERT_TRUE(
        win::CreateProcess(nullptr, cmd, nullptr, nullptr, win::FALSE, 0, nullptr, nullptr, &si, &pi));
    win::DWORD code = 0;
    // A time-out of 0 polls. The child cannot have ended yet, as go.txt does not exist.
    EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, 0), win::WAIT_TIMEOUT);
    EXPECT_TRUE(win::GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, win::STILL_ACTIVE);

    win::clock::SetVirtual(true);
    // 0xdead is none of the wait's results, so it marks a wait that has not returned.
    std::atomic<win::DWORD> result{0xdead};
    std::thread waiter([&] { result = win::WaitForSingleObject(pi.hProcess, 300000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the wait begin
    // One millisecond short of the 300000 asked for, so the wait must still be running.
    win::clock::Advance(299999);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result, 0xdeadu); // not before the time-out
    // Passing it ends the wait (a waiter that began late needs a little more).
    while (result == 0xdead) {
        win::clock::Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    waiter.join();
    EXPECT_EQ(result, win::WAIT_TIMEOUT);

    Put("dir with blank/go.txt");
    // The virtual clock stands still now, so this wait has to end through the child's exit and not
    // through time passing.
    EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, win::INFINITE), win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 3u);
    win::CloseHandle(pi.hProcess);
    win::CloseHandle(pi.hThread);
    // A closed handle is no longer valid, so closing it again must fail.
    EXPECT_FALSE(win::CloseHandle(pi.hProcess));
}

TEST_F(ProcessTest, TerminatedChildEndsWithTheGivenCode)
{
    char cmd[] = "procchild.exe wait=never.txt";
    win::STARTUPINFO si;
    win::PROCESS_INFORMATION pi;
    ASSERT_TRUE(
        win::CreateProcess(nullptr, cmd, nullptr, nullptr, win::FALSE, 0, nullptr, nullptr, &si, &pi));
    // never.txt is not created, and the child's own codes for this command are 3 and 4, so 77 can
    // come from this call alone.
    EXPECT_TRUE(win::TerminateProcess(pi.hProcess, 77));
    EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, win::INFINITE), win::WAIT_OBJECT_0);
    win::DWORD code = 0;
    win::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 77u);
    win::CloseHandle(pi.hProcess);
    win::CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, OpenProcessWaitsForAnyProcessByItsId)
{
    char cmd[] = "procchild.exe wait=go.txt";
    win::STARTUPINFO si;
    win::PROCESS_INFORMATION pi;
    ASSERT_TRUE(
        win::CreateProcess(nullptr, cmd, nullptr, nullptr, win::FALSE, 0, nullptr, nullptr, &si, &pi));
    win::HANDLE other = win::OpenProcess(win::SYNCHRONIZE, win::FALSE, pi.dwProcessId);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(win::WaitForSingleObject(other, 0), win::WAIT_TIMEOUT);
    Put("dir with blank/go.txt");
    EXPECT_EQ(win::WaitForSingleObject(other, win::INFINITE), win::WAIT_OBJECT_0);
    win::DWORD code = 1;
    EXPECT_TRUE(win::GetExitCodeProcess(other, &code));
    // The child ended with 3, yet a handle opened by id gives 0: the real code is to be had from
    // the handle that CreateProcess returned.
    EXPECT_EQ(code, 0u);
    win::CloseHandle(other);
    win::CloseHandle(pi.hProcess);
    win::CloseHandle(pi.hThread);
    EXPECT_EQ(win::OpenProcess(win::SYNCHRONIZE, win::FALSE, 0), nullptr);
    // An id that no process has; the call must fail at once and not hand out a handle that can't
    // be waited on.
    EXPECT_EQ(win::OpenProcess(win::SYNCHRONIZE, win::FALSE, 0x3ffffff0), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);
}

TEST_F(ProcessTest, SpawnWaitsAndReturnsTheExitCode)
{
    // The name comes twice, first as the program to start and then as the first word of the
    // command line; the words are joined with one blank, and the null ends the list.
    EXPECT_EQ(win::_spawnl(win::_P_WAIT, "procchild.exe", "procchild.exe", "exit=5", nullptr), 5);
    auto r = ParseReport(Slurp("child-report.txt"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->commandLine, "procchild.exe exit=5");
    EXPECT_EQ(r->show, win::SW_SHOWDEFAULT);
    // Cleared so that ENOENT must come from the call below.
    errno = 0;
    EXPECT_EQ(win::_spawnl(win::_P_WAIT, "gone.exe", "gone.exe", nullptr), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(CommandLine, TailAndWords)
{
    struct Case {
        const char* line;
        const char* tail;
        std::vector<std::string> words;
    };
    // The tail is raw text; the words have their quotes worked out. An odd backslash before a
    // quote makes the quote a plain character (c\"d gives c"d). Two of them give one backslash and
    // the quote opens a group (\\"e f" gives \e f). Backslashes with no quote after them stay as
    // they are.
    const Case cases[] = {
        {"prog", "", {"prog"}},
        {"prog   a  b ", "a  b ", {"prog", "a", "b"}},
        {"\"C:\\a b\\prog.exe\" x", "x", {"C:\\a b\\prog.exe", "x"}},
        {"p \"a b\" c\\\"d \\\\\"e f\"", "\"a b\" c\\\"d \\\\\"e f\"", {"p", "a b", "c\"d", "\\e f"}},
        {"p a\\\\b", "a\\\\b", {"p", "a\\\\b"}},
        {"\tp\t", "p\t", {"p"}}, // a leading blank is an empty program name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::detail::CommandLineTail(c.line), c.tail) << c.line;
        EXPECT_EQ(win::detail::SplitCommandLine(c.line), c.words) << c.line;
    }
}

TEST(StartupRecord, RoundTripsAndRefusesAnythingElse)
{
    win::detail::StartupRecord r{3, "x.exe  a\tb"};
    auto bytes = win::detail::SerializeStartupRecord(r);
    auto back = win::detail::ParseStartupRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->showCommand, 3);
    EXPECT_EQ(back->commandLine, r.commandLine);

    // Each change is made to a fresh copy of the good record, so each refusal has one cause.
    auto broken = [&](auto change) {
        auto b = bytes;
        change(b);
        return win::detail::ParseStartupRecord(b).has_value();
    };
    // One byte too few and one too many are both refused: the record must fill its buffer exactly.
    EXPECT_FALSE(broken([](auto& b) { b.pop_back(); }));
    EXPECT_FALSE(broken([](auto& b) { b.push_back('x'); }));
    EXPECT_FALSE(broken([](auto& b) { b[0] = 'X'; }));
    EXPECT_FALSE(broken([](auto& b) { b[7] = 1; }));  // show command out of range
    EXPECT_FALSE(broken([](auto& b) { b[13] = 0; })); // NUL inside the command line
    EXPECT_FALSE(broken([](auto& b) { b.resize(5); }));
}

} // namespace
