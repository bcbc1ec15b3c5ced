// The door to the network: UDP connections with reliable and unreliable packets, their
// time-outs and round trips. Only transport.cpp knows the library that does the work.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zerk {

struct Transport;

enum NetEventKind { NetNothing, NetConnected, NetReceived, NetDisconnected };

struct NetEvent {
    NetEventKind kind = NetNothing;
    int32_t peer = -1;  // the same number for a connection from its start to its end
    std::vector<uint8_t> data;
};

// A host listening on the port for up to mostPeers machines, or a client connecting to
// address:port. Null with a one-line reason when the port or address cannot be used.
Transport* openHost(uint16_t port, int32_t mostPeers, std::string& error);
Transport* openClient(const std::string& address, uint16_t port, std::string& error);

// The next event, waiting up to waitMs for one; false when there is none.
bool pollTransport(Transport* t, NetEvent& out, uint32_t waitMs);
// Channel 0 carries the unreliable packets, channel 1 the reliable ones in order.
void sendPacket(Transport* t, int32_t peer, const uint8_t* data, size_t size, bool reliable);
void flushTransport(Transport* t);
uint32_t roundTripMs(const Transport* t, int32_t peer);
// Ends a connection once what was sent to the peer has gone out.
void disconnectPeer(Transport* t, int32_t peer);
// Says goodbye to every peer (briefly waiting for it to go out) and frees everything.
void closeTransport(Transport* t);

uint64_t bytesSent(const Transport* t);
uint64_t bytesReceived(const Transport* t);

}  // namespace zerk
