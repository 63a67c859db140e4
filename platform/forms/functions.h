// The forms' free functions: message and input boxes, the beep, the program folder,
// pictures from files and numbers as text.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/forms/picture.h"
#include "platform/kernel/types.h"

namespace forms {

// What a failed run-time call raises; the caller catches it.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Message box styles: buttons plus one icon.
inline constexpr unsigned vbOKOnly = 0x00;
inline constexpr unsigned vbOKCancel = 0x01;
inline constexpr unsigned vbYesNo = 0x04;
inline constexpr unsigned vbCritical = 0x10;
inline constexpr unsigned vbQuestion = 0x20;
inline constexpr unsigned vbExclamation = 0x30;
inline constexpr unsigned vbInformation = 0x40;

// Answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// A message box over the active form; the button pressed.
int MsgBox(const std::string& prompt, unsigned style = vbOKOnly, const std::string& title = "");
// A modal line of input over the active form; "" on cancel or close.
std::string InputBox(const std::string& prompt, const std::string& title = "");
void Beep();
// The program's folder, without a trailing "\" (unless it is a drive's root).
std::string AppPath();
// A picture from a BMP file through the checked loader; raises Error (with the reason)
// when the file cannot be read or is no picture the loader takes.
Picture LoadPicture(const std::string& path);
// A fixed wait of ms on the layer clock that handles no input: clicks, keys and timers
// wait in the queue until it is over. What other programs and automation send is served
// meanwhile, and the screen stays presented.
void Pause(unsigned ms);
// Whether the program's end has been asked for: a WM_QUIT waits for the outer loop (a
// modal loop that saw it has ended and put it back).
bool Quitting();
// A number as text with a blank in front unless it is negative: " 2", "-5", " 250000".
std::string Str(double number);

} // namespace forms
