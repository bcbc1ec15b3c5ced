#include "weapons/weapon_defs.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "shell/printable.h"
#include "shell/random.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "weapons/value_reader.h"

namespace zerk {

static BoundedArray<WeaponDef*> makeWeaponList() {
    BoundedArray<WeaponDef*> list;
    list.growthPolicy = 7;
    return list;
}

static BoundedArray<uint16_t> makeWeaponWeights() {
    BoundedArray<uint16_t> weights;
    weights.strict = true;
    return weights;
}

BoundedArray<WeaponDef*> weaponList = makeWeaponList();
BoundedArray<uint16_t> weaponWeights = makeWeaponWeights();
int32_t weaponWeightTotal = 0;
PictureLoader weaponPictureLoader = loadBmpTexture;

bool isPlainName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        // Where char is signed, bytes above 127 are negative and would count as control
        // characters; the cast lets UTF-8 names through.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 32 || u == 127) return false;
    }
    return true;
}

// One line of a list file, cut after 4097 characters (the rest of it is passed over), so
// that a file with no line breaks is never held whole.
static bool readListLine(std::istream& in, std::string& line) {
    constexpr size_t longestLine = 4096;
    line.clear();
    int c = in.get();
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = in.get())
        if (line.size() <= longestLine) line.push_back(char(c));
    return true;
}

static std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line + ' ') {
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    return words;
}

// A weight as the value files write integers: digits with a sign at most, clamped to 32 bits.
static bool wholeWeight(const std::string& text, int32_t& weight) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (v < int64_t(INT32_MAX) + 1) v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    weight = int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    return true;
}

// Without its pictures a weapon cannot be shown, so the game does not start.
static void loadPictureOrExit(uint32_t& texture, const std::string& gameFile) {
    std::string path = gamePath(gameFile);
    if (weaponPictureLoader(texture, path)) return;
    std::cout << printable(path) << " could not be opened." << std::endl;
    std::cerr << "zerk: cannot start without the picture " << printable(path) << "\n";
    std::exit(1);
}

static void bound(float& v, float low, float high) { v = v < low ? low : (v > high ? high : v); }
static void bound(float& v, float limit) { bound(v, -limit, limit); }
static void bound(int16_t& v, int16_t low, int16_t high) { v = v < low ? low : (v > high ? high : v); }

void keepWeaponInBounds(WeaponDef& w) {
    bound(w.rateMin, float(maxShotsPerFrame));
    bound(w.rateMax, float(maxShotsPerFrame));
    bound(w.chargeSpeed, maxChargeSpeed);
    bound(w.casingCount, 0, maxCasingsPerShot);
    bound(w.casingSpeed, maxLaunchSpeed);
    bound(w.casingSpeedSpread, maxLaunchSpeed);
    bound(w.casingAngleSpread, maxAngle);
}

void keepStageInBounds(ProjectileDef& p) {
    bound(p.aiBias, maxAiBias);
    bound(p.minSpeed, maxLaunchSpeed);
    bound(p.maxSpeed, maxLaunchSpeed);
    bound(p.acceleration, maxAcceleration);
    bound(p.gravityFactor, maxGravityFactor);
    bound(p.impulse, maxImpulse);
    bound(p.airFriction, maxFriction);
    bound(p.liquidFriction, maxFriction);
    bound(p.greenRockBounce, maxBounce);
    bound(p.bounce, maxBounce);
    bound(p.spreadMean, maxAngle);
    bound(p.spreadDeviation, maxAngle);
    bound(p.turnRate, maxAngle);
    bound(p.damage, maxDamage);
    bound(p.burn, maxDamage);
    bound(p.digRadius, int16_t(-maxDigRadius), maxDigRadius);
    // Dying sets age to lifetime + 1, which must stay within 32 bits.
    if (p.lifetime == INT32_MAX) p.lifetime = INT32_MAX - 1;
}

