// The one-line status line at the bottom of the screen: hover texts printed while the
// mouse is over a button, a sticky game message that comes back when the line has been
// idle, the account mode at its right end, and the card games' money display.
//
// Formats are printf formats written in the program. Outside text (a server's errormsg, a
// user name) is passed as an argument ("%s"), never as the format.
#pragma once

#include <array>
#include <cstdarg>
#include <string>

#include "lumbra/framework/BitmapFont.h"

namespace lumbra {

class BackBuffer;
class Buttons;
class Dib;

inline constexpr int kStatusLineMax = 280; // longer: "PrintStatusMsg: String to long"
inline constexpr int kStickyMessageMax = 299;

struct StatusLineLayout {
    int x = 6;
    int y = 467;
    int width = 580; // 466 in the modules whose status line ends short of the mode text
    int height = 13;
    int modeX = 590;
    int modeWidth = 50;
};

class StatusLine {
public:
    StatusLine(BackBuffer& buffer, const Dib* sheet, const BitmapFont& font, Buttons& buttons,
               StatusLineLayout layout = {})
        : buffer_(buffer), sheet_(sheet), font_(font), buttons_(buttons), layout_(layout)
    {
    }

    // Formats and prints a text; the sticky message is then due to come back.
    void PrintStatusMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Without a text: prints the sticky message once when it is due, else nothing.
    void PrintStatusMsg();
    // Sets the sticky message, shown by the next PrintStatusMsg().
    void SetStatusMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats the client's message, keeps it in `clientText` followed by `blanks` blanks,
    // and makes that the sticky message as it stands.
    void SetClientStatusMsg(std::string& clientText, int blanks, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // The account's mode text ("ONLINE", "OFFLINE") at the right end of the line.
    void PrintModeMsg(const char* modeText);
    // The text cut to `width` pixels and with every character outside 32 to 90 and "a"
    // to "z" drawn as a blank, in the font's key colour.
    void DrawClippedText(int x, int y, int width, const char* text);
    // Every frame: a hover text stays 15 frames after the mouse left its enabled button,
    // the sticky message comes back after 50.
    void StatusLineTick();

    // Card games: the balance at (18, 434), then the money buttons enabled for the
    // amounts it covers while bets may be placed, and the buttons drawn.
    void ShowMoney(double amount, bool bettingOpen);

    const char* Line() const { return line_.data(); }
    const char* Sticky() const { return sticky_.data(); }
    bool ShowAgain() const { return showAgain_; }
    int IdleCounter() const { return idle_; }

private:
    void Print(const char* text);
    void FormatLine(const char* format, va_list args);

    BackBuffer& buffer_;
    const Dib* sheet_;
    const BitmapFont& font_;
    Buttons& buttons_;
    StatusLineLayout layout_;
    std::array<char, 300> line_{};
    std::array<char, kStickyMessageMax + 1> sticky_{};
    bool showAgain_ = false;
    int idle_ = 0;
};

} // namespace lumbra
