// The controls of the main client's screens: buttons and labels drawn into the picture,
// input fields, the text box and the popup list as child windows over it. Every
// operation on a control is chosen by its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "platform/kernel/types.h"
#include "platform/win/user_types.h"

namespace lumbra::mainclient {

enum ControlKind : int32_t {
    kControlButton = 1,
    kControlInputField = 2,
    kControlLabel = 3,
    kControlTextBox = 4,
    kControlPopupList = 5,
};

// An input field whose edit window gives no text height is this high.
inline constexpr int kFieldFallbackHeight = 23;
inline constexpr int kDefaultLabelOffset = 80;
// The click of every button of the main client.
inline constexpr const char* kButtonWave = "games\\wav\\button.wav";

class ControlSet;

struct Control {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    // Only so that the set can free a control through its list; no other behaviour.
    virtual ~Control() = default;
};

struct ButtonControl : Control {
    int32_t pressedX = 0, pressedY = 0;
    int32_t normalX = 0, normalY = 0;
};

struct InputField : Control {
    win::HWND window = nullptr;
    std::unique_ptr<char[]> text; // capacity bytes, refilled on every read
    std::size_t capacity = 0;
    int32_t maxChars = 0;
    uint32_t style = 0;
    bool shown = false;
    int32_t labelOffset = kDefaultLabelOffset;
    const char* label = ""; // a fixed text of the screen
    win::WNDPROC originalProc = nullptr;
    ControlSet* owner = nullptr;
    bool destroyed = false;
};

struct LabelControl : Control {
    const char* text = ""; // a fixed text of the screen
};

struct TextBox : Control {
    win::HWND window = nullptr;
    std::string text; // the shown copy: CR LF breaks
    uint32_t style = 0;
    bool shown = false;
};

struct PopupList : Control {
    win::HWND window = nullptr;
    uint32_t style = 0;
    int32_t maxChars = 0;
    bool shown = false;
    const char* label = ""; // kept, never drawn
    std::unique_ptr<char[]> selection;
    std::size_t capacity = 0;
};

// What the kit takes from the main client: its window, picture and drawing.
struct KitHost {
    win::HWND mainWindow = nullptr;
    const win::POINT* origin = nullptr; // the picture's place in the client area
    BackBuffer* buffer = nullptr;
    const Dib* sheet = nullptr;
    const BitmapFont* font = nullptr; // its key is the transparent colour of labels
    win::HCURSOR handCursor = nullptr;
    std::function<void(const char* file)> playWave;
    std::function<int(win::COLORREF colour)> nearestColour;
    std::function<void()> presentAll;
};

// A text box's display lines: one per line feed and one per width / 8 characters
// since the last counted line.
int CountTextBoxLines(const std::string& text, int width);
// The text as the box shows it: every line feed becomes CR LF, every CR of the input goes.
std::string TextBoxCopy(const std::string& text);

} // namespace lumbra::mainclient
