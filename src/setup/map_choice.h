// The maps a player can choose on the setup menu's "Map:" line: every list file in maps/
// (three lines naming the map, its background and its terrain picture, as "which map.txt"
// does), which one the user's settings name, and the small picture of a level beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zerk {

// The default list, played while the user's settings name no other.
extern const char* const defaultMapList;  // "which map.txt"

// The list files in maps/ whose map can be read, by name, the default first. At most
// mostMapLists are offered; files that are not lists (no ".txt", hidden, too large, or a
// first line naming no file that exists) are left out.
constexpr int32_t mostMapLists = 100;
std::vector<std::string> mapLists();
// Whether a list in maps/ names a map that exists (or the raw map).
bool playableMapList(const std::string& list);
// The list after current in mapLists (the first when current is not offered).
std::string nextMapList(const std::string& current);
// What the "Map:" line shows for a list: its name without ".txt", capitalised; the
// default list shows the map it names ("Default (Rootcaves)").
std::string mapTitle(const std::string& list);

// The game path of the list to play: mapListFile when a tool has named another than the
// default, else the one userSettings.map names when it is offered, else the default. A
// named list that is gone is said once on standard error.
std::string chosenMapList();

// The level as it will look, side x side pixels of RGB (bottom row first): the map's
// materials coloured by its terrain and background pictures. False when the map cannot
// be read; pixels is then left empty.
bool mapThumbnail(const std::string& list, int32_t side, std::vector<uint8_t>& pixels);

}  // namespace zerk
