/*
 * Drives message boxes from within their own modal loops. A test queues steps with RunSteps and
 * then calls MessageBox, which blocks until a step, a key or another thread answers the box; the
 * return value, the owner's enabled state and the logs are checked afterwards. The fixture clears
 * WIN_MSGBOX and the box log first, because both outlast a single box. The last test sets
 * WIN_MSGBOX instead of queuing steps, so that its boxes are settled without input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/kernel/automation_log.h"
#include "platform/ui/tests/ui_test_util.h"
#include "platform/win/desktop.h"

using namespace win;
using namespace uitest;

namespace {

// Gives the visible message box, or null when none is open. The callback cannot capture, so the
// result travels through the LPARAM. Enumeration goes on after a match, so with several boxes open
// the last one enumerated wins; the nested test looks boxes up by caption instead.
HWND FindBox()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM l) {
            if (ui::IsMessageBoxWindow(h) && IsWindowVisible(h))
                *reinterpret_cast<HWND*>(l) = h;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

struct MessageBoxTest : ::testing::Test {
    void SetUp() override
    {
        // A policy inherited from the environment would answer the boxes before the queued steps
        // could.
        unsetenv("WIN_MSGBOX");
        Reset();
        ui::ClearMessageBoxLog();
        owner = MakeParent();
        Pump();
    }
    void TearDown() override
    {
        // UnattendedPolicies leaves the variable set, so it is cleared here for whatever runs
        // next.
        unsetenv("WIN_MSGBOX");
        DestroyWindow(owner);
        Pump();
        Reset();
    }
    HWND owner = nullptr;
};

TEST_F(MessageBoxTest, EachButtonSetAnswersWithItsButtons)
{
    struct Case {
        UINT type;
        const char* press;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_OKCANCEL, "OK", IDOK},
        {MB_OKCANCEL, "Cancel", IDCANCEL},
        {MB_YESNO, "Yes", IDYES},
        {MB_YESNO, "No", IDNO},
        {MB_YESNOCANCEL, "Yes", IDYES},
        {MB_YESNOCANCEL, "No", IDNO},
        {MB_YESNOCANCEL, "Cancel", IDCANCEL},
        {MB_RETRYCANCEL, "Retry", IDRETRY},
        {MB_RETRYCANCEL, "Cancel", IDCANCEL},
        {MB_ABORTRETRYIGNORE, "Ignore", IDIGNORE},
    };
    for (const Case& c : cases) {
        std::string list;
        // Must be queued before MessageBox is called, since that call blocks. The step runs inside
        // the box's loop, so capturing the loop's locals by reference holds.
        RunSteps(owner, {[&] {
                     HWND box = FindBox();
                     ASSERT_NE(box, nullptr);
                     EXPECT_FALSE(IsWindowEnabled(owner));
                     // Read before the press, because the press closes the box and its controls go
                     // with it.
                     list = ui::DescribeControls(box);
                     EXPECT_TRUE(ui::PressButtonByText(box, c.press)) << c.press;
                 }});
        // The icon flag shares the type word with the button set and must not change the answer.
        EXPECT_EQ(MessageBox(owner, "Line one\nLine two", "Caption", c.type | MB_ICONQUESTION), c.answer)
            << c.press;
        EXPECT_NE(list.find("\"Line one\nLine two\""), std::string::npos);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    auto log = ui::MessageBoxLog();
    ASSERT_EQ(log.size(), std::size(cases));
    // Entry 2 is the third case, MB_OKCANCEL answered with Cancel.
    EXPECT_EQ(log[2].caption, "Caption");
    EXPECT_EQ(log[2].text, "Line one\nLine two");
    EXPECT_EQ(log[2].answer, IDCANCEL);
    // The process's automation log has each box and its answer.
    auto entries = detail::ReadAutomationLog(true);
    size_t boxes = 0, answers = 0;
    for (const auto& e : entries) {
        // Each comparison adds 1 or 0. Both sums must equal the number of cases, so boxes of
        // earlier tests must not show up in these entries.
        boxes += e.kind == "msgbox";
        answers += e.kind == "msgbox-answer";
    }
    EXPECT_EQ(boxes, std::size(cases));
    EXPECT_EQ(answers, std::size(cases));
    // The last case presses Ignore, so the newest entry is that answer, joined to its caption.
    EXPECT_EQ(entries.back().text, "Caption|Ignore");
}

TEST_F(MessageBoxTest, KeysAnswerAsTheBoxAllows)
{
    struct Case {
        UINT type;
        std::vector<UINT> keys;
        int answer;
    };
    // In the last case MB_DEFBUTTON2 starts the focus on No, Tab moves it to Cancel and Return
    // presses that. In the first, Escape gives IDOK because an OK box has no Cancel button.
    const Case cases[] = {
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES}, // Escape cannot answer a Yes/No box
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_TAB, VK_RETURN}, IDCANCEL},
    };
    for (const Case& c : cases) {
        RunSteps(owner, {[&] {
                     for (UINT k : c.keys)
                         headless::KeyPress(k);
                 }});
        EXPECT_EQ(MessageBox(owner, "text", "keys", c.type), c.answer);
    }
}

TEST_F(MessageBoxTest, SentMessagesAreAnsweredWhileTheBoxIsOpen)
{
    constexpr UINT kAlive = WM_APP + 5;
    // Returning true with a result in r answers the message; false leaves it to the parent's usual
    // handling.
    ParentHook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != kAlive)
            return false;
        *r = 77;
        return true;
    };
    // The click from the other thread lands wherever the box's loop happens to be;
    // many rounds give it many places.
    for (int round = 0; round < 50; ++round) {
        // Lives outside the step so that it can be joined once MessageBox has returned; destroying
        // a thread that is still joinable would end the process.
        std::thread other;
        LRESULT answer = 0;
        RunSteps(owner, {[&] {
                     HWND box = FindBox();
                     // The box handle is copied, as the step's local is gone while the thread
                     // still runs.
                     other = std::thread([&, box] {
                         // Blocks until the owner's thread handles the message, which the box's
                         // loop must let happen. Only then is Yes clicked, so the box cannot close
                         // before this answer is in.
                         answer = SendMessage(owner, kAlive, 0, 0);
                         SendMessage(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
                     });
                 }});
        EXPECT_EQ(MessageBox(owner, "Return to main menu?", "Module", MB_YESNO), IDYES);
        // Joining first makes the other thread's write to answer visible here.
        other.join();
        EXPECT_EQ(answer, 77);
    }
}

// A click on a box that is not the active window activates it and presses the button:
// the box left beneath a nested one, and a box whose program gave activation away.
TEST_F(MessageBoxTest, AClickOnAnInactiveBoxAnswersIt)
{
    auto clickOk = [](const char* caption) {
        HWND box = FindWindow(nullptr, caption);
        ASSERT_NE(box, nullptr) << caption;
        HWND ok = GetDlgItem(box, IDOK);
        ASSERT_NE(ok, nullptr);
        RECT r;
        GetClientRect(ok, &r);
        headless::Click(ok, r.right / 2, r.bottom / 2);
    };
    int nested = 0;
    // The first step cannot finish while its nested box is open, so it posts kStepMessage itself
    // to have the second step run in the nested loop. That step closes "second" with OK, and the
    // first step then clicks "first".
    RunSteps(owner, {[&] {
                         PostMessage(owner, kStepMessage, 0, 0);
                         nested = MessageBox(owner, "on top", "second", MB_OKCANCEL);
                         clickOk("first");
                     },
                     [&] { clickOk("second"); }});
    EXPECT_EQ(MessageBox(owner, "beneath", "first", MB_OKCANCEL), IDOK);
    EXPECT_EQ(nested, IDOK);

    HWND other = MakeParent(200, 100);
    RunSteps(owner, {[&] {
                         headless::Activate(other);
                         // Without this check the click could land on a box that is still active
                         // and prove nothing.
                         ASSERT_EQ(GetActiveWindow(), other);
                     },
                     [&] { clickOk("third"); }});
    EXPECT_EQ(MessageBox(owner, "inactive", "third", MB_OKCANCEL), IDOK);
    DestroyWindow(other);
}

TEST_F(MessageBoxTest, TaskModalBoxWithoutOwnerDisablesTheThreadsWindows)
{
    bool disabled = false;
    // Disabling a window blocks only mouse and keyboard input, so the owner still receives the
    // messages that carry the steps.
    RunSteps(owner, {[&] {
                 disabled = !IsWindowEnabled(owner);
                 ui::PressButtonByText(FindBox(), "OK");
             }});
    EXPECT_EQ(MessageBox(nullptr, "no owner", "t", MB_OK | MB_TASKMODAL | MB_ICONSTOP), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, UnattendedPolicies)
{
    // The first button is taken even though MB_DEFBUTTON3 makes Cancel the default.
    setenv("WIN_MSGBOX", "first", 1);
    EXPECT_EQ(MessageBox(owner, "q", "c", MB_YESNOCANCEL | MB_DEFBUTTON3), IDYES);
    EXPECT_EQ(FindBox(), nullptr);
    // The process id keeps test processes that run side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("msgbox-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "boxes.log").string();
    setenv("WIN_MSGBOX", ("log:" + file).c_str(), 1);
    // This policy takes the default button, here the second, and writes caption, text and answer
    // separated by tabs.
    EXPECT_EQ(MessageBox(owner, "Save?", "Editor", MB_YESNO | MB_DEFBUTTON2), IDNO);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Editor\tSave?\tNo");
    std::filesystem::remove_all(dir);
    // The statement runs in a child process, so neither its exit with code 3 nor its change of
    // WIN_MSGBOX reaches this one. The text is matched against what the child wrote to stderr.
    EXPECT_EXIT(
        {
            setenv("WIN_MSGBOX", "fail", 1);
            MessageBox(nullptr, "surprise", "Oops", MB_OK);
        },
        ::testing::ExitedWithCode(3), "unexpected message box \"Oops\": surprise");
}

} // namespace
