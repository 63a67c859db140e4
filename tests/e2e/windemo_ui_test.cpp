// windemo's Options dialog, message box and menu bar, filled in, answered and worked through deskctl.
#include <algorithm>

#include "platform/kernel/process.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

class WindemoUi : public e2e::DesktopFixture {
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
            if (c.id == id)
                return &c;
        return nullptr;
    }
    static const desk::ControlInfo* ControlByText(const desk::WindowInfo& w, const std::string& text)
    {
        for (const auto& c : w.controls)
            if (c.text == text)
                return &c;
        return nullptr;
    }
    // Clicks the middle of a control of the window.
    int ClickControl(const std::string& window, const desk::ControlInfo* c)
    {
        if (!c)
            return -1;
        int x = static_cast<int>((c->rect.left + c->rect.right) / 2);
        int y = static_cast<int>((c->rect.top + c->rect.bottom) / 2);
        return Deskctl({"click", window, std::to_string(x), std::to_string(y)});
    }
};

} // namespace

TEST_F(WindemoUi, OptionsDialogIsFilledInCheckedAndPressed)
{
    auto demo = Start("tools/windemo", {}, SW_SHOWNORMAL);
    ASSERT_NE(WaitWindow("WinDemo"), nullptr);
    ASSERT_EQ(Deskctl({"key", "WinDemo", "F2"}), 0);
    ASSERT_NE(WaitWindow("Options"), nullptr);
    desk::WindowInfo dlg = Window("Options");
    ASSERT_EQ(dlg.cls, "#32770");
    ASSERT_NE(Control(dlg, 1001), nullptr);
    EXPECT_EQ(Control(dlg, 1001)->text, "Player");
    // The name field has the focus with its text selected: typing replaces it.
    ASSERT_EQ(Deskctl({"type", "Options", "Alice"}), 0);
    ASSERT_EQ(ClickControl("Options", Control(dlg, 1002)), 0); // sound effects: off
    ASSERT_EQ(ClickControl("Options", Control(dlg, 1004)), 0); // slow
    ASSERT_EQ(ClickControl("Options", Control(dlg, 1005)), 0); // drops the table list
    ASSERT_NE(WaitWindow("ComboLBox"), nullptr);
    ASSERT_EQ(Deskctl({"click", "ComboLBox", "10", "6"}), 0); // its first row: Blackjack
    EXPECT_EQ(Control(Window("Options"), 1005)->text, "Blackjack");
    ASSERT_EQ(ClickControl("Options", ControlByText(dlg, "OK")), 0);
    EXPECT_NE(Auto().Wait("Options", 10000, true), nullptr);
    // As with the box below, the title changes only after the dialog's loop has returned.
    EXPECT_NE(WaitWindow("Platform demo - Alice, sound off, slow, Blackjack - options saved"), nullptr);

    // The message box: a real window whose button automation presses.
    ASSERT_EQ(Deskctl({"key", "WinDemo", "F3"}), 0);
    ASSERT_NE(WaitWindow("Platform demo"), nullptr);
    desk::WindowInfo box = Window("Platform demo");
    EXPECT_NE(ControlByText(box, "Return to main menu?"), nullptr);
    ASSERT_EQ(ClickControl("Platform demo", ControlByText(box, "&No")), 0);
    // The title changes once the box's modal loop has returned in the demo, after the click.
    EXPECT_NE(WaitWindow("Platform demo - Alice, sound off, slow, Blackjack - answered No"), nullptr);
    auto log = Auto().Log(demo.pid, false);
    ASSERT_TRUE(log.has_value());
    EXPECT_TRUE(std::any_of(log->begin(), log->end(), [](const auto& e) {
        return e.kind == "msgbox" && e.text.find("Return to main menu?") != std::string::npos;
    }));
    EXPECT_EQ(Deskctl({"key", "WinDemo", "ESC"}), 0);
    EXPECT_EQ(Desktop().WaitExit(demo, 10000), 0);
}

TEST_F(WindemoUi, MenuBarIsWorkedByKeysAndClicks)
{
    auto demo = Start("tools/windemo", {}, SW_SHOWNORMAL);
    ASSERT_NE(WaitWindow("WinDemo"), nullptr);
    // F10 selects the bar; Down opens "Demo", Down again is "Options...", Enter gives it.
    for (const char* key : {"F10", "DOWN", "DOWN", "ENTER"})
        ASSERT_EQ(Deskctl({"key", "WinDemo", key}), 0) << key;
    ASSERT_NE(WaitWindow("Options"), nullptr);
    ASSERT_EQ(ClickControl("Options", ControlByText(Window("Options"), "Cancel")), 0);
    EXPECT_NE(Auto().Wait("Options", 10000, true), nullptr);
    // A click on the bar strip above the client area opens "Help"; its one item follows.
    ASSERT_EQ(Deskctl({"click", "WinDemo", "50", "-9"}), 0);
    ASSERT_NE(WaitWindow("#32768"), nullptr);
    ASSERT_EQ(Deskctl({"key", "WinDemo", "DOWN"}), 0);
    ASSERT_EQ(Deskctl({"key", "WinDemo", "ENTER"}), 0);
    ASSERT_NE(WaitWindow("About the demo"), nullptr);
    ASSERT_EQ(ClickControl("About the demo", ControlByText(Window("About the demo"), "OK")), 0);
    auto log = Auto().Log(demo.pid, false);
    ASSERT_TRUE(log.has_value());
    std::vector<std::string> menus;
    for (const auto& e : *log)
        if (e.kind == "menu")
            menus.push_back(e.text);
    EXPECT_EQ(menus, (std::vector<std::string>{"40001|Options...", "40004|About the demo"}));
    EXPECT_EQ(Deskctl({"key", "WinDemo", "ESC"}), 0);
    EXPECT_EQ(Desktop().WaitExit(demo, 10000), 0);
}
