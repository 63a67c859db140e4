// Response tables: each window class binds messages and command ids to its members in
// one static table, and names its base class, whose table is searched next.
//
//     class TBoard : public TFrameWindow {
//     public:
//         OWL_DECLARE_RESPONSE_TABLE(TBoard)
//     private:
//         void CmDeal();
//         void CmBet(win::UINT id);
//         void EvLButtonDown(win::UINT modKeys, TPoint& point);
//     };
//     OWL_BEGIN_RESPONSE_TABLE(TBoard, TFrameWindow)
//         OWL_COMMAND(201, CmDeal)
//         OWL_COMMAND_RANGE(210, 219, CmBet)
//         OWL_WM_LBUTTONDOWN
//     OWL_END_RESPONSE_TABLE
//
// A window's dispatch asks its (virtual) FindResponse, which searches the class's table,
// then its base's, up to TWindow; a message no table takes goes to the default procedure.
#pragma once

#include "platform/win/user.h"

namespace owl {

class TWindow;

struct TResponseEntry {
    win::UINT msg = 0;
    // The command ids of a WM_COMMAND entry (first..last); unused for other messages.
    win::UINT idFirst = 0, idLast = 0;
    win::LRESULT (*call)(TWindow& window, win::WPARAM wParam, win::LPARAM lParam) = nullptr;
};

struct TResponseTable {
    // The base class's table; null for the root.
    const TResponseTable& (*base)() = nullptr;
    // Ends with an entry without a call.
    const TResponseEntry* entries = nullptr;

    // The first entry of this table or a base's for the message (and command id).
    const TResponseEntry* Find(win::UINT msg, win::UINT id) const;
};

} // namespace owl

#define OWL_DECLARE_RESPONSE_TABLE(cls)                                                                      \
    static const ::owl::TResponseTable& ClassResponseTable();                                                \
    const ::owl::TResponseEntry* FindResponse(::win::UINT msg, ::win::UINT id) const override                \
    {                                                                                                        \
        return ClassResponseTable().Find(msg, id);                                                           \
    }

#define OWL_BEGIN_RESPONSE_TABLE(cls, baseClass)                                                             \
    const ::owl::TResponseTable& cls::ClassResponseTable()                                                   \
    {                                                                                                        \
        using Self = cls;                                                                                    \
        static const ::owl::TResponseTable& (*const kBase)() = &baseClass::ClassResponseTable;               \
        static const ::owl::TResponseEntry kEntries[] = {

#define OWL_END_RESPONSE_TABLE                                                                               \
    ::owl::TResponseEntry {}                                                                                 \
    }                                                                                                        \
    ;                                                                                                        \
    static const ::owl::TResponseTable kTable{kBase, kEntries};                                              \
    return kTable;                                                                                           \
    }

// TWindow is a virtual base, so the window reaches its class by dynamic_cast.
#define OWL_ENTRY_CALL(expr)                                                                                 \
    []([[maybe_unused]] ::owl::TWindow& w, [[maybe_unused]] ::win::WPARAM wParam,                            \
       [[maybe_unused]] ::win::LPARAM lParam) -> ::win::LRESULT {                                            \
        [[maybe_unused]] Self& self = dynamic_cast<Self&>(w);                                                \
        expr;                                                                                                \
        return 0;                                                                                            \
    }

// A command id bound to a member without arguments.
#define OWL_COMMAND(id, method)                                                                              \
    ::owl::TResponseEntry{::win::WM_COMMAND, (id), (id), OWL_ENTRY_CALL(self.method())},
// Command ids first..last bound to a member that takes the id.
#define OWL_COMMAND_RANGE(first, last, method)                                                               \
    ::owl::TResponseEntry{::win::WM_COMMAND, (first), (last),                                                \
                          OWL_ENTRY_CALL(self.method(static_cast<::win::UINT>(::win::LOWORD(wParam))))},
// WM_LBUTTONDOWN: EvLButtonDown(modKeys, point).
#define OWL_WM_LBUTTONDOWN                                                                                   \
    ::owl::TResponseEntry{::win::WM_LBUTTONDOWN, 0, 0, OWL_ENTRY_CALL({                                      \
                              ::owl::TPoint point(::win::GET_X_LPARAM(lParam), ::win::GET_Y_LPARAM(lParam)); \
                              self.EvLButtonDown(static_cast<::win::UINT>(wParam), point);                   \
                          })},
// WM_CHAR: EvChar(key, repeatCount, flags).
#define OWL_WM_CHAR                                                                                          \
    ::owl::TResponseEntry{::win::WM_CHAR, 0, 0,                                                              \
                          OWL_ENTRY_CALL(self.EvChar(static_cast<::win::UINT>(wParam),                       \
                                                     ::win::LOWORD(lParam), ::win::HIWORD(lParam)))},
// WM_CLOSE: EvClose().
#define OWL_WM_CLOSE ::owl::TResponseEntry{::win::WM_CLOSE, 0, 0, OWL_ENTRY_CALL(self.EvClose())},
// Any message bound to a member that takes wParam and lParam and returns the result.
#define OWL_MESSAGE(message, method)                                                                         \
    ::owl::TResponseEntry{                                                                                   \
        (message), 0, 0,                                                                                     \
        [](::owl::TWindow& w, ::win::WPARAM wParam, ::win::LPARAM lParam) -> ::win::LRESULT {                \
            return dynamic_cast<Self&>(w).method(wParam, lParam);                                            \
        }},
