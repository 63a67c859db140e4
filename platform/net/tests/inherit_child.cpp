// The child of the inherited-socket test: finds "SOCK:" anywhere in its command line
// (GetCommandLine: the line comes apart from argv, which holds the program's name alone),
// takes the number after it as the socket, says "ping" on it and expects the echo.
// Exit code 0 on success; 7 when the line shows in its arguments too.
#include "platform/net/winsock.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/process.h"

int main(int argc, char**)
{
    using namespace win;
    if (argc != 1)
        return 7;
    std::string line = GetCommandLine();
    size_t at = line.find("SOCK:");
    if (at == std::string::npos)
        return 2;
    SOCKET s = static_cast<SOCKET>(std::strtoul(line.c_str() + at + 5, nullptr, 10));
    WSADATA d;
    if (WSAStartup(MAKEWORD(1, 1), &d) != 0)
        return 3;
    if (send(s, "ping", 4, 0) != 4)
        return 4;
    char buf[5] = {};
    int got = 0;
    while (got < 4) {
        int n = recv(s, buf + got, 4 - got, 0);
        if (n <= 0)
            return 5;
        got += n;
    }
    WSACleanup();
    return std::strcmp(buf, "ping") == 0 ? 0 : 6;
}
