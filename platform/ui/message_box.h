// Message boxes: real dialog windows with a caption, the text, an icon and buttons,
// logged for automation, with an unattended policy for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"

namespace win {

// IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE; 0 when the box could
// not be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace ui {

// WIN_MSGBOX, read at every box:
//   fail        a box ends the program: caption and text on stderr, exit status 3
//   first       answered at once with its first button, not shown
//   log:FILE    answered at once as Enter would (its default button), and a line
//               "caption<TAB>text<TAB>answer" appended to FILE
//   (unset)     shown and answered by the user or automation
enum class MessageBoxPolicy { Show, Fail, First, Log };
MessageBoxPolicy CurrentMessageBoxPolicy(std::string* logFile = nullptr);

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    UINT type = 0;
    int answer = 0;
};
// Every box of this process, in order (the answer is 0 while a box is open).
std::vector<MessageBoxRecord> MessageBoxLog();
void ClearMessageBoxLog();
// The name of an answer ("OK", "Cancel", "Yes", ...).
const char* AnswerName(int answer);
// True for a window that is a message box of this layer.
bool IsMessageBoxWindow(HWND hwnd);

} // namespace ui
} // namespace win
