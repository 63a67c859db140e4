// One screen's controls in the order they were added (the drawing, hit-test and TAB
// order): the press and release of buttons, the cursor, the TAB walk between input
// fields, the drawing of the whole screen, and the end of its child windows.
#pragma once

#include <cstdint>

#include "lumbra/framework/PointerList.h"
#include "lumbra/mainclient/Controls.h"

namespace lumbra::mainclient {

inline constexpr const char* kControlBoxTitle = "FATAL ERROR";

class ControlSet {
public:
    explicit ControlSet(const KitHost& host) : host(host) {}
    ~ControlSet() { Clear(); }
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;

    // Each add: 1 when the control was appended (also one whose window failed, after its
    // box), 0 when memory ran out and nothing was added.
    int AddButton(int id, int x, int y, int width, int height, int pressedX, int pressedY, int normalX,
                  int normalY);
    int AddLabel(int id, int x, int y, const char* text);
    // labelOffset -1: the default 80.
    int AddInputField(int id, const char* initialText, int x, int y, int width, int capacity, uint32_t style,
                      const char* label, int labelOffset);
    int AddTextBox(int id, int x, int y, int width, int height, const char* text, uint32_t style);
    int AddPopupList(int id, int x, int y, int width, int height, int capacity, uint32_t style,
                     const char* label);

    // The first input field with this id: its text, valid until it is read again or the
    // set is cleared; null when there is none.
    const char* FieldText(int id);
    // The first popup list with this id: the selected item's text ("" for none or too
    // long); null when there is none.
    const char* PopupSelection(int id);
    void PopupAddItem(int id, const char* text);
    // Selects the item equal to the text (case-blind) in every list with this id.
    void PopupSelect(int id, const char* text);

    void DrawAll();
    void ShowAll();
    void MoveAll();
    void RedrawFields();
    void DrawFieldLabels();
    void DrawFieldFrames(Dib& bitmap);

    // A mouse message in picture coordinates; the id of a clicked button, else 0.
    int OnMouse(int x, int y, bool leftDown);
    int HitTest(int x, int y);
    void UpdateCursor();
    void FocusNextField();
    void RequestTab() { tabRequest = 1; }
    void TabStep();

    void Clear();

    // The first control of the kind with this id; null when there is none.
    Control* Find(int id, int kind) const;
    bool Empty() const { return controls.First() == nullptr; }
    const KitHost& Host() const { return host; }
    int PressedId() const { return pressedId; }

private:
    template <class T> T* Make(int id, int kind, int x, int y);
    int Append(Control* control);
    void DrawButton(int id, bool pressed);
    void DrawLabel(const LabelControl& label);
    void DrawFieldLabel(const InputField& field);
    void ShowTextBox(TextBox& box);
    void Repaint(win::HWND window, bool shown);
    win::HWND CreateChild(const char* className, const char* text, uint32_t style, int x, int y, int width,
                          int height);

    const KitHost& host;
    PointerList<Control> controls;
    bool pressed = false;
    int32_t pressedId = 0;
    int32_t clickedId = 0;
    int32_t tabRequest = 0;
    bool busy = false;
    int32_t mouseX = 0, mouseY = 0;
    int32_t prevMouseX = 0, prevMouseY = 0;
};

// The frame of a field or text box, five fills: dark grey top and left, light grey
// bottom and right, black inside; the row and column between the inside and the light
// edges stay as they were. `fill` takes (x, y, width, height, palette index).
template <class Fill> void DrawFieldFrame(Fill&& fill, const KitHost& host, int x, int y, int w, int h)
{
    const int dark = host.nearestColour ? host.nearestColour(win::RGB(96, 96, 96)) : 0;
    const int light = host.nearestColour ? host.nearestColour(win::RGB(160, 160, 160)) : 0;
    const int black = host.nearestColour ? host.nearestColour(win::RGB(0, 0, 0)) : 0;
    fill(x - 5, y - 2, w + 10, 1, dark);
    fill(x - 5, y - 1, 1, h + 4, dark);
    fill(x - 4, y + h + 2, w + 9, 1, light);
    fill(x + w + 5, y - 1, 1, h + 4, light);
    fill(x - 4, y - 1, w + 8, h + 2, black);
}

// Into a bitmap (a screen's panel).
void DrawFieldFrame(Dib& bitmap, const KitHost& host, int x, int y, int w, int h);

} // namespace lumbra::mainclient
