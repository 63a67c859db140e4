// The desktop service's state and rules, without the sockets: the window registry, the
// atom table, the foreground window and active process, calls between processes and
// waits for windows. The windesk program runs it over the Unix socket; the fuzz target
// runs it over bytes.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/protocol.h"

namespace win::desk {

class ServiceCore {
public:
    using PeerId = uint32_t;
    struct Out {
        PeerId to;
        std::vector<uint8_t> bytes;
    };

    // A connection was accepted from the process pid (its credentials checked).
    PeerId Connect(uint32_t pid);
    // Bytes from a peer. False: the peer sent something malformed and must be closed
    // (Disconnect is still to be called).
    bool Receive(PeerId peer, const uint8_t* data, size_t n);
    void Disconnect(PeerId peer);
    // Ends the waits whose time has come (milliseconds on any steady clock).
    void Tick(uint64_t nowMs);
    uint64_t NextDeadline() const; // UINT64_MAX: none
    std::vector<Out> TakeOutput();
    size_t PeerCount() const { return peers_.size(); }
    size_t WindowCount() const { return windows_.size(); }
    // The process of a program that takes direct connections (its socket is to be
    // removed when it goes), 0 for any other peer.
    uint32_t ListeningPid(PeerId peer) const;

private:
    struct Peer {
        uint32_t pid = 0;
        bool hello = false;
        Role role = Role::Program;
        bool listening = false;
        FrameBuffer in;
    };
    struct Pending {
        PeerId caller;
        uint32_t callerId;
        PeerId target;
    };
    struct Wait {
        PeerId peer;
        uint32_t id;
        std::string cls, title;
        uint32_t flags;
        uint64_t deadline;
    };

    bool Handle(PeerId from, Peer& p, const Frame& f);
    bool OnUpdate(Peer& p, const Frame& f);
    void OnRequest(PeerId from, Peer& p, const Frame& f);
    void OnCall(PeerId from, Peer& p, const Frame& f);
    void OnReply(PeerId from, const Frame& f);
    void RemoveWindow(uint64_t hwnd);
    void Answer(PeerId to, uint32_t id, int64_t value, uint64_t value2 = 0, std::string data = {});
    void ResultTo(PeerId to, uint32_t id, Status status, int64_t value, std::string data = {});
    void Send(PeerId to, const Frame& f);
    PeerId ProgramOf(uint32_t pid) const; // 0: none
    const WindowEntry* Match(const std::string& cls, const std::string& title, uint32_t flags) const;
    void CheckWaits();
    uint32_t ThreadOf(uint64_t hwnd) const;

    std::map<PeerId, Peer> peers_;
    PeerId nextPeer_ = 1;
    // Front first: the most recently made or activated window leads.
    std::list<WindowEntry> windows_;
    std::map<std::string, uint32_t> atoms_;
    uint32_t nextAtom_ = 0xC000;
    uint64_t foreground_ = 0;
    uint32_t activePid_ = 0;
    std::map<uint32_t, Pending> pending_;
    uint32_t nextCall_ = 1;
    std::vector<Wait> waits_;
    uint64_t now_ = 0;
    std::vector<Out> out_;
};

} // namespace win::desk
