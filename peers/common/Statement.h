// One prepared SQLite statement with bound parameters only: outside values never become
// SQL text. Finalized when it goes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace peers {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1.
    Statement& Text(int i, const std::string& v)
    {
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Blob(int i, const std::string& v)
    {
        sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, int64_t v)
    {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& Real(int i, double v)
    {
        sqlite3_bind_double(s_, i, v);
        return *this;
    }
    int Step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    // Columns count from 0; a text or blob column's bytes as they are.
    std::string Col(int i)
    {
        const void* p = sqlite3_column_blob(s_, i);
        const int n = sqlite3_column_bytes(s_, i);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
    }
    int64_t ColInt(int i) { return sqlite3_column_int64(s_, i); }
    double ColReal(int i) { return sqlite3_column_double(s_, i); }

private:
    sqlite3_stmt* s_ = nullptr;
};

} // namespace peers
