// The desktop's wire protocol: one table of frame kinds and their fields, shared by the
// service and every client.
//
// A frame is a 32-bit length (of what follows), a 16-bit kind and the kind's fields in
// table order; all little-endian. Numbers are 4 (U32) or 8 (U64, I64) bytes; strings
// and byte blocks are a 32-bit length and the bytes. A frame that is not exactly one
// well-formed frame of a known kind is refused whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win::desk {

enum class FieldType : uint8_t { U32, U64, I64, Str, Bytes };

enum class Kind : uint16_t {
    Hello = 1,    // client -> service: who connects
    Welcome,      // service -> client: the process id the service sees
    WindowUpdate, // a top-level window was made or changed
    WindowGone,   // a top-level window went away
    Request,      // a question for the service itself (atoms, FindWindow, activation, lists)
    Answer,       // the service's answer to a Request
    Call,         // a call into another process: a sent or posted message, an automation step
    Deliver,      // the service hands a Call to the process that owns its target
    Reply,        // the target's result of a delivered Call
    Result,       // the service hands the result back to the caller
    Notice,       // the service tells a process something happened (activation moved)
};

// A kind's field types. Fixed capacity, so that the table is trivially destructible:
// reader threads may still decode frames while the program's statics are torn down.
class FieldList {
public:
    static constexpr size_t kCapacity = 12;
    constexpr FieldList(std::initializer_list<FieldType> list)
    {
        for (FieldType t : list) {
            if (n_ == kCapacity)
                throw "too many fields"; // only ever evaluated at compile time
            types_[n_++] = t;
        }
    }
    constexpr size_t size() const { return n_; }
    constexpr FieldType operator[](size_t i) const { return types_[i]; }

private:
    std::array<FieldType, kCapacity> types_{};
    size_t n_ = 0;
};

struct KindSpec {
    Kind kind;
    const char* name;
    FieldList fields;
};

// The table. Field indexes below name positions in it.
std::span<const KindSpec> Kinds();
const KindSpec* SpecOf(uint16_t kind);

// Field positions, per kind.
namespace hello {
enum : size_t { Pid, Role, Name };
}
namespace welcome {
enum : size_t { Pid };
}
namespace update {
enum : size_t { Hwnd, Owner, Thread, Flags, Left, Top, Right, Bottom, Class, Title };
}
namespace gone {
enum : size_t { Hwnd };
}
namespace request {
enum : size_t { Id, What, Hwnd, Flags, TimeoutMs, A, B };
}
namespace answer {
enum : size_t { Id, Value, Value2, Data };
}
namespace call {
enum : size_t { Id, Op, Hwnd, Pid, Msg, WParam, LParam, Data, SenderHwnd };
}
namespace deliver {
enum : size_t { Id, Op, Hwnd, Msg, WParam, LParam, Data, SenderPid, SenderHwnd };
}
namespace reply {
enum : size_t { Id, Result, Data };
}
namespace result {
enum : size_t { Id, Status, Value, Data };
}
namespace notice {
enum : size_t { What, A, B };
}

enum class Role : uint32_t { Program = 0, Automation = 1 };

// WindowUpdate flags.
inline constexpr uint32_t kVisible = 1;
inline constexpr uint32_t kEnabled = 2;

// What a Request asks.
enum class Ask : uint32_t {
    Atom = 1,        // A = name -> Value = atom (0 when the table is full)
    Find = 2,        // A = class, B = title; Flags kHasClass/kHasTitle -> Value = hwnd
    Window = 3,      // Hwnd -> Value = 1 when registered, Value2 = thread << 32 | pid
    Activating = 4,  // Hwnd = our top-level window -> Value = the thread that lost activation
    Deactivated = 5, // the process lost activation on its own (no answer)
    Foreground = 6,  // -> Value = the foreground window
    List = 7,        // -> Data = the registry (EncodeList)
    Wait = 8,        // A, B, Flags as Find (+ kGone); TimeoutMs -> Value = hwnd, or 0 on time-out
    Listening = 9,   // the program takes direct connections from other programs (no answer)
    Introduce = 10,  // Hwnd -> Value = the pid of its program (0: none), Value2 = 1 when it listens
};
inline constexpr uint32_t kHasClass = 1;
inline constexpr uint32_t kHasTitle = 2;
inline constexpr uint32_t kGone = 4;

