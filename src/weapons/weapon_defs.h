// Weapons as data: the weapon and projectile-stage records, the weapon list read from
// "weapons/weapons.txt" with its occurrence weights, and the weighted random choice.
#pragma once
#include <cstdint>
#include <string>

#include "shell/bounded_array.h"

namespace zerk {

// One stage of a projectile chain. A live projectile is a copy of a stage whose live
// fields (position, velocity, armed, age, owner, next) change.
struct ProjectileDef {
    int16_t impactMode = 0;
    int16_t randomReverse = 0;
    int16_t fixedOrientation = 0;
    float aiBias = 0;
    float reserved2 = 0;
    float minSpeed = 0, maxSpeed = 0;
    float damage = 0;
    float burn = 0;
    float impulse = 0;
    float spreadMean = 0, spreadDeviation = 0;
    int16_t reserved13 = 0;
    float acceleration = 0;
    float gravityFactor = 0;
    float airFriction = 0;
    float liquidFriction = 0;
    float reserved10 = 0;
    float greenRockBounce = 0;
    float bounce = 0;
    float surfaceRefraction = 0;
    float turnRate = 0;
    int16_t count = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
    uint8_t armed = 0;
    int16_t weaponIndex = 0;
    int32_t lifetime = 0;
    int32_t age = 0;
    int16_t greenRockBounces = 0;
    int16_t digRadius = 0;
    int16_t explosionSizeMax = 0, explosionSizeMin = 0;
    int16_t owner = 0;
    uint32_t picture = 0;
    float opacity = 0;
    std::string name;
    ProjectileDef* subProjectile = nullptr;  // shared by every copy; lives until exit
    ProjectileDef* next = nullptr;           // live: the projectile list
};

using Projectile = ProjectileDef;

// A crate's life counts down a tick at a time; it is swept at 0 or below. One that falls
// from the sky starts at freshCrateLife; one a dead worm leaves starts a few ticks above it
// and can be picked up only once it is down to freshCrateLife.
constexpr int16_t freshCrateLife = 10000;
constexpr int16_t droppedCrateLife = 10010;

struct WeaponDef {
    float crateX = 0, crateY = 0;
    float crateVelX = 0, crateVelY = 0;
    int16_t crateLife = freshCrateLife;
    uint32_t picture = 0;
    int32_t ammoCap = 0;
    int16_t hookedBy = -1;
    int16_t clipSize = 0;
    int32_t ammo = 0;
    int32_t minAmmo = 0, maxAmmo = 0;
    int16_t charge = 0;
    int32_t crateParachute = 90;
    int32_t laserSight = 0;
    float loadCounter = 1;
    float chargeSpeed = 0;
    float rateMin = 0, rateMax = 0;
    float rateAccumulator = 0;
    int16_t reloadTime = 0;
    int16_t casingCount = 0;
    float casingSpeed = 0, casingSpeedSpread = 0;
    float casingAngleSpread = 0;
    int16_t listIndex = 0;
    WeaponDef* nextCrate = nullptr;
    std::string name;
    ProjectileDef projectile;
};

extern BoundedArray<WeaponDef*> weaponList;  // 0 "empty", 1 "melee", 2 "pistol", then the file's
extern BoundedArray<uint16_t> weaponWeights; // strict
extern int32_t weaponWeightTotal;

WeaponDef loadWeaponDef(uint32_t& random, const std::string& name);
ProjectileDef loadProjectileDef(const std::string& name, int32_t stage);
void loadWeapons(uint32_t& random);
int32_t pickRandomWeapon(uint32_t& random);

// A weapon name read from a list file may become part of a path only when it is a plain
// word: no separators, no "..", no control characters.
bool isPlainName(const std::string& name);

// Weapon and projectile pictures are read through this; it is loadBmpTexture unless a
// test puts its own reader in.
using PictureLoader = bool (*)(uint32_t& texture, const std::string& path);
extern PictureLoader weaponPictureLoader;

// A stage file may ask for a next stage; chains stop after this many stages.
constexpr int32_t maxProjectileStages = 16;

// What a weapon or stage file may ask for. A value beyond a bound is taken as that bound
// when the file is loaded, so no speed or position of the match becomes infinite or so
// large that a cell index or a loop of the tick runs away; the shipped arsenal lies well
// inside every bound. docs/weapons.md lists them.
constexpr int32_t maxShotsPerFrame = 64;  // also the bound of the rate of fire
constexpr int16_t maxCasingsPerShot = 64;
constexpr float maxLaunchSpeed = 1000.0f;  // cells per frame, also of the casings
constexpr float maxChargeSpeed = 1.0f;     // 1200 frames of charge add at most 1200
constexpr float maxAcceleration = 100.0f;
constexpr float maxGravityFactor = 100.0f;
constexpr float maxImpulse = 10.0f;
constexpr float maxFriction = 2.0f;   // both frictions, -2 to 2
constexpr float maxBounce = 100.0f;   // both rebound factors
constexpr float maxAngle = 3600.0f;   // spreads and the turn rate, degrees
constexpr float maxDamage = 1.0e6f;   // damage and burn
constexpr float maxAiBias = 10000.0f;
constexpr int16_t maxDigRadius = 100;
void keepWeaponInBounds(WeaponDef& w);
void keepStageInBounds(ProjectileDef& p);
// Program exit and tests: frees the definitions and their stage chains; no copy of a
// definition may be used afterwards.
void freeWeapons();
void freeProjectileChain(ProjectileDef* stage);  // a stage and all its successors

// listIndex is 16 bits wide, so the list holds at most this many weapons; further names
// in the list file are ignored.
constexpr int32_t maxWeaponListSize = 32767;

}  // namespace zerk
