// Strings, files, command lines, the application's start and end, image lists, and
// what happens to an error thrown out of a handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/afx/tests/afx_test_util.h"
#include "platform/ui/automation.h"

using namespace afx;
using namespace afxtest;

namespace {

// The process id keeps runs that overlap apart. Tests in one process get the same directory, and
// each removes it at its end.
std::filesystem::path TempDir()
{
    auto d = std::filesystem::temp_directory_path() / ("afx-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// Binary mode keeps the given line ends as they are. The temporary stream closes at the end of the
// statement, so the bytes can be read back at once.
void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(CStringTest, KeepsZeroBytesAndCutsWithinBounds)
{
    // The length is given because the literal holds a zero byte; counting up to the terminator
    // would stop at 2. Finding 'c' at 3 shows that searches go past that byte too.
    CString s("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.Find('c'), 3);
    EXPECT_EQ(s.Mid(2).GetLength(), 3);
    EXPECT_EQ(s.Right(2), "cd");
    // Out-of-range arguments are cut to the string: 99 gives all 5 bytes, a start of -4 counts as
    // 0, and a start of 7 gives an empty string. Reading index 9 gives a zero byte.
    EXPECT_EQ(s.Left(99).GetLength(), 5);
    EXPECT_EQ(s.Mid(-4, 2).GetLength(), 2);
    EXPECT_TRUE(s.Mid(7).IsEmpty());
    EXPECT_EQ(s.Find("cd", 9), -1);
    EXPECT_EQ(s[9], '\0');
    CString t = "  Mixed Case \r\n";
    t.TrimLeft();
    t.TrimRight();
    EXPECT_EQ(t.MakeUpper(), "MIXED CASE");
    EXPECT_EQ(CString("a") + "b" + CString('c', 2), "abcc");
    EXPECT_LT(CString("abc"), CString("abd"));
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    CString f;
    f.Format("$%.2f / %d", 12.5, 7);
    EXPECT_EQ(f, "$12.50 / 7");
    UseTestResources();
    EXPECT_TRUE(f.LoadString(kSheetTitle));
    EXPECT_EQ(f, "ECASH OPERATIONS");
    // A failed load also empties the string, so the title loaded just before does not linger.
    EXPECT_FALSE(f.LoadString(4242));
    EXPECT_TRUE(f.IsEmpty());
}

TEST(FileTest, FailuresThrowWithTheNameAndCause)
{
    auto dir = TempDir();
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    };
    // Three failures with different causes: a name that does not exist, a directory opened as a
    // file, and an empty path.
    const Case cases[] = {
        {(dir / "missing.bin").string(), CFile::modeRead, CFileException::fileNotFound},
        {dir.string(), CFile::modeRead, CFileException::accessDenied},
        {"", CFile::modeRead, CFileException::badPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            CFile f(c.path.c_str(), c.flags);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "opened";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, c.path.c_str());
            // An empty path leaves no name to look for in the text.
            if (!c.path.empty()) {
                EXPECT_NE(e.GetErrorText().Find(c.path.c_str()), -1);
            }
        }
    }
    // A short file reads what is there; a write to a read-only one throws.
    WriteFile(dir / "short.bin", std::string("\x01\x02\0\x04", 4));
    CFile f((dir / "short.bin").string().c_str(), CFile::modeRead);
    EXPECT_EQ(f.GetLength(), 4u);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 4u);
    EXPECT_EQ(buf[3], 4);
    // At the end of the file a read gives 0 instead of throwing.
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(f.Seek(1, CFile::begin), 1);
    // Offset 1 holds the second byte written, 0x02.
    EXPECT_EQ(f.Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 2);
    EXPECT_THROW(f.Write("x", 1), CFileException);
    f.Close();
    EXPECT_THROW(f.Read(buf, 1), CFileException);
    // Written and read back through the layer's paths.
    {
        // The inner scope matters: w is never closed by hand, so its destructor must finish the
        // file before r opens it.
        CFile w((dir / "out.bin").string().c_str(), CFile::modeCreate | CFile::modeWrite);
        w.Write("abc", 3);
    }
    // The name differs from the one written only in case, and must still find the file.
    CFile r((dir / "OUT.BIN").string().c_str(), CFile::modeRead);
    EXPECT_EQ(r.GetLength(), 3u);
    std::filesystem::remove_all(dir);
}

TEST(FileTest, TextLinesEndInLfWhateverTheFileUses)
{
    auto dir = TempDir();
    // Mixes CR LF, a bare LF, a blank line and a last line without an end. Each line end must come
    // out as a single "\n", and none is added to the last line.
    WriteFile(dir / "terms.txt", "one\r\ntwo\nthree\r\n\r\nlast without end");
    CStdioFile f((dir / "terms.txt").string().c_str(), CFile::modeRead | CFile::typeText);
    std::vector<std::string> lines;
    char buf[3000];
    while (f.ReadString(buf, sizeof buf))
        lines.emplace_back(buf);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\n", "three\n", "\n", "last without end"}));
    // A line longer than the buffer comes in pieces, none past the buffer.
    f.SeekToBegin();
    // Room for three characters and the terminator. "one" fills it, so its line end comes as a
    // piece of its own; the 16 characters of the last line give five pieces of three and then "d".
    char small[4];
    std::vector<std::string> pieces;
    while (f.ReadString(small, sizeof small))
        pieces.emplace_back(small);
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], "one");
    EXPECT_EQ(pieces[1], "\n");
    EXPECT_EQ(pieces.back(), "d");
    f.SeekToBegin();
    CString line;
    std::vector<std::string> whole;
    // The blank fourth line must not end the loop; only the end of the file does, hence five
    // lines.
    while (f.ReadString(line))
        whole.push_back(line.str());
    EXPECT_EQ(whole.back(), "last without end");
    EXPECT_EQ(whole.size(), 5u);
    std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, WordsFlagsAndTheFirstFileName)
{
    struct Case {
        const char* line;
        int command;
        const char* file;
    };
    // Words that begin with '/' or '-' are flags, and the first other word is the file to open.
    // Quotes hold a name with blanks together. Without them the first line breaks inside its /PATH
    // value, so "Files\VIRU.BMG" is taken as the file.
    const Case cases[] = {
        {"/NAME:bob /PORT:12345  /IPADR:10.0.0.7 /PASS:pw /PATH:C:\\Corvel Files\\VIRU.BMG",
         CCommandLineInfo::FileOpen, "Files\\VIRU.BMG"},
        {"", CCommandLineInfo::FileNew, ""},
        {"   ", CCommandLineInfo::FileNew, ""},
        {"\"C:\\My Files\\a.sav\" other", CCommandLineInfo::FileOpen, "C:\\My Files\\a.sav"},
        {"/STLNE -x /CODE:", CCommandLineInfo::FileNew, ""},
        {"\"unclosed quote runs to the end", CCommandLineInfo::FileOpen, "unclosed quote runs to the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CWinApp app("cmd");
        std::string line = c.line;
        // m_lpCmdLine points into this local copy, which has to outlive the parse.
        app.m_lpCmdLine = line.data();
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
    // Any length and content parses.
    std::string noise(100000, '"');
    // Every seventh quote becomes another byte. Zero is replaced by 1, as at i = 0 and i = 1792,
    // because a zero byte would end the C string early.
    for (size_t i = 0; i < noise.size(); i += 7)
        noise[i] = static_cast<char>(i % 256 ? i % 256 : 1);
    EXPECT_LE(SplitCommandLine(noise.c_str()).size(), noise.size());
}

// Start-up: a lobby dialog before any frame ends with 99 and ends nothing; then a frame
// made by the program lives until it is closed.
class LobbyApp : public CWinApp {
public:
    LobbyApp() : CWinApp("lobby") {}
    INT_PTR lobby = 0;
    // False makes InitInstance return FALSE after the lobby dialog, before any frame is made.
    bool initResult = true;
    bool makeFrame = true;
    BOOL InitInstance() override
    {
        CDialog dlg(kDataDialog);
        // Set before DoModal, so the step runs in the dialog's own loop. Capturing dlg by
        // reference is fine because it lives until DoModal returns.
        RunSteps({[&] { dlg.EndDialog(99); }});
        lobby = dlg.DoModal();
        if (!initResult)
            return FALSE;
        if (makeFrame) {
            auto* frame = new CFrameWnd;
            frame->Create(nullptr, "Lobby frame");
            m_pMainWnd = frame;
            frame->ShowWindow(SW_SHOW);
            // Runs in the main loop, after InitInstance has returned. The pointer is captured by
            // value because the local variable is gone by then.
            RunSteps({[frame] { frame->PostMessage(WM_CLOSE); }});
        }
        return TRUE;
    }
    // The value returned here becomes the result of AfxWinMain, which is how the tests know it
    // ran.
    int ExitInstance() override
    {
        exited = true;
        return 7;
    }
    bool exited = false;
};

// The lobby's 99 must end only the dialog. If it ended the program, the frame would never get its
// WM_CLOSE. Once the frame has closed, m_pMainWnd must be null again.
TEST(StartTest, ALobbyBeforeTheFrameThenTheFrameUntilClosed)
{
    UseTestResources();
    LobbyApp app;
    char line[] = "";
    EXPECT_EQ(AfxWinMain(nullptr, line, SW_SHOW), 7);
    EXPECT_EQ(app.lobby, 99);
    EXPECT_TRUE(app.exited);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(app.m_pszAppName, "lobby");
}

TEST(StartTest, InitInstanceFalseEndsTheProgram)
{
    UseTestResources();
    LobbyApp app;
    app.initResult = false;
    char line[] = "";
    // ExitInstance runs even when InitInstance refuses, so the result is still 7.
    EXPECT_EQ(AfxWinMain(nullptr, line, SW_SHOW), 7);
    EXPECT_EQ(app.lobby, 99);
}

// A handler that throws a file error: the box names the file and the cause, and the
// window goes on taking messages.
class Thrower : public CWnd {
public:
    // Counted before the throw, so a click whose handler fails is counted too.
    int clicks = 0;

protected:
    DECLARE_MESSAGE_MAP()
    void OnLButtonDown(UINT, CPoint)
    {
        ++clicks;
        throw CFileException(CFileException::fileNotFound, "C:\\Corvel\\VIRU.BMG");
    }
};
// OnLButtonDown is not virtual; this entry is what routes the message to it.
BEGIN_MESSAGE_MAP(Thrower, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(HandlerTest, AnErrorThrownOutOfAHandlerIsShownAndTheProgramGoesOn)
{
    UseTestResources();
    // No steps close the error box here, so this setting has to answer it or Pump would wait. It
    // is unset at the end because the next test presses OK itself.
    setenv("WIN_MSGBOX", "first", 1);
    ui::ClearMessageBoxLog();
    CWinApp app("thrower");
    Thrower w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "thrower", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                           nullptr));
    headless::Click(w.m_hWnd, 20, 20);
    uitest::Pump();
    // The second click shows that the window still gets messages after the first throw.
    headless::Click(w.m_hWnd, 30, 20);
    uitest::Pump();
    EXPECT_EQ(w.clicks, 2);
    auto log = ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "C:\\Corvel\\VIRU.BMG was not found.");
    // The caption comes from the AFX_IDS_APP_TITLE string, not from the app's name "thrower".
    EXPECT_EQ(log[0].caption, "afxtest");
    w.DestroyWindow();
    unsetenv("WIN_MSGBOX");
}

