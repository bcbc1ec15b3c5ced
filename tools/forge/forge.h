// The parts of the forge; each writes its files below the game folder it is given.
#pragma once
#include <string>

namespace forge {

bool forgeFont(const std::string& gameDir);        // pictures/fonts
bool forgePictures(const std::string& gameDir);    // pictures/other, exp, expshadow, flame, flameshadow
bool forgeCharacters(const std::string& gameDir);  // characters.txt, pictures/worms, pictures/weapons/melee
bool forgePreferences(const std::string& gameDir); // a first-run "Zerk prefs", only when none exists
bool forgeMaps(const std::string& gameDir);        // maps/
bool forgeWeapons(const std::string& gameDir);     // weapons/, pictures/weapons, pictures/projectile
bool forgeIcon(const std::string& gameDir);        // icons/SIZE/zerk.png for the desktop, icons/window.bmp
bool forgeSounds(const std::string& gameDir);      // sounds/*.wav, weapons/sounds.txt

}  // namespace forge
