/*
 * Wraps an ENet host behind an opaque Transport. Opening creates the host, and a client also
 * begins its connection; from then on pollTransport has to be called regularly, since servicing
 * the host is what moves traffic and brings in events. Peers are known to callers by their index
 * in the host's peer array, which the sending and disconnecting calls turn back into a connected
 * peer. closeTransport ends it all and frees the Transport.
 */
#include "net/transport.h"

#include <enet/enet.h>

namespace zerk {

struct Transport {
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;  // a client's one connection
};

namespace {

constexpr size_t channels = 2;

// The static makes ENet start once, at the first open; a failure is remembered too and not tried
// again.
bool started() {
    static bool ok = enet_initialize() == 0;
    return ok;
}

int32_t peerNumber(const Transport* t, const ENetPeer* p) { return int32_t(p - t->host->peers); }

// Null for a number out of range or a peer not fully connected, so packets sent before the
// handshake is done or after a disconnect has begun are dropped silently.
ENetPeer* peerOf(Transport* t, int32_t peer) {
    if (!t || peer < 0 || size_t(peer) >= t->host->peerCount) return nullptr;
    ENetPeer* p = &t->host->peers[peer];
    return p->state == ENET_PEER_STATE_CONNECTED ? p : nullptr;
}

}  // namespace

Transport* openHost(uint16_t port, int32_t mostPeers, std::string& error) {
    if (!started()) {
        error = "the network could not be started";
        return nullptr;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    // The two zeros set no bandwidth limit in either direction.
    ENetHost* host = enet_host_create(&address, size_t(mostPeers), channels, 0, 0);
    if (!host) {
        error = "UDP port " + std::to_string(port) + " cannot be used (is another game on it?)";
        return nullptr;
    }
    Transport* t = new Transport;
    t->host = host;
    return t;
}

Transport* openClient(const std::string& address, uint16_t port, std::string& error) {
    if (!started()) {
        error = "the network could not be started";
        return nullptr;
    }
    ENetAddress to;
    if (enet_address_set_host(&to, address.c_str()) != 0) {
        error = "the address " + address + " could not be found";
        return nullptr;
    }
    to.port = port;
    // No address to bind, as a client accepts nobody; its single peer is the server.
    ENetHost* host = enet_host_create(nullptr, 1, channels, 0, 0);
    if (!host) {
        error = "no UDP socket could be opened";
        return nullptr;
    }
    Transport* t = new Transport;
    t->host = host;
    // This only starts the handshake. The connection can be used once pollTransport reports
    // NetConnected.
    t->server = enet_host_connect(host, &to, channels, 0);
    if (!t->server) {
        error = "no connection to " + address + " could be started";
        closeTransport(t);
        return nullptr;
    }
    return t;
}

bool pollTransport(Transport* t, NetEvent& out, uint32_t waitMs) {
    out = NetEvent();
    if (!t) return false;
    ENetEvent e;
    // An error from ENet looks the same to the caller as no event within waitMs.
    if (enet_host_service(t->host, &e, waitMs) <= 0) return false;
    out.peer = peerNumber(t, e.peer);
    switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: out.kind = NetConnected; break;
    case ENET_EVENT_TYPE_DISCONNECT: out.kind = NetDisconnected; break;
    case ENET_EVENT_TYPE_RECEIVE:
        out.kind = NetReceived;
        // The bytes are copied out because a received packet belongs to the receiver, who must
        // destroy it.
        out.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
        break;
    default: return false;
    }
    return true;
}

void sendPacket(Transport* t, int32_t peer, const uint8_t* data, size_t size, bool reliable) {
    ENetPeer* p = peerOf(t, peer);
    if (!p) return;
    ENetPacket* packet = enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
    // destroy.
    if (enet_peer_send(p, reliable ? 1 : 0, packet) != 0) enet_packet_destroy(packet);
}

void flushTransport(Transport* t) {
    // Sends what is queued now instead of at the next poll.
    if (t) enet_host_flush(t->host);
}

uint32_t roundTripMs(const Transport* t, int32_t peer) {
    if (!t || peer < 0 || size_t(peer) >= t->host->peerCount) return 0;
    return t->host->peers[peer].roundTripTime;
}

void disconnectPeer(Transport* t, int32_t peer) {
    if (ENetPeer* p = peerOf(t, peer)) enet_peer_disconnect_later(p, 0);
}

void closeTransport(Transport* t) {
    if (!t) return;
    for (size_t i = 0; i < t->host->peerCount; ++i)
        if (t->host->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_later(&t->host->peers[i], 0);
    // A moment for the goodbyes to go out; the peers time out if they do not.
    ENetEvent e;
    // At most ten waits of 10 ms, so about 100 ms in all; an event ends its wait early and an
    // error ends the loop. Packets still arriving are destroyed unread.
    for (int32_t i = 0; i < 10 && enet_host_service(t->host, &e, 10) >= 0; ++i)
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    enet_host_destroy(t->host);
    delete t;
}

uint64_t bytesSent(const Transport* t) { return t ? t->host->totalSentData : 0; }
uint64_t bytesReceived(const Transport* t) { return t ? t->host->totalReceivedData : 0; }

}  // namespace zerk