TEST(HandlerTest, AnUnownedBoxKeepsOtherWindowsFromClicks)
{
    UseTestResources();
    ui::ClearMessageBoxLog();
    CWinApp app("boxes");
    Thrower w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "sheet", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                           nullptr));
    bool enabledDuring = true;
    // Both steps run inside the box's loop. OK is pressed in a step of its own, so the box is
    // still up when the click is made.
    RunSteps({[&] {
                  enabledDuring = IsWindowEnabled(w.m_hWnd) != FALSE;
                  headless::Click(w.m_hWnd, 20, 20);
              },
              [] {
                  // Makes one pass at most: OK is pressed if a window is active, which is the box
                  // at this point.
                  for (HWND h = GetActiveWindow(); h;) {
                      ui::PressButtonByText(h, "OK");
                      break;
                  }
              }});
    EXPECT_EQ(AfxMessageBox("Your connection to the Server has been lost."), IDOK);
    // Lets a click still in the queue arrive before the count is checked, so a click that was
    // merely delayed would show.
    uitest::Pump();
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(w.clicks, 0);
    w.DestroyWindow();
}

TEST(ImageListTest, ABitmapThatFailedToLoadIsSkippedAndLaterGlyphsMoveUp)
{
    UseTestResources();
    CImageList list;
    ASSERT_TRUE(list.Create(13, 20, ILC_COLOR8 | ILC_MASK, 4, 1));
    // Makes a 13 by 20 white bitmap with a 5 by 5 square of the given colour covering 3 to 7 both
    // ways.
    auto glyph = [](COLORREF c) {
        auto b = std::make_unique<CBitmap>();
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = 13;
        bi.bmiHeader.biHeight = -20;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        b->Attach(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        CBitmap* old = mem.SelectObject(b.get());
        mem.FillSolidRect(0, 0, 13, 20, RGB(255, 255, 255));
        mem.FillSolidRect(3, 3, 5, 5, c);
        // A bitmap can be selected into only one DC at a time, so it is taken out of mem before
        // the caller uses it.
        mem.SelectObject(old);
        return b;
    };
    auto red = glyph(RGB(255, 0, 0)), blue = glyph(RGB(0, 0, 255));
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(4242));
    EXPECT_EQ(list.Add(red.get(), RGB(255, 255, 255)), 0);
    // A bitmap without a handle gives -1 and takes no slot, so blue gets index 1 and not 2.
    EXPECT_EQ(list.Add(&missing, RGB(255, 255, 255)), -1);
    EXPECT_EQ(list.Add(blue.get(), RGB(255, 255, 255)), 1);
    EXPECT_EQ(list.GetImageCount(), 2);
    // Glyph 1 is the blue one; white stays transparent over what was there.
    CDC target;
    target.CreateCompatibleDC(nullptr);
    // Used only as a surface to draw on; the fill below covers its green square.
    auto back = glyph(RGB(0, 255, 0));
    CBitmap* old = target.SelectObject(back.get());
    target.FillSolidRect(0, 0, 13, 20, RGB(0, 128, 0));
    EXPECT_TRUE(list.Draw(&target, 1, CPoint(0, 0), ILD_TRANSPARENT));
    // (4, 4) lies inside the blue square. (0, 0) was white in the glyph, the mask colour, so the
    // fill shows through.
    EXPECT_EQ(target.GetPixel(4, 4), RGB(0, 0, 255));
    EXPECT_EQ(target.GetPixel(0, 0), RGB(0, 128, 0));
    // Two images have indexes 0 and 1, so 2 is one past the end and must be refused.
    EXPECT_FALSE(list.Draw(&target, 2, CPoint(0, 0), ILD_TRANSPARENT));
    // back is destroyed before target, so it must be deselected first.
    target.SelectObject(old);
}

} // namespace
