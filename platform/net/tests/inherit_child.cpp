// The child of the inherited-socket test: takes the socket number after "SOCK:" as it
// was given, says "ping" on it and expects the echo. Exit code 0 on success.
#include "platform/net/winsock.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    using namespace win;
    if (argc < 2 || std::strncmp(argv[1], "SOCK:", 5) != 0)
        return 2;
    SOCKET s = static_cast<SOCKET>(std::strtoul(argv[1] + 5, nullptr, 10));
    WSADATA d;
    if (WSAStartup(0x0101, &d) != 0)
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
