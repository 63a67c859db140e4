/*
 * Turns frames and lists into bytes and back, led by a single table of field types per kind.
 * Encode and Decode both walk a kind's row in that table, so the two directions agree as long as
 * the row does. Incoming bytes go through FrameBuffer, which finds each frame's end by its length
 * prefix and hands the body to Decode. Window lists, control trees and logs have no row: matching
 * pairs of functions write and read them with the same Writer and Reader, and they travel as the
 * data of a frame.
 */
#include "platform/desktop/protocol.h"

#include <algorithm>

namespace win::desk {
namespace {

using T = FieldType;

bool IsText(FieldType t)
{
    return t == T::Str || t == T::Bytes;
}

size_t LimitOf(FieldType t)
{
    return t == T::Str ? kMaxString : kMaxBytes;
}

} // namespace

// The order within a row is both the order on the wire and the meaning of the index enums in the
// header (hello::Pid is 0 and so on). A field added or moved here must be added or moved there
// too, or callers read the wrong value.
constexpr KindSpec kKinds[] = {
    {Kind::Hello, "Hello", {T::U32, T::U32, T::Str}},
    {Kind::Welcome, "Welcome", {T::U32}},
    {Kind::WindowUpdate,
     "WindowUpdate",
     {T::U64, T::U64, T::U32, T::U32, T::I64, T::I64, T::I64, T::I64, T::Str, T::Str}},
    {Kind::WindowGone, "WindowGone", {T::U64}},
    {Kind::Request, "Request", {T::U32, T::U32, T::U64, T::U32, T::U32, T::Str, T::Str}},
    {Kind::Answer, "Answer", {T::U32, T::I64, T::U64, T::Bytes}},
    {Kind::Call, "Call", {T::U32, T::U32, T::U64, T::U32, T::U32, T::U64, T::I64, T::Bytes, T::U64}},
    {Kind::Deliver, "Deliver", {T::U32, T::U32, T::U64, T::U32, T::U64, T::I64, T::Bytes, T::U32, T::U64}},
    {Kind::Reply, "Reply", {T::U32, T::I64, T::Bytes}},
    {Kind::Result, "Result", {T::U32, T::U32, T::I64, T::Bytes}},
    {Kind::Notice, "Notice", {T::U32, T::U64, T::U64}},
};

std::span<const KindSpec> Kinds()
{
    return kKinds;
}

// The pointer leads into the static table, so the caller neither owns nor frees it; an unknown
// kind gives nullptr.
const KindSpec* SpecOf(uint16_t kind)
{
    for (const KindSpec& k : Kinds())
        if (static_cast<uint16_t>(k.kind) == kind)
            return &k;
    return nullptr;
}

// Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void Writer::U32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::U64(uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::Str(std::string_view s)
{
    U32(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

bool Reader::U32(uint32_t& v)
{
    // Compares what is left rather than pos_ + 4 with the size: pos_ never passes the end, so the
    // subtraction cannot wrap. On failure neither v nor the position changes.
    if (in_.size() - pos_ < 4)
        return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(in_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return true;
}

bool Reader::U64(uint64_t& v)
{
    if (in_.size() - pos_ < 8)
        return false;
    v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(in_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 8;
    return true;
}

// The length is checked against max and against the bytes that remain before anything is copied.
// When it fails there, the four length bytes are already consumed, so the reader is of no further
// use.
bool Reader::Str(std::string& s, size_t max)
{
    uint32_t n = 0;
    if (!U32(n) || n > max || in_.size() - pos_ < n)
        return false;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
}

Frame Make(Kind kind)
{
    Frame f;
    f.kind = kind;
    const KindSpec* spec = SpecOf(static_cast<uint16_t>(kind));
    // Sized from the table, so that each index of the kind's enum can be assigned at once; a kind
    // without a row gets no fields.
    f.f.resize(spec ? spec->fields.size() : 0);
    return f;
}

// Welcome (kind 2) with process id 258 becomes 06 00 00 00, 02 00, 02 01 00 00: the length 6
// counts the kind and the one number, not itself.
std::vector<uint8_t> Encode(const Frame& frame)
{
    Writer w;
    w.U32(0); // length, filled below
    uint16_t kind = static_cast<uint16_t>(frame.kind);
    w.Bytes().push_back(static_cast<uint8_t>(kind));
    w.Bytes().push_back(static_cast<uint8_t>(kind >> 8));
    const KindSpec* spec = SpecOf(kind);
    for (size_t i = 0; spec && i < spec->fields.size(); ++i) {
        static const Field kEmpty;
        // A frame with too few fields is filled up with zeros and empty texts, so the receiver
        // still finds every field the table promises.
        const Field& v = i < frame.f.size() ? frame.f[i] : kEmpty;
        switch (spec->fields[i]) {
        case T::U32:
            w.U32(static_cast<uint32_t>(v.n));
            break;
        case T::U64:
        case T::I64:
            w.U64(v.n);
            break;
        case T::Str:
        case T::Bytes:
            // Cut to the limit Decode applies, since a longer text would make the receiver refuse
            // the whole frame.
            w.Str(std::string_view(v.s).substr(0, LimitOf(spec->fields[i])));
            break;
        }
    }
    std::vector<uint8_t>& out = w.Bytes();
    uint32_t len = static_cast<uint32_t>(out.size() - 4);
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(len >> (8 * i));
    // out refers to the writer's own vector; without the move the return would copy it.
    return std::move(out);
}

std::optional<Frame> Decode(std::span<const uint8_t> body)
{
    if (body.size() < 2)
        return std::nullopt;
    uint16_t kind = static_cast<uint16_t>(body[0] | (body[1] << 8));
    const KindSpec* spec = SpecOf(kind);
    if (!spec)
        return std::nullopt;
    Frame f;
    f.kind = spec->kind;
    f.f.resize(spec->fields.size());
    Reader r(body.subspan(2));
    for (size_t i = 0; i < spec->fields.size(); ++i) {
        FieldType t = spec->fields[i];
        bool ok;
        if (IsText(t)) {
            ok = r.Str(f.f[i].s, LimitOf(t));
        } else if (t == T::U32) {
            // Field::n has 64 bits and the reader fills 32, hence the detour through v.
            uint32_t v = 0;
            ok = r.U32(v);
            f.f[i].n = v;
        } else {
            ok = r.U64(f.f[i].n);
        }
        if (!ok)
            return std::nullopt;
    }
    // Bytes left over mean that the sender's idea of this kind differs from the table, so the
    // frame is refused.
    if (!r.AtEnd())
        return std::nullopt;
    return f;
}

void FrameBuffer::Append(const uint8_t* data, size_t n)
{
    // Once everything has been taken the buffer restarts at the front, which costs no copying.
    if (start_ > 0 && start_ == buf_.size()) {
        buf_.clear();
        start_ = 0;
    }
    buf_.insert(buf_.end(), data, data + n);
}

// Call again until it stops returning Frame, as one Append may bring several. NeedMore and Bad
// consume nothing and leave out alone, so after Bad the same bytes give Bad again: the stream has
// no mark to resume from.
FrameBuffer::Next FrameBuffer::Take(Frame& out)
{
    size_t avail = buf_.size() - start_;
    if (avail < 4)
        return Next::NeedMore;
    const uint8_t* p = buf_.data() + start_;
    uint32_t len = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    // Judged before waiting for the body, so that an impossible length fails as soon as its four
    // bytes are in instead of buffering toward it. Two is the least, the kind alone.
    if (len < 2 || len > kMaxFrame)
        return Next::Bad;
    if (avail - 4 < len)
        return Next::NeedMore;
    auto f = Decode(std::span<const uint8_t>(p + 4, len));
    if (!f)
        return Next::Bad;
    start_ += 4 + len;
    // Keep the buffer from growing without end while frames stream through it.
    if (start_ > 1 << 20) {
        // Only past 1 MiB of consumed bytes, so the move of the remainder is rare. The decoded
        // frame holds its own copies, so it survives this.
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    out = std::move(*f);
    return Next::Frame;
}

namespace {

std::span<const uint8_t> AsBytes(std::string_view s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string AsString(std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// Coordinates may be negative; they travel as two's complement, so -1 is sent as FFFFFFFF and
// GetRect turns it back into -1.
void PutRect(Writer& w, int32_t l, int32_t t, int32_t r, int32_t b)
{
    for (int32_t v : {l, t, r, b})
        w.U32(static_cast<uint32_t>(v));
}

bool GetRect(Reader& r, int32_t& l, int32_t& t, int32_t& ri, int32_t& b)
{
    uint32_t v[4];
    for (uint32_t& x : v)
        if (!r.U32(x))
            return false;
    l = static_cast<int32_t>(v[0]);
    t = static_cast<int32_t>(v[1]);
    ri = static_cast<int32_t>(v[2]);
    b = static_cast<int32_t>(v[3]);
    return true;
}

// The fewest bytes an entry of each list takes (every text empty, its length alone): the
// bound that keeps a forged count from reserving more entries than the bytes could hold.
constexpr size_t kU32Size = 4;
constexpr size_t kU64Size = 8;
constexpr size_t kRectSize = 4 * kU32Size;
constexpr size_t kEmptyStrSize = kU32Size;
// hwnd, owner; pid, thread, flags; the rectangle; class and title.
constexpr size_t kMinWindowEntrySize = 2 * kU64Size + 3 * kU32Size + kRectSize + 2 * kEmptyStrSize;
// hwnd, parent; id, flags; the rectangle; class and text.
constexpr size_t kMinControlEntrySize = 2 * kU64Size + 2 * kU32Size + kRectSize + 4 * kEmptyStrSize;
// kind and text; the time.
constexpr size_t kMinLogEntrySize = 2 * kEmptyStrSize + kU64Size;

// Every list starts with its count; a count larger than the bytes could hold is refused.
template <class E, class Read>
std::optional<std::vector<E>> ReadAll(std::string_view bytes, size_t minSize, Read read)
{
    Reader r(AsBytes(bytes));
    uint32_t n = 0;
    // The division avoids an overflowing product. With 52 bytes as the least for a window, a blob
    // of 108 bytes has room for 108 / 52 = 2 entries, and a count of 3 is refused before the
    // vector is made.
    if (!r.U32(n) || n > bytes.size() / minSize)
        return std::nullopt;
    std::vector<E> out(n);
    for (E& e : out)
        if (!read(r, e))
            return std::nullopt;
    if (!r.AtEnd())
        return std::nullopt;
    return out;
}

} // namespace

// The order of the writes is the format: DecodeList must read the same fields in the same order,
// and a new field also changes kMinWindowEntrySize.
std::string EncodeList(const std::vector<WindowEntry>& list)
{
    Writer w;
    w.U32(static_cast<uint32_t>(list.size()));
    for (const WindowEntry& e : list) {
        w.U64(e.hwnd);
        w.U64(e.owner);
        w.U32(e.pid);
        w.U32(e.thread);
        w.U32(e.flags);
        PutRect(w, e.left, e.top, e.right, e.bottom);
        w.Str(e.cls);
        w.Str(e.title);
    }
    return AsString(w.Bytes());
}

std::optional<std::vector<WindowEntry>> DecodeList(std::string_view bytes)
{
    return ReadAll<WindowEntry>(bytes, kMinWindowEntrySize, [](Reader& r, WindowEntry& e) {
        // && runs left to right and stops at the first failure, which keeps the reads in wire
        // order.
        return r.U64(e.hwnd) && r.U64(e.owner) && r.U32(e.pid) && r.U32(e.thread) && r.U32(e.flags) &&
               GetRect(r, e.left, e.top, e.right, e.bottom) && r.Str(e.cls, kMaxString) &&
               r.Str(e.title, kMaxString);
    });
}

// Entries are written flat in the order given; the tree's shape is carried by each entry's parent
// handle. DecodeTree mirrors the order of the fields.
std::string EncodeTree(const std::vector<ControlEntry>& tree)
{
    Writer w;
    w.U32(static_cast<uint32_t>(tree.size()));
    for (const ControlEntry& e : tree) {
        w.U64(e.hwnd);
        w.U64(e.parent);
        w.U32(e.id);
        w.U32(e.flags);
        PutRect(w, e.left, e.top, e.right, e.bottom);
        w.Str(e.cls);
        w.Str(e.text);
        w.Str(e.name);
        w.Str(e.tag);
    }
    return AsString(w.Bytes());
}

std::optional<std::vector<ControlEntry>> DecodeTree(std::string_view bytes)
{
    return ReadAll<ControlEntry>(bytes, kMinControlEntrySize, [](Reader& r, ControlEntry& e) {
        return r.U64(e.hwnd) && r.U64(e.parent) && r.U32(e.id) && r.U32(e.flags) &&
               GetRect(r, e.left, e.top, e.right, e.bottom) && r.Str(e.cls, kMaxString) &&
               r.Str(e.text, kMaxString) && r.Str(e.name, kMaxString) && r.Str(e.tag, kMaxString);
    });
}

// Same scheme as the other lists; the time comes last, and DecodeLog relies on that.
std::string EncodeLog(const std::vector<LogEntry>& log)
{
    Writer w;
    w.U32(static_cast<uint32_t>(log.size()));
    for (const LogEntry& e : log) {
        w.Str(e.kind);
        w.Str(e.text);
        w.U64(e.timeMs);
    }
    return AsString(w.Bytes());
}

std::optional<std::vector<LogEntry>> DecodeLog(std::string_view bytes)
{
    return ReadAll<LogEntry>(bytes, kMinLogEntrySize, [](Reader& r, LogEntry& e) {
        return r.Str(e.kind, kMaxString) && r.Str(e.text, kMaxString) && r.U64(e.timeMs);
    });
}

} // namespace win::desk
