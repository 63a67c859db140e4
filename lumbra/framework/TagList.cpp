/*
 * Keeps tag/value pairs in a singly linked chain and converts it to and from escaped text. Each
 * cell owns the next one, head owns the first, and tail is a plain pointer to the last that every
 * change of the chain must keep right. FromText splits and unescapes pairs and hands them to Add,
 * which builds a cell for Append to link; ToText walks the same chain the other way, escaping as
 * it goes.
 */
#include "lumbra/framework/TagList.h"

#include <cstring>
#include <new>
#include <string_view>

namespace lumbra {

namespace {

std::optional<std::string> CopyText(const char* text)
{
    // Null stays distinct from an empty text, so a missing tag or value matches nothing in
    // TagTextEqual while an empty one matches "".
    if (!text)
        return std::nullopt;
    return std::string(text);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool NeedsEscape(char c)
{
    return c == '%' || c == '&' || c == '+' || c == '=';
}

void Escape(std::string& out, const std::string* text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // A missing text writes nothing, so in text form it looks like an empty one and reads back as
    // empty.
    if (!text)
        return;
    for (char c : *text) {
        if (c == ' ') {
            out += '+';
        } else if (NeedsEscape(c)) {
            auto b = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
}

// "+" becomes a blank first, then each "%" with two hexadecimal digits becomes its byte.
// A decoded NUL ends the text, as it does in a C string.
std::string Unescape(std::string_view escaped)
{
    // Done before the "%" pass, so that a plus sign written as "%2B" survives: "a%2Bb+c" gives
    // "a+b c".
    std::string blanks(escaped);
    for (char& c : blanks)
        if (c == '+')
            c = ' ';
    std::string out;
    out.reserve(blanks.size());
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        char c = blanks[i];
        // Both digits must lie inside the text; a "%4" at the very end is copied as it stands.
        if (c == '%' && i + 2 < blanks.size()) {
            int hi = HexDigit(blanks[i + 1]);
            int lo = HexDigit(blanks[i + 2]);
            if (hi >= 0 && lo >= 0) {
                char b = static_cast<char>(hi * 16 + lo);
                if (b == '\0')
                    break;
                out += b;
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

bool TagTextEqual(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    std::size_t n = std::strlen(a);
    if (std::strlen(b) != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(a[i]) | 0x20) != (static_cast<unsigned char>(b[i]) | 0x20))
            return false;
    return true;
}

TagCell::TagCell(const char* tag, const char* value) : tag(CopyText(tag)), value(CopyText(value)) {}

void TagCell::SetValue(const char* text)
{
    // The copy is made before the old value goes, so text may point into this cell's own value.
    // Pointers got earlier from Value() are no longer valid.
    value = CopyText(text);
}

int TagCell::ValueIs(const char* text) const
{
    return TagTextEqual(Value(), text) ? 1 : 0;
}

TagList::~TagList()
{
    Clear();
}

TagCell* TagList::Add(const char* tag, const char* value)
{
    try {
        // The cell is complete before it is linked, so running out of memory leaves the list as it
        // was.
        return Append(std::make_unique<TagCell>(tag, value));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TagCell* TagList::Append(std::unique_ptr<TagCell> cell)
{
    if (!cell)
        return nullptr;
    // Taken before the move, which leaves cell empty.
    TagCell* added = cell.get();
    if (tail)
        tail->next = std::move(cell);
    else
        head = std::move(cell);
    tail = added;
    // The cell may bring a chain of its own; tail has to reach its real end, or the next Append
    // would overwrite and free the rest.
    while (tail->next)
        tail = tail->next.get();
    return added;
}

TagCell* TagList::Find(const char* name, TagCell* from) const
{
    for (TagCell* c = from ? from : head.get(); c; c = c->Next())
        if (TagTextEqual(c->Tag(), name))
            return c;
    return nullptr;
}

const char* TagList::GetValue(const char* name) const
{
    const TagCell* c = Find(name);
    // Null can mean that no tag matched or that the first match has a missing value. The text
    // belongs to the cell.
    return c ? c->Value() : nullptr;
}

void TagList::Clear()
{
    // Unlinked one by one: a long list must not unwind as one deep recursion.
    while (head)
        head = std::move(head->next);
    // A stale tail would make the next Append write into a freed cell.
    tail = nullptr;
}

void TagList::TakeAll(TagList& other)
{
    // Taking from itself would link the last cell to the first and leave head empty, a ring nobody
    // owns.
    if (&other == this || !other.head)
        return;
    TagCell* last = other.tail;
    if (tail)
        tail->next = std::move(other.head);
    else
        head = std::move(other.head);
    tail = last;
    // The cell now belongs to this list; if other kept it as tail, its next Append would link into
    // the wrong list.
    other.tail = nullptr;
}

std::optional<std::string> TagList::ToText() const
{
    try {
        std::size_t sum = 0;
        for (const TagCell* c = head.get(); c; c = c->Next())
            sum += (c->tag ? c->tag->size() : 0) + (c->value ? c->value->size() : 0) + 2;
        std::string out;
        // Room for the worst case, every byte escaped to three. For a=1 and b=2, sum is 8 and 25
        // bytes are reserved, of which 7 are used.
        out.reserve(3 * sum + 1);
        for (const TagCell* c = head.get(); c; c = c->Next()) {
            if (c != head.get())
                out += '&';
            Escape(out, c->tag ? &*c->tag : nullptr);
            out += '=';
            Escape(out, c->value ? &*c->value : nullptr);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

int TagList::FromText(const char* text)
{
    if (!text)
        return 0;
    int count = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        std::string_view pair;
        std::size_t amp = rest.find('&');
        if (amp == std::string_view::npos) {
            // A closing "&" adds no pair, but an empty stretch between two does: "a=1&&b" gives
            // three pairs, the middle one with empty tag and value.
            pair = rest;
            rest = {};
        } else {
            pair = rest.substr(0, amp);
            rest.remove_prefix(amp + 1);
        }
        std::string_view tagPart = pair;
        std::string_view valuePart;
        // Only the first "=" divides the pair, so "a=b=c" has the value "b=c"; without one the
        // value is empty, not missing.
        std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            tagPart = pair.substr(0, eq);
            valuePart = pair.substr(eq + 1);
        }
        try {
            std::string tag = Unescape(tagPart);
            std::string value = Unescape(valuePart);
            if (!Add(tag.c_str(), value.c_str()))
                break;
        } catch (const std::bad_alloc&) {
            // Pairs appended before memory ran out stay in the list and are counted.
            break;
        }
        ++count;
    }
    return count;
}

} // namespace lumbra
