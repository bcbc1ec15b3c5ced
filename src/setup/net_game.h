// Online play from the menus: the network screen (host or join), the lobby (who is there,
// what will be played) and the match over the network in the window, driven by a
// NetSession. The window never waits for the network: every frame polls what arrived.
#pragma once
#include <cstdint>
#include <string>

#include "net/lobby.h"

namespace zerk {

constexpr uint16_t netDefaultPort = 27960;
// The slots a machine's humans can drive: any of the eight.
constexpr int32_t netHumanSlots = netSlots;

// Who drives which slot: each machine's humans in the order the machines joined, from
// player 1 on; beyond the eighth, humans watch. The free slots up to the match's players are
// computer players when computersFill says so; the match has at least two players.
// Returns the players of the match.
int32_t assignSlots(const LobbyMachine* machines, int32_t count, const LobbyMatch& match,
                    uint8_t slotOwner[netSlots]);
// "Time limit: 5:00" and the like, as the score board says it.
std::string lobbyLimitText(const LobbyMatch& m);

void openNetworkScreen();  // "Network game..." in the setup menu
void stepNetworkScreen();
void drawNetworkScreen();
void stepLobby();
void drawLobby();
void stepNetMatch();
void drawNetMatch();
void stepNetResults();
void drawNetResults();

}  // namespace zerk
