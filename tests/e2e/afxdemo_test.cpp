// The class-library demo driven through deskctl: its dialog filled in, its sheet
// applied, its statement printed on one page, its help opened at the frame's topic.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/process.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

constexpr const char* kFrame = "Untitled - Class library demo";
constexpr int kOk = 1, kCancel = 2; // the dialogs' OK and Cancel

class AfxDemo : public e2e::DesktopFixture {
protected:
    desk::WindowInfo Window(const std::string& title)
    {
        for (auto& w : Auto().List())
            if (w.title == title && w.visible)
                return w;
        return {};
    }
    static const desk::ControlInfo* Control(const desk::WindowInfo& w, int id)
    {
        for (const auto& c : w.controls)
            if (c.id == id && c.visible)
                return &c;
        return nullptr;
    }
    int Click(const std::string& window, const desk::ControlInfo* c)
    {
        if (!c)
            return -1;
        return Deskctl({"click", window, std::to_string((c->rect.left + c->rect.right) / 2),
                        std::to_string((c->rect.top + c->rect.bottom) / 2)});
    }
    int Pages(const std::string& pdf)
    {
        FILE* p = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
        if (!p)
            return -1;
        char line[256];
        int pages = -1;
        while (fgets(line, sizeof line, p))
            std::sscanf(line, "Pages: %d", &pages);
        pclose(p);
        return pages;
    }
};

} // namespace

TEST_F(AfxDemo, DialogSheetStatementAndHelp)
{
    std::string printDir = Folder() + "/print";
    setenv("WIN_PRINTDIR", printDir.c_str(), 1);
    auto demo = Start("tools/afxdemo", {}, SW_SHOWNORMAL);
    ASSERT_NE(WaitWindow(kFrame), nullptr);

    // Options: the name typed over the one the dialog was filled with, sound off, slow.
    ASSERT_EQ(Deskctl({"key", kFrame, "F2"}), 0);
    ASSERT_NE(WaitWindow("Options"), nullptr);
    desk::WindowInfo dlg = Window("Options");
    ASSERT_NE(Control(dlg, 1001), nullptr);
    EXPECT_EQ(Control(dlg, 1001)->text, "Player");
    EXPECT_FALSE(Window(kFrame).enabled);
    ASSERT_EQ(Deskctl({"type", "Options", "Alice"}), 0);
    ASSERT_EQ(Click("Options", Control(dlg, 1002)), 0);
    ASSERT_EQ(Click("Options", Control(dlg, 1004)), 0);
    ASSERT_EQ(Click("Options", Control(dlg, kOk)), 0);
    EXPECT_NE(Auto().Wait("Options", 10000, true), nullptr);
    ASSERT_EQ(Deskctl({"key", kFrame, "F2"}), 0);
    ASSERT_NE(WaitWindow("Options"), nullptr);
    dlg = Window("Options");
    EXPECT_EQ(Control(dlg, 1001)->text, "Alice");
    ASSERT_EQ(Click("Options", Control(dlg, kCancel)), 0);
    EXPECT_NE(Auto().Wait("Options", 10000, true), nullptr);

    // The sheet: an amount enables Apply, Apply books it and disables Apply again.
    ASSERT_EQ(Deskctl({"key", kFrame, "F3"}), 0);
    ASSERT_NE(WaitWindow("ECASH OPERATIONS"), nullptr);
    desk::WindowInfo sheet = Window("ECASH OPERATIONS");
    ASSERT_NE(Control(sheet, 1101), nullptr);
    ASSERT_NE(Control(sheet, 0x3021), nullptr);
    EXPECT_FALSE(Control(sheet, 0x3021)->enabled);
    ASSERT_EQ(Click("ECASH OPERATIONS", Control(sheet, 1101)), 0);
    ASSERT_EQ(Deskctl({"type", "ECASH OPERATIONS", "25.50"}), 0);
    sheet = Window("ECASH OPERATIONS");
    EXPECT_TRUE(Control(sheet, 0x3021)->enabled);
    ASSERT_EQ(Click("ECASH OPERATIONS", Control(sheet, 0x3021)), 0);
    sheet = Window("ECASH OPERATIONS");
    EXPECT_FALSE(Control(sheet, 0x3021)->enabled);
    EXPECT_EQ(Control(sheet, 1101)->text, "");
    ASSERT_EQ(Click("ECASH OPERATIONS", Control(sheet, kOk)), 0);
    EXPECT_NE(Auto().Wait("ECASH OPERATIONS", 10000, true), nullptr);

    // The statement prints on one page.
    ASSERT_EQ(Deskctl({"key", kFrame, "F4"}), 0);
    ASSERT_NE(WaitWindow("Ecash Statement"), nullptr);
    desk::WindowInfo st = Window("Ecash Statement");
    ASSERT_NE(Control(st, 4097), nullptr);
    ASSERT_EQ(Click("Ecash Statement", Control(st, 3)), 0);
    ASSERT_NE(WaitWindow("Print"), nullptr);
    ASSERT_EQ(Deskctl({"key", "Print", "RETURN"}), 0);
    EXPECT_NE(Auto().Wait("Ecash Statement", 10000, true), nullptr);
    EXPECT_EQ(Pages(printDir + "/Statement.pdf"), 1);

    // F1: the help page at the frame's topic.
    ASSERT_EQ(Deskctl({"key", kFrame, "F1"}), 0);
    ASSERT_NE(WaitWindow("CasinoHelpViewer"), nullptr);
    // The help is logged once WinHelp has shown it; a dialog opened after it shows that
    // the demo's thread has gone on past that call.
    ASSERT_EQ(Deskctl({"key", kFrame, "F2"}), 0);
    ASSERT_NE(WaitWindow("Options"), nullptr);
    auto log = Auto().Log(demo.pid, false);
    ASSERT_TRUE(log.has_value());
    bool helped = std::any_of(log->begin(), log->end(), [](const auto& e) {
        return e.kind == "help" && e.text.find("afxdemo.hlp#101") != std::string::npos;
    });
    EXPECT_TRUE(helped) << [&] {
        std::string all;
        for (const auto& e : *log)
            all += e.kind + " " + e.text + "\n";
        return all;
    }();
    unsetenv("WIN_PRINTDIR");
}
