/*
 * Wraps C streams as binary files with MFC-style flags, adds text lines on top, and formats local
 * times. Open reports failure by its result and an optional CFileException; the constructor and
 * the other operations throw one instead, carrying the path kept in path_. CStdioFile turns CR LF
 * into a single newline on reading and back again on writing. Writes are buffered by the stream,
 * so a failure may first show in Close.
 */
#include "platform/afx/file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/afx/app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/path.h"

namespace afx {
namespace {

// EISDIR can also come from Open itself, which sets it for whatever is not a regular file.
int CauseOfErrno(int e)
{
    switch (e) {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return CFileException::accessDenied;
    case ENOSPC:
        return CFileException::diskFull;
    case EIO:
        return CFileException::hardIO;
    default:
        return CFileException::genericException;
    }
}

// Only create without modeNoTruncate may empty the file. A plain modeWrite gives "r+b", because
// "wb" would truncate; "r+b" in turn needs an existing file, which is why Open tries a second time
// for create with keep.
const char* ModeOf(UINT flags)
{
    bool create = flags & CFile::modeCreate;
    bool keep = flags & CFile::modeNoTruncate;
    if (flags & CFile::modeReadWrite)
        return create && !keep ? "w+b" : "r+b";
    if (flags & CFile::modeWrite)
        return create && !keep ? "wb" : "r+b";
    return "rb";
}

} // namespace

int CException::ReportError(UINT type) const
{
    return AfxMessageBox(GetErrorText(), type);
}

CString CFileException::GetErrorText() const
{
    const char* name = m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString();
    CString t;
    switch (m_cause) {
    case fileNotFound:
        t.Format("%s was not found.", name);
        break;
    case badPath:
        t.Format("%s contains an invalid path.", name);
        break;
    case tooManyOpenFiles:
        t.Format("%s could not be opened because there are too many open files.", name);
        break;
    case accessDenied:
        t.Format("Access to %s was denied.", name);
        break;
    case invalidFile:
        t.Format("An unsupported operation was attempted on %s.", name);
        break;
    case badSeek:
        t.Format("An error occurred while setting the file position of %s.", name);
        break;
    case hardIO:
        t.Format("A hardware I/O error was reported while accessing %s.", name);
        break;
    case diskFull:
        t.Format("The disk is full while accessing %s.", name);
        break;
    case endOfFile:
        t.Format("An attempt was made to access %s past its end.", name);
        break;
    default:
        t.Format("An unexpected error occurred while accessing %s.", name);
        break;
    }
    return t;
}

CFile::CFile(const char* fileName, UINT flags)
{
    // A failed Open leaves no stream behind, which matters because the destructor does not run
    // when a constructor throws.
    CFileException e;
    if (!Open(fileName, flags, &e))
        throw e;
}

CFile::~CFile()
{
    // The result of fclose is dropped, since a destructor must not throw. Call Close first where a
    // failed last write has to be noticed.
    if (file_)
        std::fclose(file_);
}

bool CFile::Open(const char* fileName, UINT flags, CFileException* error)
{
    if (file_)
        Close();
    // Stored before the checks, so that the error can name the file.
    path_ = fileName ? fileName : "";
    if (!fileName || !*fileName) {
        if (error)
            *error = CFileException(CFileException::badPath, path_);
        return false;
    }
    bool create = flags & modeCreate;
    bool keep = flags & modeNoTruncate;
    // Cleared so that an old value is not taken for the cause. If the open fails without setting
    // it, ENOENT is used below.
    errno = 0;
    std::FILE* f = win::fopen(fileName, ModeOf(flags));
    // Create with "keep what is there": open for update, or make it when absent.
    if (!f && create && keep && (flags & (modeWrite | modeReadWrite)))
        f = win::fopen(fileName, "w+b");
    if (f) {
        struct stat st {};
        // On POSIX systems fopen can open a directory for reading, and the trouble would only show
        // at the first read. Such a stream is closed again here.
        if (fstat(fileno(f), &st) == 0 && !S_ISREG(st.st_mode)) {
            std::fclose(f);
            f = nullptr;
            // Set after fclose, which may change errno itself.
            errno = EISDIR;
        }
    }
    if (!f) {
        if (error)
            *error = CFileException(CauseOfErrno(errno ? errno : ENOENT), path_);
        return false;
    }
    file_ = f;
    return true;
}

void CFile::Throw(int cause) const
{
    throw CFileException(cause, path_);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!file_)
        Throw(CFileException::invalidFile);
    if (count == 0)
        return 0;
    if (!buffer)
        Throw(CFileException::genericException);
    size_t n = std::fread(buffer, 1, count, file_);
    // A short count alone means the end of the file and is returned as it is; only a stream error
    // throws.
    if (n < count && std::ferror(file_))
        Throw(CFileException::hardIO);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!file_)
        Throw(CFileException::invalidFile);
    // Tested before the buffer, so a null buffer with count 0 is accepted.
    if (count == 0)
        return;
    if (!buffer)
        Throw(CFileException::genericException);
    if (std::fwrite(buffer, 1, count, file_) != count)
        Throw(errno == ENOSPC ? CFileException::diskFull : CFileException::hardIO);
}

