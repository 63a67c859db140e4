/*
 * Searches, cuts, changes and formats the text that CString keeps in a std::string, counting in
 * bytes. Searches answer a start outside the text with -1, while the cutting methods clamp their
 * ranges; Left, Right and the short Mid all end in the two-argument Mid. GetBuffer and
 * ReleaseBuffer form a pair: in between, the length may include bytes that are not text yet.
 */
#include "platform/afx/cstring.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ui/resources.h"

namespace afx {

char* CString::GetBuffer(int minLength)
{
    // Growing fills with zero bytes, which later lets ReleaseBuffer(-1) find the end. The pointer
    // is good until the string next changes.
    if (minLength > GetLength())
        s_.resize(static_cast<size_t>(minLength));
    // One more byte for the end mark a C routine writes.
    s_.reserve(s_.size() + 1);
    return s_.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // After GetBuffer(100) and a write of "abc", the length goes from 100 to 3. An explicit length
    // beyond the current size is ignored.
    if (newLength < 0)
        s_.resize(std::strlen(s_.c_str()));
    else if (static_cast<size_t>(newLength) <= s_.size())
        s_.resize(static_cast<size_t>(newLength));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    size_t at = s_.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = s_.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = s_.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // first is clamped before this because the room for count depends on it: Mid(3, 10) of "hello"
    // keeps first 3, cuts count to 2 and gives "lo".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString& CString::MakeUpper()
{
    for (char& c : s_)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : s_)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

namespace {
bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < s_.size() && Blank(s_[i]))
        ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!s_.empty() && Blank(s_.back()))
        s_.pop_back();
    return *this;
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    std::string f = from, t = to ? to : "";
    int n = 0;
    // Goes on behind the inserted text, so a replacement that contains from is not replaced again:
    // "a" to "aa" turns "aba" into "aabaa" and returns 2.
    for (size_t at = s_.find(f); at != std::string::npos; at = s_.find(f, at + t.size())) {
        s_.replace(at, f.size(), t);
        ++n;
    }
    return n;
}

int CString::Compare(const char* other) const
{
    int c = s_.compare(other ? other : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* other) const
{
    // Works on lowered copies, so neither text changes; a null other compares as empty.
    CString a = *this, b = other;
    return a.MakeLower().Compare(b.MakeLower());
}

bool CString::LoadString(UINT id)
{
    // Cleared first, so a failed lookup leaves no old text behind.
    s_.clear();
    const ResourceTable* t = Resources();
    if (!t)
        return false;
    for (const StringResource& r : t->strings)
        if (r.id == id) {
            s_ = r.text ? r.text : "";
            return true;
        }
    return false;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        s_.clear();
        return;
    }
    va_list copy;
    // A va_list can be walked once, and the text is formatted twice: this copy measures, args
    // writes.
    va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        s_.clear();
        return;
    }
    // n leaves out the end mark, hence the extra byte. Since s_ is untouched until the end, an
    // argument may point into this same string.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
#pragma GCC diagnostic pop
    s_.assign(buf.data(), static_cast<size_t>(n));
}

CString LoadStringResource(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace afx