static void resetLiveFields(ProjectileDef& p) {
    p.armed = 0;
    p.age = 0;
    p.greenRockBounces = 0;
    p.subProjectile = nullptr;
}

WeaponDef loadWeaponDef(uint32_t& random, const std::string& name) {
    WeaponDef w;
    w.name = name;
    w.charge = 0;
    w.crateParachute = 90;
    w.hookedBy = -1;
    w.nextCrate = nullptr;
    resetLiveFields(w.projectile);
    if (name == "empty" || name == "melee") return w;

    ValueReader in(gamePath("weapons\\" + name + ".txt"));
    w.crateVelX = w.crateVelY = 0.0f;
    in.integer(w.minAmmo);
    in.integer(w.maxAmmo);
    in.integer(w.ammoCap);
    in.integer(w.clipSize);
    in.number(w.rateMin);
    in.number(w.rateMax);
    in.integer(w.reloadTime);
    in.integer(w.laserSight);
    in.number(w.chargeSpeed);
    in.integer(w.casingCount);
    in.number(w.casingSpeed);
    in.number(w.casingSpeedSpread);
    in.number(w.casingAngleSpread);
    keepWeaponInBounds(w);

    // An inverted ammunition range gives minAmmo; the draw is made all the same so the
    // random sequence does not depend on the data being sane.
    int64_t range = int64_t(w.maxAmmo) - int64_t(w.minAmmo) + 1;
    int32_t r = rand(random);
    w.ammo = range > 0 ? int32_t(w.minAmmo + r % range) : w.minAmmo;
    if (w.clipSize > 1) w.ammo -= w.ammo % w.clipSize;

    w.rateAccumulator = 0.0f;
    w.crateLife = freshCrateLife;
    w.loadCounter = float(int32_t(w.reloadTime) + 1);

    if (name == "health" || name == "invisibility" || name == "invincibility") return w;

    loadPictureOrExit(w.picture, "pictures\\weapons\\" + name + ".bmp");
    w.projectile = loadProjectileDef(name, 1);
    return w;
}

ProjectileDef loadProjectileDef(const std::string& name, int32_t stage) {
    ProjectileDef p;
    resetLiveFields(p);
    p.name = name;
    p.next = nullptr;

    std::string file = name + std::to_string(stage);
    ValueReader in(gamePath("weapons\\" + file + ".txt"));
    int32_t hasNextStage = 0;
    in.number(p.aiBias);
    in.number(p.reserved2);
    in.number(p.minSpeed);
    in.number(p.maxSpeed);
    in.number(p.acceleration);
    in.number(p.gravityFactor);
    in.number(p.impulse);
    in.number(p.airFriction);
    in.number(p.liquidFriction);
    in.number(p.reserved10);
    in.number(p.greenRockBounce);
    in.number(p.bounce);
    in.integer(p.reserved13);
    in.number(p.spreadMean);
    in.number(p.spreadDeviation);
    in.integer(p.randomReverse);
    in.number(p.turnRate);
    in.integer(p.lifetime);
    in.number(p.damage);
    in.number(p.burn);
    in.integer(p.impactMode);
    in.integer(p.count);
    in.integer(p.digRadius);
    in.integer(p.explosionSizeMax);
    in.integer(p.explosionSizeMin);
    in.number(p.opacity);
    in.integer(p.fixedOrientation);
    in.number(p.surfaceRefraction);
    in.integer(hasNextStage);
    keepStageInBounds(p);

    loadPictureOrExit(p.picture, "pictures\\projectile\\" + file + ".bmp");
    if (hasNextStage != 0 && stage < maxProjectileStages)
        p.subProjectile = new ProjectileDef(loadProjectileDef(name, stage + 1));
    return p;
}

// A second load replaces the list but keeps the old definitions: live projectiles, crates
// and inventories may still share their stage chains. Everything is freed at exit, while
// the tables still stand, so that no definition outlives them unreachable.
static BoundedArray<WeaponDef*> replacedWeapons;

