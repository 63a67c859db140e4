// A client of the casino server for tests: one blocking connection, packets framed and
// put together as the main client does.
#pragma once

#include <cstring>
#include <string>

#include "lumbra/mainclient/wire/PacketAssembler.h"
#include "platform/net/winsock.h"

namespace lumbratest {

class VokaClient {
public:
    explicit VokaClient(int port)
    {
        win::WSADATA data;
        win::WSAStartup(win::MAKEWORD(1, 1), &data);
        s = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
        win::sockaddr_in a;
        std::memset(&a, 0, sizeof a);
        a.sin_family = win::AF_INET;
        a.sin_addr.s_addr = win::htonl(win::INADDR_LOOPBACK);
        a.sin_port = win::htons(static_cast<win::u_short>(port));
        connected = win::connect(s, reinterpret_cast<const win::sockaddr*>(&a), sizeof a) == 0;
    }
    ~VokaClient()
    {
        win::closesocket(s);
        win::WSACleanup();
    }
    bool SendRaw(const std::string& bytes)
    {
        return win::send(s, bytes.data(), static_cast<int>(bytes.size()), 0) ==
               static_cast<int>(bytes.size());
    }
    bool Send(const std::string& text) { return SendRaw(lumbra::mainclient::FramePacket(text)); }
    // The next packet's text; "<closed>" when the connection ended first.
    std::string Read()
    {
        lumbra::mainclient::PacketAssembler a;
        while (!a.HasPacket()) {
            const int n = win::recv(s, a.WritePos(), static_cast<int>(a.Wanted()), 0);
            if (n <= 0)
                return "<closed>";
            if (a.Advance(static_cast<std::size_t>(n)) ==
                lumbra::mainclient::PacketAssembler::Step::BadHeader)
                return "<bad header>";
        }
        return std::string(a.BodyText().value_or("<no text>"));
    }
    std::string Ask(const std::string& text) { return Send(text) ? Read() : "<not sent>"; }
    // The answer with its blanks back ("+" on the wire); the tests' values hold no "+".
    std::string AskPlain(const std::string& text)
    {
        std::string a = Ask(text);
        for (char& ch : a)
            ch = ch == '+' ? ' ' : ch;
        return a;
    }

    win::SOCKET s = win::INVALID_SOCKET;
    bool connected = false;
};

} // namespace lumbratest
