// The shipped arsenal as records: one weapon file and a chain of stage files each.
// The field names and their order are those of the game's two definition files.
#pragma once
#include <string>
#include <vector>

namespace forge {

struct StagePlan {
    float aiBias = 5, reserved2 = 0;
    float minSpeed = 5, maxSpeed = 5;
    float acceleration = 0;
    float gravityFactor = -0.1f;  // -0.1 falls like a worm
    float impulse = 0;
    float airFriction = 1, liquidFriction = 0.8f;
    float reserved10 = 0;
    float greenRockBounce = 0, bounce = 0;
    int reserved13 = 0;
    float spreadMean = 0, spreadDeviation = 0;
    int randomReverse = 0;
    float turnRate = 0;
    int lifetime = 200;
    float damage = 0, burn = 0;
    int impactMode = 1, count = 1, digRadius = 0;
    int explosionSizeMax = 0, explosionSizeMin = 0;
    float opacity = 1;
    int fixedOrientation = 0;
    float surfaceRefraction = 0;
};

struct WeaponPlan {
    std::string name;
    int weight = 0;  // occurrence in random crates
    int minAmmo = 0, maxAmmo = 0, ammoCap = 0, clipSize = 0;
    float rateMin = 0, rateMax = 0;
    int reloadTime = 0, laserSight = 0;
    float chargeSpeed = 0;
    int casingCount = 0;
    float casingSpeed = 0, casingSpeedSpread = 0, casingAngleSpread = 0;
    std::vector<StagePlan> stages;  // empty for the bonus items
    std::string summary;            // one line for the modders' table
};

// The pistol first (built in: loaded by the game whatever the list says), then the list.
std::vector<WeaponPlan> arsenal();

std::string weaponFileText(const WeaponPlan& w);
std::string stageFileText(const StagePlan& s, bool hasNext);
std::string weaponListText(const std::vector<WeaponPlan>& weapons);

}  // namespace forge
