// Exceptions, files and the time of day. A failed file call throws CFileException; the
// layer catches every CException where it dispatches a message, shows its box and goes
// on, so no error unwinds through the window layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/afx/cstring.h"

namespace afx {

class CException {
public:
    virtual ~CException() = default;
    // The text of the error box.
    virtual CString GetErrorText() const { return "An unknown error has occurred."; }
    // Shows the error box (MB_OK | MB_ICONEXCLAMATION unless given); the box's answer.
    int ReportError(UINT type = MB_OK | MB_ICONEXCLAMATION) const;
    void Delete() {}
};

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    CFileException(int cause = none, CString fileName = "") : m_cause(cause), m_strFileName(fileName) {}
    CString GetErrorText() const override;

    int m_cause;
    CString m_strFileName;
};

// A binary file through the window layer's paths (MapPath).
class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x1000,
        modeCreate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Throws CFileException when the file cannot be opened.
    CFile(const char* fileName, UINT flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False (and the cause in error, when given) when the file cannot be opened.
    virtual bool Open(const char* fileName, UINT flags, CFileException* error = nullptr);
    // The bytes read: fewer at the end of the file. Throws on a read error.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual int64_t Seek(int64_t offset, UINT from);
    int64_t SeekToBegin() { return Seek(0, begin); }
    int64_t SeekToEnd() { return Seek(0, end); }
    int64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    virtual void Close();
    void Abort();
    bool IsOpen() const { return file_ != nullptr; }
    const CString& GetFilePath() const { return path_; }

protected:
    [[noreturn]] void Throw(int cause) const;
    std::FILE* file_ = nullptr;
    CString path_;
};

// A text file read line by line.
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const char* fileName, UINT flags) : CFile(fileName, flags) {}
    // Reads up to max - 1 bytes of one line into buffer (a zero byte after them). CR LF
    // and LF both come as one LF; a line longer than that comes in pieces. Null at the
    // end of the file.
    char* ReadString(char* buffer, UINT max);
    // The next line without its end; false at the end of the file.
    bool ReadString(CString& line);
    void WriteString(const char* text);
};

class CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t t) : t_(t) {}
    // Now, from the layer's clock.
    static CTime GetCurrentTime();
    std::time_t GetTime() const { return t_; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    int GetDayOfWeek() const { return Local().tm_wday + 1; }
    // strftime formatting; the format is one of the program's own texts.
    CString Format(const char* format) const;

private:
    std::tm Local() const;
    std::time_t t_ = 0;
};

} // namespace afx
