// A drop-down list under the SDL backend, on a private Xvfb without a window manager,
// driven by the X server's own input: the list is a real window of its own, yet the
// keyboard stays with the window that holds the combo box, before, while and after the
// list is down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/tests/private_x.h"
#include "platform/ui/ui.h"
#include "platform/win/backend.h"
#include "platform/win/tests/window_test_util.h"
// Last: Xlib's macros stay out of the layer's headers.
#include "platform/backend/sdl/tests/x_input.h"

using namespace win;

namespace {

// Dispatches until the condition holds; the X server answers in its own time.
bool Until(const std::function<bool()>& done, int ms = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wintest::Pump();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string Chosen(HWND combo)
{
    char text[64] = {};
    GetWindowText(combo, text, sizeof text);
    return text;
}

// The dropped list: the top-level window of the drop-down class.
HWND DroppedList()
{
    struct Found {
        HWND hwnd = nullptr;
    } found;
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            char cls[32] = {};
            GetClassName(h, cls, sizeof cls);
            if (std::string(cls) == "ComboLBox" && IsWindowVisible(h)) {
                reinterpret_cast<Found*>(l)->hwnd = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.hwnd;
}

class SdlPopup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static sdltest::PrivateX x;
        if (x.Start()) {
            setenv("DISPLAY", x.Display().c_str(), 1);
            setenv("WIN_BACKEND", "sdl", 1);
            static sdltest::XInput input(x.Display().c_str());
            input_ = input.Ready() ? &input : nullptr;
        }
    }
    void SetUp() override
    {
        if (!input_)
            GTEST_SKIP()
                << "Xvfb or its XTest library is missing; the SDL backend's input is not tested here";
        top_ = wintest::MakeTop("popup", WS_OVERLAPPEDWINDOW, 60, 60, 300, 260);
        ASSERT_TRUE(top_);
        ASSERT_STREQ(CurrentBackend().Name(), "sdl");
        combo_ = CreateWindowEx(0, "COMBOBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 20, 20, 160,
                                120, top_, reinterpret_cast<HMENU>(uintptr_t{7}), nullptr, nullptr);
        ASSERT_TRUE(combo_);
        for (const char* s : {"Chile", "Austria", "Brazil", "Belgium", "Canada", "Denmark"})
            SendMessage(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        ShowWindow(top_, SW_SHOW);
        ASSERT_TRUE(
            Until([&] { return sdl::PresentedPixel(top_, 1, 1).has_value() && sdl::HasKeyboard(top_); }));
    }
    void TearDown() override
    {
        if (top_)
            DestroyWindow(top_);
        Until([] { return false; }, 20);
    }
    // A client point of a window on the screen (no window manager: the real windows sit
    // where the layer places them).
    static POINT OnScreen(HWND hwnd, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static sdltest::XInput* input_;
    HWND top_ = nullptr;
    HWND combo_ = nullptr;
};
sdltest::XInput* SdlPopup::input_ = nullptr;

TEST_F(SdlPopup, TheDroppedListLeavesTheKeyboardWithTheComboBoxsWindow)
{
    const POINT field = OnScreen(combo_, 60, 10);
    input_->Click(field.x, field.y);
    HWND list = nullptr;
    ASSERT_TRUE(Until([&] {
        list = DroppedList();
        return list && sdl::PresentedPixel(list, 2, 2).has_value();
    })) << "the list never came down as a window of its own";
    EXPECT_TRUE(sdl::HasKeyboard(top_)) << "the list took the keyboard";
    EXPECT_EQ(GetForegroundWindow(), top_);

    // Letters typed while it is down choose, and the list stays down.
    input_->Press("b");
    ASSERT_TRUE(Until([&] { return Chosen(combo_) == "Belgium"; })) << Chosen(combo_);
    input_->Press("b");
    ASSERT_TRUE(Until([&] { return Chosen(combo_) == "Brazil"; })) << Chosen(combo_);
    EXPECT_EQ(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(DroppedList(), list);

    // A click on a row of the list picks it and closes the list.
    const int row = static_cast<int>(SendMessage(combo_, CB_GETITEMHEIGHT, 0, 0));
    const POINT canada = OnScreen(list, 20, 3 * row + row / 2);
    input_->Click(canada.x, canada.y);
    ASSERT_TRUE(Until([&] { return !SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0); }));
    EXPECT_EQ(Chosen(combo_), "Canada");

    // The keyboard is still the window's: a letter chooses with the list up.
    EXPECT_TRUE(Until([&] { return sdl::HasKeyboard(top_); })) << "the keyboard went with the list";
    input_->Press("d");
    EXPECT_TRUE(Until([&] { return Chosen(combo_) == "Denmark"; })) << Chosen(combo_);
    EXPECT_EQ(GetForegroundWindow(), top_);
    EXPECT_EQ(GetFocus(), combo_);
}

} // namespace
