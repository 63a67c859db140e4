/*
 * Supplies what the layer's tests share: an in-memory resource table, and a way to run code while
 * a modal loop has control. The table is built once and handed over by address, so tests can load
 * strings, dialogs and menus by id. Steps go into the list kept by the ui test helpers, and a
 * message posted to a hidden window sets them off when a loop next dispatches. A test therefore
 * calls RunSteps before the blocking call, such as DoModal, that the steps are to act in.
 */
#include "platform/afx/tests/afx_test_util.h"

namespace afxtest {

using namespace win;

void UseTestResources()
{
    // Static, so the address passed on below stays good for the rest of the run.
    static const ResourceTable table = [] {
        ResourceTable t;
        // AFX_IDS_APP_TITLE is the caption the tests expect on message boxes, whatever name the
        // CWinApp was given. The kFrame string is a list of fields split by newlines, and its
        // empty fields must stay so that the later ones keep their places.
        t.strings = {
            {afx::AFX_IDS_APP_TITLE, "afxtest"},
            {afx::AFX_IDS_IDLEMESSAGE, "Make your bets please."},
            {kFrame, "ROULETTE\n\nRoulette\n\n\nRoulette.Document\nRoulette Document"},
            {kSheetTitle, "ECASH OPERATIONS"},
            {kCmdSound, "Toggles sound effects on/off\nSound"},
            {kCmdSpeech, "Toggles voice announcement of game events"},
            {kCmdAnim, "Toggles animation on/off"},
            {61206, "The wheel is spinning now"},
        };
        DWORD dlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        DWORD page = WS_CHILD | WS_CAPTION;
        // WS_GROUP on kRadio1 opens the radio group and WS_GROUP on kCombo ends it, so the radio
        // index runs from 0 to 2. In kHiddenCancel the Cancel button has no WS_VISIBLE and is
        // disabled. A page's caption becomes its tab label, double blank included.
        t.dialogs = {
            {static_cast<int>(kDataDialog),
             "Data",
             dlg,
             0,
             0,
             200,
             120,
             {
                 {kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 7, 100, 12},
                 {kCheck, "BUTTON", "&Check", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 24, 80, 10},
                 {kRadio1, "BUTTON", "&One", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 38,
                  60, 10},
                 {kRadio2, "BUTTON", "&Two", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 50, 60, 10},
                 {kRadio3, "BUTTON", "T&hree", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 62, 60, 10},
                 {kCombo, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL,
                  90, 38, 80, 60},
                 {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 90, 100, 50,
                  14},
                 {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 143, 100, 50, 14},
             }},
            {static_cast<int>(kHiddenCancel),
             "Request",
             dlg,
             0,
             0,
             150,
             60,
             {
                 {kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 7, 7, 100, 12},
                 {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 40, 50, 14},
                 {IDCANCEL, "BUTTON", "Cancel", WS_TABSTOP | WS_DISABLED, 60, 40, 50, 14},
             }},
            {static_cast<int>(kPageOne),
             "Credit Card",
             page,
             0,
             0,
             180,
             100,
             {{kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 7, 7, 100, 12}}},
            {static_cast<int>(kPageTwo),
             "Prepaid  Card",
             page,
             0,
             0,
             160,
             110,
             {{kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 7, 7, 100, 12}}},
            {static_cast<int>(kPageThree),
             "Cheque",
             page,
             0,
             0,
             150,
             90,
             {{kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 7, 7, 100, 12}}},
        };
        t.menus = {{static_cast<int>(kFrame),
                    {
                        {"E&xit", afx::ID_APP_EXIT},
                        {"&Effects",
                         0,
                         MF_POPUP,
                         {{"&Sounds ON", kCmdSound, MF_CHECKED},
                          {"S&peech ON", kCmdSpeech, MF_CHECKED},
                          {"&Animation ON", kCmdAnim, MF_CHECKED}}},
                        {"&Rules", kCmdRules, MF_RIGHTJUSTIFY},
                        {"&Help", kCmdRules},
                    }}};
        t.accelerators = {
            {static_cast<int>(kFrame),
             {{FVIRTKEY | FCONTROL, static_cast<WORD>('N'), static_cast<WORD>(afx::ID_FILE_NEW)},
              {FVIRTKEY | FCONTROL, static_cast<WORD>('O'), static_cast<WORD>(afx::ID_FILE_OPEN)}}}};
        return t;
    }();
    // Outside the initializer, so each call installs the table again while building it only once.
    SetResourceTable(&table);
}

HWND StepWindow()
{
    // The inner static registers the class before CreateWindowEx needs its name. WS_POPUP without
    // WS_VISIBLE keeps the window hidden.
    static HWND h = [] {
        static bool done = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = uitest::ParentProc;
            wc.lpszClassName = "AfxTestSteps";
            return RegisterClass(&wc) != 0;
        }();
        (void)done;
        return CreateWindowEx(0, "AfxTestSteps", "steps", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    }();
    return h;
}

// Replaces steps left from an earlier call. The functions are copied, but whatever they capture by
// reference must live until they have run.
void RunSteps(std::initializer_list<std::function<void()>> steps)
{
    uitest::Steps().assign(steps.begin(), steps.end());
    // Posted, not sent: a sent message would run the first step here, before the caller has
    // entered its modal loop.
    PostMessage(StepWindow(), uitest::kStepMessage, 0, 0);
}

} // namespace afxtest
