// Online packets: any bytes decode without harm, a packet that decodes encodes back to the
// same bytes, and a session on either side drops what it cannot use.
#include <cstring>

#include "net/protocol.h"
#include "net/session.h"

using namespace zerk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetPacket p;
    if (decodePacket(data, size, p) == FaultNone) {
        std::vector<uint8_t> again = encodePacket(p);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    }

    // A session with an empty World: the packet may move controls and counters, never
    // more, and it never steps a tick on its own.
    static World empty;
    for (int32_t machine : {0, 1}) {
        NetSetup setup;
        setup.machine = machine;
        setup.machines = 3;
        for (int32_t slot = 0; slot < netSlots; ++slot) setup.slotOwner[slot] = netComputerSlot;
        setup.slotOwner[0] = 0, setup.slotOwner[1] = 1;
        NetSession s;
        std::string error;
        if (!startSession(s, setup, empty, error)) __builtin_trap();
        for (int32_t from = -1; from <= 3; ++from) receivePacket(s, from, data, size);
        if (s.tick != 0 || s.stats.packetsIn != 5) __builtin_trap();
        for (int32_t slot = 0; slot < netSlots; ++slot)
            if (s.contiguous[slot] > netMostTicksAhead) __builtin_trap();
    }
    return 0;
}
