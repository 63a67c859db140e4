// Every byte SQLite keeps for a database: the file and any journal or log beside it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace corveltest {

inline std::string DatabaseBytes(const std::string& db)
{
    std::string all;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::ifstream in(db + suffix, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        all += s.str();
    }
    return all;
}

} // namespace corveltest
