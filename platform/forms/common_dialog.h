// The common dialog control's file chooser: a filter of "label|pattern|..." pairs, the
// pair shown first (1-based; past the pairs the first), and the chosen file.
#pragma once

#include <string>

namespace forms {

class CommonDialog {
public:
    std::string Filter;
    int FilterIndex = 1;
    // The chosen path after ShowOpen; "" when the player cancelled.
    std::string FileName;
    std::string DialogTitle;
    // The folder the dialog opens in; "" for the current one.
    std::string InitDir;

    // The open-file dialog over the active form.
    void ShowOpen();
};

// The auto-resize control: the forms are fixed in size, so it rescales nothing; it is
// kept so a Resize handler reads as its form was written.
class AutoSize {
public:
    void Init() {}
    void Resize() {}
};

} // namespace forms