int64_t CFile::Seek(int64_t offset, UINT from)
{
    if (!file_)
        Throw(CFileException::invalidFile);
    // Any value other than current or end counts from the start of the file.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (fseeko(file_, static_cast<off_t>(offset), whence) != 0)
        Throw(CFileException::badSeek);
    return GetPosition();
}

int64_t CFile::GetPosition() const
{
    if (!file_)
        Throw(CFileException::invalidFile);
    return static_cast<int64_t>(ftello(file_));
}

uint64_t CFile::GetLength() const
{
    if (!file_)
        Throw(CFileException::invalidFile);
    // The size comes from the file system, which doesn't know of bytes still in the stream's
    // buffer. With 100 bytes on disk and 20 buffered at the end, it would report 100 instead of
    // 120.
    std::fflush(file_);
    struct stat st {};
    if (fstat(fileno(file_), &st) != 0)
        Throw(CFileException::hardIO);
    return static_cast<uint64_t>(st.st_size);
}

void CFile::Close()
{
    if (!file_)
        return;
    std::FILE* f = file_;
    // Cleared before fclose, because the stream is gone even when fclose fails. Otherwise the
    // destructor would close it a second time after the throw.
    file_ = nullptr;
    if (std::fclose(f) != 0)
        Throw(CFileException::hardIO);
}

// Closes without reporting a failure, unlike Close.
void CFile::Abort()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

// Reads one line, keeping its newline, into at most max - 1 characters and a terminating zero.
// With max 4, the input "abc" and CR LF gives "abc" and then, on the next call, the newline alone.
// Null means that nothing was read.
char* CStdioFile::ReadString(char* buffer, UINT max)
{
    if (!file_)
        Throw(CFileException::invalidFile);
    if (!buffer || max == 0)
        return nullptr;
    UINT n = 0;
    bool any = false;
    while (n + 1 < max) {
        int c = std::fgetc(file_);
        if (c == EOF)
            break;
        any = true;
        if (c == '\r') {
            int next = std::fgetc(file_);
            if (next == '\n') {
                buffer[n++] = '\n';
                break;
            }
            // A lone carriage return is kept as text, and the character after it goes back for the
            // next turn.
            if (next != EOF)
                std::ungetc(next, file_);
            buffer[n++] = '\r';
            continue;
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (std::ferror(file_))
        Throw(CFileException::hardIO);
    buffer[n] = 0;
    return any ? buffer : nullptr;
}

// Joins pieces of up to 255 characters until one ends in a newline, which is removed: a line of
// 300 arrives as 255, then 45 and the newline. An empty line gives true with an empty string, and
// so does a last line without a newline with its text; false means the end.
bool CStdioFile::ReadString(CString& line)
{
    line.Empty();
    char piece[256];
    bool any = false;
    while (ReadString(piece, sizeof piece)) {
        any = true;
        size_t len = std::strlen(piece);
        if (len && piece[len - 1] == '\n') {
            line += CString(piece, static_cast<int>(len - 1));
            return true;
        }
        line += piece;
    }
    return any;
}

void CStdioFile::WriteString(const char* text)
{
    if (!text)
        return;
    std::string out;
    // Text should hold bare newlines: "a\nb" is written as 4 bytes, while an existing CR LF would
    // gain a second carriage return. No newline is added at the end.
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            out += '\r';
        out += *p;
    }
    Write(out.data(), static_cast<UINT>(out.size()));
}

CTime CTime::GetCurrentTime()
{
    return CTime(win::clock::WallSeconds());
}

std::tm CTime::Local() const
{
    std::tm tm{};
    // Fills the caller's own structure, where localtime would use a shared one.
    localtime_r(&t_, &tm);
    return tm;
}

CString CTime::Format(const char* format) const
{
    if (!format)
        return "";
    std::tm tm = Local();
    char buf[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A result that doesn't fit in 256 bytes with its zero gives 0 and leaves buf undefined, so
    // the string is built from n and comes out empty.
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
#pragma GCC diagnostic pop
    return CString(buf, static_cast<int>(n));
}

} // namespace afx