// What a Call does in the target process.
enum class Op : uint32_t {
    Send = 1,       // SendMessage; Data carries WM_COPYDATA's bytes, LParam its dwData
    Post = 2,       // PostMessage (the service answers once it is queued)
    Show = 3,       // ShowWindow(hwnd, WParam)
    Foreground = 4, // SetForegroundWindow(hwnd)
    Describe = 10,  // -> Data = the window and its children (EncodeTree)
    Capture = 11,   // -> Data = PNG of the window
    Mouse = 12,     // Msg = MouseAction | MouseButton << 8, WParam = x, LParam = y (client coordinates)
    Key = 13,       // Msg = KeyAction, WParam = virtual key
    Type = 14,      // Data = text
    Activate = 15,  // the window system activates the window
    Clock = 16,     // WParam = milliseconds to advance the virtual clock (by pid)
    Log = 17,       // -> Data = the log (EncodeLog); WParam 1 clears it (by pid)
};
enum class MouseAction : uint32_t { Move = 0, Down = 1, Up = 2, Click = 3 };
enum class MouseButton : uint32_t { Left = 0, Right = 1 };
enum class KeyAction : uint32_t { Down = 0, Up = 1, Press = 2 };

// Result status.
enum class Status : uint32_t { Ok = 0, Gone = 1, Refused = 2 };

// Notices.
enum class Note : uint32_t {
    Deactivate = 1, // A = the thread that gained activation
};

// One field's value: numbers in n (I64 as its two's complement), strings and bytes in s.
struct Field {
    uint64_t n = 0;
    std::string s;
};

struct Frame {
    Kind kind{};
    std::vector<Field> f;

    uint32_t U32(size_t i) const { return static_cast<uint32_t>(f[i].n); }
    uint64_t U64(size_t i) const { return f[i].n; }
    int64_t I64(size_t i) const { return static_cast<int64_t>(f[i].n); }
    const std::string& Str(size_t i) const { return f[i].s; }
};

inline constexpr size_t kMaxString = 64 * 1024;
inline constexpr size_t kMaxBytes = 16 * 1024 * 1024;
inline constexpr size_t kMaxFrame = kMaxBytes + 64 * 1024;

// Builds a frame of the kind with default fields, to be filled by index.
Frame Make(Kind kind);
// The frame's bytes, length prefix included. Fields beyond limits are cut to them.
std::vector<uint8_t> Encode(const Frame& frame);
// The frame's body (kind and fields, no length prefix); nullopt when malformed.
std::optional<Frame> Decode(std::span<const uint8_t> body);

// Collects a byte stream and cuts it into frames.
class FrameBuffer {
public:
    enum class Next { Frame, NeedMore, Bad };
    void Append(const uint8_t* data, size_t n);
    Next Take(Frame& out);

private:
    std::vector<uint8_t> buf_;
    size_t start_ = 0;
};

// Little-endian field writing and reading, also used for the blobs below.
class Writer {
public:
    void U32(uint32_t v);
    void U64(uint64_t v);
    void Str(std::string_view s);
    std::vector<uint8_t>& Bytes() { return out_; }

private:
    std::vector<uint8_t> out_;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    bool U32(uint32_t& v);
    bool U64(uint64_t& v);
    bool Str(std::string& s, size_t max);
    bool AtEnd() const { return pos_ == in_.size(); }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
};

// A registry entry as the service lists it.
struct WindowEntry {
    uint64_t hwnd = 0;
    uint64_t owner = 0;
    uint32_t pid = 0;
    uint32_t thread = 0;
    uint32_t flags = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::string cls;
    std::string title;
};
std::string EncodeList(const std::vector<WindowEntry>& list);
std::optional<std::vector<WindowEntry>> DecodeList(std::string_view bytes);

// A window and its child controls, as the owning process describes them. Rectangles
// of the top window are on the screen, of children in the top window's client area.
struct ControlEntry {
    uint64_t hwnd = 0;
    uint64_t parent = 0;
    uint32_t id = 0;
    uint32_t flags = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::string cls;
    std::string text;
    // A window's own entries (no window of their own, hwnd 0): their name and tag.
    std::string name = {};
    std::string tag = {};
};
std::string EncodeTree(const std::vector<ControlEntry>& tree);
std::optional<std::vector<ControlEntry>> DecodeTree(std::string_view bytes);

// A process's automation log: what it showed, played or asked the shell for.
struct LogEntry {
    std::string kind;
    std::string text;
    uint64_t timeMs = 0;
};
std::string EncodeLog(const std::vector<LogEntry>& log);
std::optional<std::vector<LogEntry>> DecodeLog(std::string_view bytes);

} // namespace win::desk