static void freeWeaponsAtExit() {
    freeWeapons();
    for (int32_t i = 0; i < replacedWeapons.size(); ++i) {
        freeProjectileChain(replacedWeapons.at(i)->projectile.subProjectile);
        delete replacedWeapons.at(i);
    }
    replacedWeapons.resize(0);
}

void loadWeapons(uint32_t& random) {
    static const bool freedAtExit = std::atexit(freeWeaponsAtExit) == 0;
    (void)freedAtExit;
    for (int32_t i = 0; i < weaponList.size(); ++i) replacedWeapons.append(weaponList.at(i));
    weaponList.resize(0);
    weaponWeights.resize(0);
    weaponWeightTotal = 0;
    for (const char* builtIn : {"empty", "melee", "pistol"}) {
        weaponList.append(new WeaponDef(loadWeaponDef(random, builtIn)));
        weaponWeights.append(0);
    }

    // Pairs of a name and a weight, by custom one to a line. A pair whose name cannot be a
    // file name is skipped; where a weight is missing or no whole number, the rest of that
    // line is, as it can no longer be told which word is which. The next line reads on.
    std::ifstream list(gamePath("weapons\\weapons.txt"), std::ios::binary);
    std::string line;
    for (int32_t number = 1; readListLine(list, line); ++number) {
        std::vector<std::string> words = wordsOf(line);
        auto skip = [&](const std::string& why) {
            std::cerr << "Zerk: weapons/weapons.txt line " << number << " (\"" << printable(line) << "\") " << why
                      << "\n";
        };
        for (size_t i = 0; i < words.size(); i += 2) {
            const std::string& name = words[i];
            int32_t weight = 0;
            if (i + 1 >= words.size() || !wholeWeight(words[i + 1], weight)) {
                skip(i == 0 ? "is not a name and a whole-number weight; it is skipped"
                            : "goes on after \"" + printable(words[i - 1]) +
                                  "\" with no name and whole-number weight; the rest of it is skipped");
                break;
            }
            if (weight <= 0) continue;  // a negative weight counts as 0: not loaded
            if (weight > 65535) weight = 65535;
            if (!isPlainName(name) || name.size() > ValueReader::maxWordLength) {
                skip("names \"" + printable(name) + "\", which is not a plain name; that weapon is skipped");
                continue;
            }
            if (weaponList.size() >= maxWeaponListSize) break;
            weaponWeights.append(uint16_t(weight));
            weaponWeightTotal += weight;
            weaponList.append(new WeaponDef(loadWeaponDef(random, name)));
        }
    }

    for (int32_t i = 0; i < weaponList.size(); ++i) weaponList.at(i)->listIndex = int16_t(i);
}

int32_t pickRandomWeapon(uint32_t& random) {
    if (weaponWeightTotal <= 0) return 0;  // nothing to choose from; no draw is made
    int32_t high = rand(random);
    int32_t low = rand(random);
    int32_t r = (high * 32768 + low) % weaponWeightTotal;
    int32_t i = 0;
    while (r >= weaponWeights.at(i)) {
        r -= weaponWeights.at(i);
        i += 1;
    }
    return i;
}

void freeProjectileChain(ProjectileDef* stage) {
    while (stage) {
        ProjectileDef* next = stage->subProjectile;
        delete stage;
        stage = next;
    }
}

void freeWeapons() {
    for (int32_t i = 0; i < weaponList.size(); ++i) {
        WeaponDef* w = weaponList.at(i);
        // The first stage is a member of the weapon and goes with it; only its successors need
        // freeing here, before w is deleted.
        freeProjectileChain(w->projectile.subProjectile);
        delete w;
    }
    weaponList.resize(0);
    weaponWeights.resize(0);
    weaponWeightTotal = 0;
}

}  // namespace zerk
