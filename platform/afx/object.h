// The root of the layer's classes, run-time class records for creating a class by
// its record (documents, frames, views), and command targets with message maps.
//
// A message map is a static table per class, searched from the most derived class up
// to CCmdTarget; what no table handles goes to the window's default procedure:
//
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_WM_LBUTTONDOWN()
//         ON_COMMAND(ID_GAME_NEW, OnGameNew)
//     END_MESSAGE_MAP()
#pragma once

#include "platform/afx/types.h"

namespace afx {

class CObject;
class CCmdTarget;

struct CRuntimeClass {
    const char* m_lpszClassName = "";
    CObject* (*m_pfnCreateObject)() = nullptr;
    const CRuntimeClass* m_pBaseClass = nullptr;
    // A new object of the class (which then belongs to whoever takes it: a window
    // object deletes itself when its window goes); null for classes without
    // dynamic creation.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)
#define DECLARE_DYNAMIC(cls)                                                                                 \
public:                                                                                                      \
    static const ::afx::CRuntimeClass class##cls;                                                            \
    const ::afx::CRuntimeClass* GetRuntimeClass() const override;
#define DECLARE_DYNCREATE(cls)                                                                               \
    DECLARE_DYNAMIC(cls)                                                                                     \
    static ::afx::CObject* CreateObject();
#define IMPLEMENT_DYNAMIC(cls, base)                                                                         \
    const ::afx::CRuntimeClass cls::class##cls {                                                             \
#cls, nullptr, RUNTIME_CLASS(base)                                                                   \
    };                                                                                                       \
    const ::afx::CRuntimeClass* cls::GetRuntimeClass() const                                                 \
    {                                                                                                        \
        return &cls::class##cls;                                                                             \
    }
#define IMPLEMENT_DYNCREATE(cls, base)                                                                       \
    ::afx::CObject* cls::CreateObject()                                                                      \
    {                                                                                                        \
        return new cls;                                                                                      \
    }                                                                                                        \
    const ::afx::CRuntimeClass cls::class##cls {                                                             \
#cls, &cls::CreateObject, RUNTIME_CLASS(base)                                                        \
    };                                                                                                       \
    const ::afx::CRuntimeClass* cls::GetRuntimeClass() const                                                 \
    {                                                                                                        \
        return &cls::class##cls;                                                                             \
    }

// One row of a message map. For WM_COMMAND rows, code is the notification (0 also
// takes menu and accelerator commands) and ids the range of control or command ids;
// WM_NOTIFY rows likewise. call does the work and says whether it handled it.
struct MsgEntry {
    UINT message = 0;
    UINT code = 0;
    UINT idFirst = 0;
    UINT idLast = 0;
    bool (*call)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result) = nullptr;
};
struct MsgMap {
    const MsgMap* (*base)() = nullptr;
    const MsgEntry* entries = nullptr; // ends with a row whose call is null
};

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass classCCmdTarget;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCCmdTarget; }

    // A command (WM_COMMAND's id and notification code): handled here, or passed on
    // along the command route (view, document, frame, application).
    virtual bool OnCmdMsg(UINT id, int code);
    // The first row of this object's maps that takes the message, or null.
    const MsgEntry* FindEntry(UINT message, UINT code, UINT id) const;

    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    static const MsgMap* GetThisMessageMap();
    virtual const MsgMap* GetMessageMap() const { return GetThisMessageMap(); }
    // Runs this object's own rows for a command; true when one took it.
    bool DispatchOwnCommand(UINT id, int code);
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const ::afx::MsgMap* GetThisMessageMap();                                                         \
    const ::afx::MsgMap* GetMessageMap() const override                                                      \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const ::afx::MsgMap* theClass::GetThisMessageMap()                                                       \
    {                                                                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static const ::afx::MsgEntry entries[] = {
#define END_MESSAGE_MAP()                                                                                    \
    ::afx::MsgEntry {}                                                                                       \
    }                                                                                                        \
    ;                                                                                                        \
    static_assert(sizeof(ThisClass) > 0);                                                                    \
    static const ::afx::MsgMap map{&TheBaseClass::GetThisMessageMap, entries};                               \
    return &map;                                                                                             \
    }

// A row whose body runs with `self` (this class), wParam, lParam and result.
#define AFX_MSG_ROW(msg, code, first, last, body)                                                            \
    ::afx::MsgEntry{msg, code, first, last,                                                                  \
                    +[](::afx::CCmdTarget* target_, ::afx::WPARAM wParam, ::afx::LPARAM lParam,              \
                        ::afx::LRESULT* result) -> bool {                                                    \
                        auto* self = static_cast<ThisClass*>(target_);                                       \
                        (void)self;                                                                          \
                        (void)wParam;                                                                        \
                        (void)lParam;                                                                        \
                        (void)result;                                                                        \
                        body;                                                                                \
                        return true;                                                                         \
                    }},

#define ON_COMMAND(id, fn) AFX_MSG_ROW(::afx::WM_COMMAND, 0, id, id, self->fn())
#define ON_COMMAND_RANGE(first, last, fn)                                                                    \
    AFX_MSG_ROW(::afx::WM_COMMAND, 0, first, last, self->fn(::afx::LOWORD(wParam)))
#define ON_CONTROL(code, id, fn) AFX_MSG_ROW(::afx::WM_COMMAND, code, id, id, self->fn())
#define ON_BN_CLICKED(id, fn) ON_CONTROL(::afx::BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(::afx::EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(::afx::EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(::afx::EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(::afx::CBN_SELCHANGE, id, fn)
#define ON_NOTIFY(code, id, fn)                                                                              \
    AFX_MSG_ROW(::afx::WM_NOTIFY, static_cast<::afx::UINT>(code), id, id,                                    \
                self->fn(reinterpret_cast<::afx::NMHDR*>(lParam), result))
#define ON_MESSAGE(msg, fn) AFX_MSG_ROW(msg, 0, 0, 0, *result = self->fn(wParam, lParam))

} // namespace afx
