// Lobby packets: any bytes decode without harm, a packet that decodes encodes back to the
// same bytes, and what it says keeps to its ranges.
#include <cstring>

#include "net/lobby.h"

using namespace zerk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LobbyPacket p;
    if (decodeLobby(data, size, p) != FaultNone) return 0;
    std::vector<uint8_t> again = encodeLobby(p);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    if (p.kind == LobbyView || p.kind == LobbyGo) {
        if (p.machines < 1 || p.machines > netMostMachines || p.yourMachine >= p.machines) __builtin_trap();
        for (uint8_t owner : p.slotOwner)
            if (owner != netComputerSlot && owner >= p.machines) __builtin_trap();
    }
    if (p.start.size() > lobbyMostStartBytes || p.mapList.size() > size_t(lobbyMapListLength)) __builtin_trap();
    return 0;
}
