// CString: a byte string over std::string, so texts may hold zero bytes; what the
// programs format, cut and compare.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/afx/types.h"

namespace afx {

class CString {
public:
    CString() = default;
    CString(const char* text) : s_(text ? text : "") {}
    CString(const char* text, int length)
        : s_(text ? std::string(text, static_cast<size_t>(std::max(0, length))) : "")
    {
    }
    CString(char ch, int repeat = 1) : s_(static_cast<size_t>(std::max(0, repeat)), ch) {}
    CString(std::string text) : s_(std::move(text)) {}
    CString(std::string_view text) : s_(text) {}

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int i) const { return InRange(i) ? s_[static_cast<size_t>(i)] : '\0'; }
    void SetAt(int i, char ch)
    {
        if (InRange(i))
            s_[static_cast<size_t>(i)] = ch;
    }
    char operator[](int i) const { return GetAt(i); }
    operator const char*() const { return s_.c_str(); }
    const char* GetString() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    // A writable buffer of at least minLength bytes; ReleaseBuffer(-1) ends the text at
    // its first zero byte, ReleaseBuffer(n) keeps n bytes.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    int Replace(const char* from, const char* to);

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    // The program's string id; false (and empty) when the table has none.
    bool LoadString(UINT id);

    // printf formatting. The format is a literal or one of the program's own strings.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    CString& operator=(const char* text)
    {
        s_ = text ? text : "";
        return *this;
    }
    CString& operator+=(const CString& o)
    {
        s_ += o.s_;
        return *this;
    }
    CString& operator+=(const char* text)
    {
        if (text)
            s_ += text;
        return *this;
    }
    CString& operator+=(char ch)
    {
        s_ += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return a + CString(b); }
    friend CString operator+(const char* a, const CString& b) { return CString(a) + b; }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator>(const CString& a, const CString& b) { return b < a; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

private:
    bool InRange(int i) const { return i >= 0 && static_cast<size_t>(i) < s_.size(); }
    std::string s_;
};

// The program's string by id ("" when absent).
CString LoadStringResource(UINT id);

} // namespace afx
