/*
 * Turns a replay into bytes and back, and appends a running match to its file. The bytes are a
 * short header and then chunks, each carrying its own sizes and checksum: a start chunk first,
 * then chunks of ticks and end records. When recording, beginRecording writes the header and the
 * start, recordTick gathers controls in the ReplayRecorder, flushRecording appends them as changes
 * against the last controls written, and endRecording flushes before it adds an end record. When
 * reading, readReplay walks the chunks in order and stops at the first one that does not fit,
 * keeping what came before it.
 */
#include "match/replay_file.h"

#include <cstring>
#include <map>

#include "shell/compression.h"

namespace zerk {

namespace {

const char magic[8] = {'Z', 'E', 'R', 'K', 'R', 'P', 'L', 'Y'};
constexpr size_t fileHeaderBytes = 10;  // the magic and the format version
constexpr size_t chunkHeaderBytes = 14;  // kind, flags, stored size, raw size, checksum
// Limits both sizes named in a chunk header, before the raw size is handed to the decompressor.
constexpr uint32_t largestChunk = 16u * 1024u * 1024u;
// Unchanged ticks take no bytes, so a tiny chunk can claim a huge number of them; the count needs
// a limit of its own beside the size in bytes.
constexpr int32_t mostTicksPerChunk = 65536;
constexpr uint8_t packedFlag = 1;

// These letters are stored in the file as the chunk's first byte, so changing one makes existing
// replays unreadable.
enum ChunkKind : uint8_t { StartChunk = 'S', TicksChunk = 'T', EndChunk = 'E' };

// Low byte first whatever the machine's own byte order, as readReplay puts the version together
// again.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int32_t i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Seven bits to a byte, lowest first, with the top bit set while more bytes follow: 5 is the
// single byte 05, and 300 becomes AC 02.
void putVarint(std::vector<uint8_t>& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A payload, deflated when that makes it smaller.
std::vector<uint8_t> chunk(ChunkKind kind, const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> packed;
    // When compression fails or gains nothing, the raw bytes are stored and the flag stays 0; the
    // two sizes in the header are then equal, which readReplay insists on.
    bool pack = compressBytes(raw.data(), raw.size(), packed) && packed.size() < raw.size();
    const std::vector<uint8_t>& stored = pack ? packed : raw;
    std::vector<uint8_t> out;
    out.push_back(kind);
    out.push_back(pack ? packedFlag : 0);
    putU32(out, uint32_t(stored.size()));
    putU32(out, uint32_t(raw.size()));
    // Taken over the stored bytes, not the raw ones, so that the reader can check them before it
    // decompresses anything.
    putU32(out, checksum32(stored.data(), stored.size()));
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

void line(std::string& text, const std::string& name, const std::string& value) {
    text += name + "=" + value + "\n";
}
void line(std::string& text, const std::string& name, int64_t value) { line(text, name, std::to_string(value)); }

// The settings by the names a tool writer reads.
struct SettingName {
    const char* name;
    int32_t GameSettings::*field;
};
// Both replayFileStart and readStart go through this table. The names are part of the file format,
// and readStart refuses a start that lacks one of them, so a name added here shuts out the replays
// written before it.
const SettingName settingNames[] = {
    {"gravity", &GameSettings::gravity},
    {"map_regrowth", &GameSettings::mapRegrowth},
    {"blood_level", &GameSettings::bloodLevel},
    {"game_speed", &GameSettings::gameSpeed},
    {"max_weapons", &GameSettings::maxWeapons},
    {"dirt_recycling", &GameSettings::dirtRecycling},
    {"weapon_rarity", &GameSettings::weaponRarity},
    {"team_attack", &GameSettings::teamAttack},
    {"reload_map", &GameSettings::reloadMapOnNewGame},
    {"game_type", &GameSettings::gameType},
    {"time_limit", &GameSettings::timeLimit},
    {"lives_or_score", &GameSettings::livesOrScoreLimit},
    {"damage_score", &GameSettings::damageScoreLimit},
    {"max_players", &GameSettings::maxPlayers},
};

// Fills the digits from the last to the first and pads with zeros: hex(31, 4) gives "001f". Bits
// that do not fit in the digits asked for are dropped.
std::string hex(uint64_t v, int32_t digits) {
    static const char* const d = "0123456789abcdef";
    std::string s(size_t(digits), '0');
    for (int32_t i = digits - 1; i >= 0; --i, v >>= 4) s[size_t(i)] = d[v & 15];
    return s;
}

// Nine numbers, a space after each, then the ten keys as twenty hex digits with nothing between
// them. parseSlot takes the numbers in this same order, so the two lists have to change together.
std::string slotText(const ReplaySlot& s) {
    std::string t;
    for (int32_t v : {s.inPlay, s.team, s.damageTakenPercent, s.damageDealtPercent, s.character,
                      s.aiControlled, s.aimSpeed, s.autoChangeFromMeleeAndPistol, s.autoChangeFromEmpty})
        t += std::to_string(v) + " ";
    for (uint8_t k : s.keys) t += hex(k, 2);
    return t;
}

// Text values, read back with every number checked.
struct Fields {
    std::map<std::string, std::string> values;
    // Once set it stays set, so a reader can fetch all its fields in a row and test this a single
    // time at the end.
    bool bad = false;

    // A missing name counts as damage. A field that may be absent has to be looked for in values
    // first, as readStart does with hand_overs.
    std::string text(const std::string& name) {
        auto it = values.find(name);
        if (it == values.end()) bad = true;
        return it == values.end() ? "" : it->second;
    }
    // Takes a plain decimal number with an optional minus and nothing around it. On failure `out`
    // is left as it was.
    static bool number(const std::string& s, int64_t low, int64_t high, int64_t& out) {
        if (s.empty() || s.size() > 20) return false;
        size_t i = s[0] == '-' ? 1 : 0;
        // A minus with no digit after it is no number.
        if (i == s.size()) return false;
        int64_t v = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
            // Tested after every digit, so the next multiplication by ten stays far below the
            // limit of an int64_t. The bound still leaves room for a full 32-bit value, the
            // largest the callers ask for.
            if (v > int64_t(1) << 40) return false;
        }
        if (s[0] == '-') v = -v;
        if (v < low || v > high) return false;
        out = v;
        return true;
    }
    // Gives 0 when the value is missing, malformed or out of range; the caller learns of it from
    // `bad`.
    int64_t integer(const std::string& name, int64_t low, int64_t high) {
        int64_t v = 0;
        if (!number(text(name), low, high, v)) bad = true;
        return v;
    }
    // One to sixteen lowercase hex digits, which is what hex writes: "1f" gives 31, while "1F"
    // sets bad.
    uint64_t hexNumber(const std::string& name) {
        std::string s = text(name);
        uint64_t v = 0;
        if (s.empty() || s.size() > 16) bad = true;
        for (char c : s) {
            int32_t d = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
            if (d < 0) {
                bad = true;
                return 0;
            }
            v = v << 4 | uint64_t(d);
        }
        return v;
    }
};

bool parseFields(const uint8_t* data, size_t size, Fields& f) {
    size_t at = 0;
    while (at < size) {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        // Text that does not end in a newline was not written by line, so a last line without one
        // is refused rather than taken as it stands.
        if (!end) return false;
        std::string l(reinterpret_cast<const char*>(data + at), size_t(end - (data + at)));
        at = size_t(end - data) + 1;
        // Cut at the first '=', so a value may hold that sign itself but a name cannot.
        size_t eq = l.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        // When a name comes twice, the later line wins.
        f.values[l.substr(0, eq)] = l.substr(eq + 1);
    }
    return true;
}

bool parseSlot(const std::string& t, ReplaySlot& s) {
    int32_t* fields[] = {&s.inPlay, &s.team, &s.damageTakenPercent, &s.damageDealtPercent, &s.character,
                         &s.aiControlled, &s.aimSpeed, &s.autoChangeFromMeleeAndPistol, &s.autoChangeFromEmpty};
    size_t at = 0;
    for (int32_t* f : fields) {
        size_t space = t.find(' ', at);
        if (space == std::string::npos) return false;
        int64_t v = 0;
        if (!Fields::number(t.substr(at, space - at), INT32_MIN, INT32_MAX, v)) return false;
        *f = int32_t(v);
        at = space + 1;
    }
    // After the ninth space there must be exactly the twenty digits of the ten keys, which also
    // keeps the substr calls below inside the text.
    if (t.size() - at != 20) return false;
    for (int32_t k = 0; k < 10; ++k) {
        // A Fields with a single value, used for its hex parser; being new for each key, its bad
        // flag speaks of that key alone.
        Fields one;
        one.values["k"] = t.substr(at + size_t(2 * k), 2);
        s.keys[k] = uint8_t(one.hexNumber("k"));
        if (one.bad) return false;
    }
    return true;
}

// "SLOT FROM UNTIL computer|leaves" for each, separated by ", ": human slots only, and
// a time that ends after it began.
bool parseHandOvers(const std::string& t, ReplayStart& s) {
    size_t at = 0;
    while (at < t.size()) {
        size_t end = t.find(", ", at);
        if (end == std::string::npos) end = t.size();
        std::string one = t.substr(at, end - at);
        at = end == t.size() ? end : end + 2;
        int64_t v[3] = {};
        size_t p = 0;
        // The three numbers are slot, from and until, so "3 500 900 computer" leaves 3, 500 and
        // 900 in v and "computer" as the mode. A missing space after any of them refuses the text.
        for (int64_t& n : v) {
            size_t space = one.find(' ', p);
            if (space == std::string::npos || !Fields::number(one.substr(p, space - p), 0, replayMostTicks, n)) return false;
            p = space + 1;
        }
        std::string mode = one.substr(p);
        // Slots are written from 1 and kept from 0. The test against humanSlots needs that field
        // to be read already, and the limit on the list keeps a long text from growing it without
        // end.
        if ((mode != "computer" && mode != "leaves") || v[0] < 1 || v[0] > 8 || v[1] < 1 ||
            (v[2] != 0 && v[2] <= v[1]) || !((s.humanSlots >> (v[0] - 1)) & 1u) || s.handOvers.size() >= 4096)
            return false;
        s.handOvers.push_back({int32_t(v[0] - 1), int32_t(v[1]), int32_t(v[2]), mode == "leaves"});
    }
    return true;
}

// The raw bytes are the length of the text, the text, and then the level's cells up to the end.
bool readStart(const std::vector<uint8_t>& raw, uint16_t version, ReplayStart& s) {
    if (raw.size() < 4) return false;
    uint32_t textBytes = getU32(raw.data());
    // Compared by subtraction, which the test above keeps from going below zero; adding 4 to a
    // huge textBytes could wrap around instead.
    if (textBytes > raw.size() - 4) return false;
    Fields f;
    if (!parseFields(raw.data() + 4, textBytes, f)) return false;
    s.date = f.text("date");
    s.gameVersion = f.text("game_version");
    s.mapName = f.text("map");
    s.mapList = f.text("map_list");
    s.levelList = f.text("level_list");
    s.weaponsHash = f.text("data.weapons");
    s.charactersHash = f.text("data.characters");
    s.mapHash = f.text("data.map");
    for (const SettingName& n : settingNames) s.settings.*n.field = int32_t(f.integer(n.name, INT32_MIN, INT32_MAX));
    for (int32_t i = 0; i < 8; ++i)
        if (!parseSlot(f.text("slot." + std::to_string(i + 1)), s.slots[i])) return false;
    s.randomState = uint32_t(f.integer("random_state", 0, UINT32_MAX));
    s.texelRandomState = uint32_t(f.integer("texel_random_state", 0, UINT32_MAX));
    s.computerKeys = uint16_t(f.integer("computer_keys", 0, 1023));
    s.levelSide = int32_t(f.integer("level_side", 0, 4096));
    // A format 1 file has no such line and keeps the default, the local slots. Those are added to
    // whatever a later format names. This comes before the hand-overs, which are checked against
    // it.
    if (version >= 2) s.humanSlots = uint8_t(f.integer("human_slots", 0, 255) | localHumanSlots);
    if (version >= 3 && f.values.count("hand_overs") && !parseHandOvers(f.text("hand_overs"), s)) return false;
    // The side was limited to 4096 above, so the product cannot overflow. The bytes after the text
    // must be exactly that square: no cell missing and none left over.
    if (f.bad || raw.size() - 4 - textBytes != size_t(s.levelSide) * size_t(s.levelSide)) return false;
    s.cells.assign(raw.begin() + 4 + textBytes, raw.end());
    return true;
}

bool readEnd(const std::vector<uint8_t>& raw, ReplayEnd& e) {
    Fields f;
    if (!parseFields(raw.data(), raw.size(), f)) return false;
    e.ticks = int32_t(f.integer("ticks", 0, replayMostTicks));
    e.digest = f.hexNumber("digest");
    e.matchOver = f.integer("match_over", 0, 1) == 1;
    e.winner = f.text("winner");
    e.kills = int32_t(f.integer("kills", 0, INT32_MAX));
    e.deaths = int32_t(f.integer("deaths", 0, INT32_MAX));
    // Older files have none; a reader that does not know the line passes over it.
    auto found = f.values.find("checks");
    if (found != f.values.end() && !found->second.empty()) {
        const std::string& t = found->second;
        size_t at = 0;
        // After the last entry `at` is one past the size, which ends the loop. A comma at the very
        // end leaves `at` equal to the size instead, and the empty entry found there is refused
        // for want of a colon.
        while (at <= t.size() && !f.bad) {
            size_t comma = t.find(',', at);
            if (comma == std::string::npos) comma = t.size();
            std::string one = t.substr(at, comma - at);
            size_t colon = one.find(':');
            int64_t tick = 0;
            Fields h;
            if (colon == std::string::npos || !Fields::number(one.substr(0, colon), 0, replayMostTicks, tick)) {
                f.bad = true;
                break;
            }
            h.values["h"] = one.substr(colon + 1);
            uint64_t hash = h.hexNumber("h");
            // The ticks of the checks must rise strictly, so a repeated or earlier tick marks the
            // record as bad.
            if (h.bad || (!e.checks.empty() && tick <= e.checks.back().first)) f.bad = true;
            e.checks.push_back({int32_t(tick), hash});
            at = comma + 1;
        }
    }
    return !f.bad;
}

// Appends one chunk's ticks; false when the records do not fit together.
bool readTicks(const std::vector<uint8_t>& raw, uint8_t humanSlots, std::vector<TickInput>& ticks) {
    if (raw.size() < 8) return false;
    uint32_t first = getU32(raw.data()), count = getU32(raw.data() + 4);
    // The chunk must start exactly where the ticks read so far end; a lost or doubled chunk shows
    // up here.
    if (first != ticks.size() || count == 0 || count > uint32_t(mostTicksPerChunk) ||
        int64_t(first) + count > replayMostTicks)
        return false;
    // Records hold changes, so the controls carry over from the chunk before; at the start of the
    // match they are the default ones.
    TickInput now = ticks.empty() ? TickInput{} : ticks.back();
    size_t at = 8, filled = 0;
    // Gathered apart and appended at the very end, so a chunk that turns out bad halfway leaves
    // `ticks` untouched.
    std::vector<TickInput> read;
    read.reserve(count);
    while (at < raw.size()) {
        uint32_t gap = 0;
        for (int32_t shift = 0;; shift += 7) {
            // At most four bytes of seven bits, which keeps a gap below 2^28.
            if (at >= raw.size() || shift > 21) return false;
            uint8_t b = raw[at++];
            gap |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        // filled + gap is the tick this record stands for, and it has to lie within the count.
        if (at >= raw.size() || filled + gap >= count) return false;
        uint8_t mask = raw[at++];
        size_t changed = 0;
        for (int32_t h = 0; h < tickInputSlots; ++h) changed += (mask >> h) & 1u;
        // The writer leaves out ticks without a change, so an empty mask is damage, as is a slot
        // that the start does not list as human.
        if (mask == 0 || (mask & ~humanSlots) || at + 2 * changed > raw.size()) return false;
        read.insert(read.end(), gap, now);
        filled += gap;
        for (int32_t h = 0; h < tickInputSlots; ++h) {
            if (!(mask & (1 << h))) continue;
            uint16_t c = uint16_t(raw[at] | raw[at + 1] << 8);
            at += 2;
            // Controls have ten bits to a slot; a higher one set means damage.
            if (c >= 1u << 10) return false;
            now.controls[h] = c;
        }
        // A record stands for the tick it names; the next gap counts from the one after.
        read.push_back(now);
        filled += 1;
    }
    // The ticks after the last record had no change and so need none of their own. A chunk without
    // any records is all repeats.
    read.insert(read.end(), count - filled, now);
    ticks.insert(ticks.end(), read.begin(), read.end());
    return true;
}

}  // namespace

std::vector<uint8_t> replayFileStart(const ReplayStart& s) {
    std::string text;
    line(text, "date", s.date);
    line(text, "game_version", s.gameVersion);
    line(text, "map", s.mapName);
    line(text, "map_list", s.mapList);
    line(text, "level_list", s.levelList);
    line(text, "data.weapons", s.weaponsHash);
    line(text, "data.characters", s.charactersHash);
    line(text, "data.map", s.mapHash);
    for (const SettingName& n : settingNames) line(text, n.name, s.settings.*n.field);
    for (int32_t i = 0; i < 8; ++i) line(text, "slot." + std::to_string(i + 1), slotText(s.slots[i]));
    line(text, "random_state", int64_t(s.randomState));
    line(text, "texel_random_state", int64_t(s.texelRandomState));
    line(text, "computer_keys", int64_t(s.computerKeys));
    line(text, "level_side", s.levelSide);
    // For such a match neither of the two lines below is written, since a format 1 reader expects
    // neither.
    bool local = s.humanSlots == localHumanSlots && s.handOvers.empty();
    if (!local) line(text, "human_slots", int64_t(s.humanSlots));
    std::string handOvers;
    for (const ReplayHandOver& h : s.handOvers)
        handOvers += (handOvers.empty() ? "" : ", ") + std::to_string(h.slot + 1) + " " + std::to_string(h.from) + " " +
                     std::to_string(h.until) + (h.leaves ? " leaves" : " computer");
    if (!handOvers.empty()) line(text, "hand_overs", handOvers);

    std::vector<uint8_t> raw;
    // The cells follow as raw bytes that may look like text, so the length is what tells readStart
    // where the text ends.
    putU32(raw, uint32_t(text.size()));
    raw.insert(raw.end(), text.begin(), text.end());
    raw.insert(raw.end(), s.cells.begin(), s.cells.end());

    std::vector<uint8_t> out(magic, magic + 8);
    // The lowest format that can hold the match, because a reader refuses any format above its
    // own.
    putU16(out, local ? 1 : s.handOvers.empty() ? 2 : replayFormatVersion);
    std::vector<uint8_t> c = chunk(StartChunk, raw);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

// `before` must be the controls of the tick just ahead of firstTick, as the reader has them. With
// any other value the changes would be worked out against the wrong controls and replay
// differently.
std::vector<uint8_t> replayTicksChunk(int32_t firstTick, const TickInput* ticks, int32_t count, TickInput before) {
    std::vector<uint8_t> raw;
    putU32(raw, uint32_t(firstTick));
    putU32(raw, uint32_t(count));
    int32_t last = -1;
    for (int32_t i = 0; i < count; ++i) {
        const TickInput& t = ticks[i];
        uint8_t mask = 0;
        for (int32_t h = 0; h < tickInputSlots; ++h)
            if (t.controls[h] != before.controls[h]) mask = uint8_t(mask | (1u << h));
        if (!mask) continue;
        // The number of unchanged ticks since the last record: a first change at i = 2 gives 2,
        // and another at i = 3 gives 0.
        putVarint(raw, uint32_t(i - last - 1));
        raw.push_back(mask);
        for (int32_t h = 0; h < tickInputSlots; ++h)
            if (mask & (1 << h)) putU16(raw, t.controls[h]);
        before = t;
        last = i;
    }
    return chunk(TicksChunk, raw);
}

std::vector<uint8_t> replayEndChunk(const ReplayEnd& e) {
    std::string text;
    line(text, "ticks", e.ticks);
    line(text, "digest", hex(e.digest, 16));
    line(text, "match_over", e.matchOver ? 1 : 0);
    line(text, "winner", e.winner);
    line(text, "kills", e.kills);
    line(text, "deaths", e.deaths);
    // Left out altogether when there are none; readEnd takes the missing line for an empty list.
    if (!e.checks.empty()) {
        std::string checks;
        for (const auto& [tick, hash] : e.checks)
            checks += (checks.empty() ? "" : ",") + std::to_string(tick) + ":" + hex(hash, 16);
        line(text, "checks", checks);
    }
    return chunk(EndChunk, std::vector<uint8_t>(text.begin(), text.end()));
}

// Whatever was read before a problem stays in `out`, so a recording cut short by a crash can still
// be watched up to there. Only a failure in the first chunk leaves usable false.
ReplayReading readReplay(const uint8_t* data, size_t size, Replay& out) {
    out = Replay();
    ReplayReading r;
    if (size < 8 || std::memcmp(data, magic, 8) != 0) {
        r.problem = "is not a replay file";
        return r;
    }
    if (size < fileHeaderBytes) {
        r.problem = "is cut off before its start";
        return r;
    }
    uint16_t version = uint16_t(data[8] | data[9] << 8);
    if (version > replayFormatVersion) {
        r.problem = "was recorded by a newer Zerk (replay format " + std::to_string(version) + "; this one reads " +
                    std::to_string(replayFormatVersion) + ")";
        return r;
    }
    if (version == 0) {
        r.problem = "is damaged (replay format 0)";
        return r;
    }

    size_t at = fileHeaderBytes;
    for (int32_t index = 0;; ++index) {
        // The bytes end between two chunks. That is a whole file only when the last chunk was an
        // end record; otherwise the recording stopped early.
        if (at == size) {
            if (index == 0) r.problem = "is cut off before its start";
            else if (!out.ended) r.problem = "is cut off after " + replayLengthText(int32_t(out.ticks.size()));
            break;
        }
        std::string where = "is damaged after " + replayLengthText(int32_t(out.ticks.size()));
        if (index == 0) where = "is damaged at its start";
        if (size - at < chunkHeaderBytes) {
            r.problem = index == 0 ? "is cut off before its start"
                                   : "is cut off after " + replayLengthText(int32_t(out.ticks.size()));
            break;
        }
        const uint8_t* h = data + at;
        uint8_t kind = h[0], flags = h[1];
        uint32_t stored = getU32(h + 2), rawSize = getU32(h + 6), crc = getU32(h + 10);
        // Stored raw, a chunk has the same size twice. This comes before the sizes are used for
        // anything.
        if (stored > largestChunk || rawSize > largestChunk || flags > packedFlag ||
            (!(flags & packedFlag) && stored != rawSize)) {
            r.problem = where;
            break;
        }
        if (size - at - chunkHeaderBytes < stored) {
            r.problem = index == 0 ? "is cut off before its start"
                                   : "is cut off after " + replayLengthText(int32_t(out.ticks.size()));
            break;
        }
        const uint8_t* body = h + chunkHeaderBytes;
        std::vector<uint8_t> raw;
        // The checksum is compared first, so damaged bytes do not reach the decompressor.
        bool ok = checksum32(body, stored) == crc;
        if (ok && (flags & packedFlag)) ok = decompressBytes(body, stored, rawSize, raw);
        else if (ok) raw.assign(body, body + stored);
        if (ok) {
            if (index == 0) ok = kind == StartChunk && readStart(raw, version, out.start);
            else if (kind == TicksChunk && !(out.ended && out.end.matchOver)) {
                // A match left for the menu and resumed goes on after its end record.
                ok = readTicks(raw, out.start.humanSlots, out.ticks);
                out.ended = false;
            } else if (kind == EndChunk && !out.ended) {
                // The end record must agree with the number of ticks read. A second end record
                // with no ticks between is refused by the branch above it.
                ok = readEnd(raw, out.end) && out.end.ticks == int32_t(out.ticks.size());
                out.ended = ok;
            } else ok = false;
        }
        if (!ok) {
            // readStart may have filled some fields before it failed; they are dropped, so no
            // half-read start is left behind.
            if (index == 0) out.start = ReplayStart();
            r.problem = where;
            break;
        }
        if (index == 0) r.usable = true;
        at += chunkHeaderBytes + stored;
    }
    return r;
}

ReplayReading readReplayFile(const std::string& path, Replay& out) {
    ReplayReading r;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        out = Replay();
        r.problem = path + " could not be opened";
        return r;
    }
    // A 26-hour replay of two humans pressing a key every tick stays below this.
    const size_t largestFile = 256u * 1024u * 1024u;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    // The size is tested between reads, so at most one buffer more than the limit is taken in
    // before the file is refused below.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= largestFile)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    if (bytes.size() > largestFile) {
        out = Replay();
        r.problem = path + " is too large for a replay";
        return r;
    }
    r = readReplay(bytes.data(), bytes.size(), out);
    // The problems of readReplay begin with a verb, so the path in front makes a sentence of them.
    if (!r.problem.empty()) r.problem = path + " " + r.problem;
    return r;
}

static bool append(ReplayRecorder& r, const std::vector<uint8_t>& bytes, const char* mode) {
    // After one failed write nothing more is added: a chunk behind a gap would not fit the tick
    // count and readTicks would refuse it.
    if (r.failed) return false;
    FILE* f = std::fopen(r.path.c_str(), mode);
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Output is buffered, so a full disk may show only when the file is closed. Closing comes
    // first in the test so that it happens even after a short write.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) r.failed = true;
    return ok;
}

bool beginRecording(ReplayRecorder& r, const std::string& path, const ReplayStart& start) {
    r = ReplayRecorder();
    r.path = path;
    r.active = append(r, replayFileStart(start), "wb");
    return r.active;
}

void recordTick(ReplayRecorder& r, const TickInput& input) {
    if (!r.active) return;
    r.pending.push_back(input);
    r.ticks += 1;
    if (int32_t(r.pending.size()) >= replayChunkTicks) flushRecording(r);
}

void flushRecording(ReplayRecorder& r) {
    if (!r.active || r.pending.empty()) return;
    int32_t count = int32_t(r.pending.size());
    // r.ticks already counts the pending ones: with 428 recorded and 214 of them pending, the
    // chunk starts at tick 214.
    append(r, replayTicksChunk(r.ticks - count, r.pending.data(), count, r.written), "ab");
    // The next chunk is coded against these controls, so they are taken before pending is emptied.
    r.written = r.pending.back();
    r.pending.clear();
}

void endRecording(ReplayRecorder& r, const ReplayEnd& end) {
    // Nothing happened since the last end record: it still tells how the match stands.
    if (!r.active || (r.endedAt == r.ticks && r.pending.empty())) return;
    // The pending ticks go first, because readReplay compares the end record's count with the
    // ticks ahead of it. For the same reason the caller's own count is replaced below.
    flushRecording(r);
    ReplayEnd e = end;
    e.ticks = r.ticks;
    append(r, replayEndChunk(e), "ab");
    r.endedAt = r.ticks;
    r.active = !end.matchOver;
}

// 77361 ticks are 723 seconds and give "12:03". Minutes are not split into hours and simply run on
// past 59.
std::string replayLengthText(int32_t ticks) {
    int32_t seconds = ticks / 107;
    std::string s = std::to_string(seconds % 60);
    if (s.size() < 2) s = "0" + s;
    return std::to_string(seconds / 60) + ":" + s;
}

void applyHandOvers(BoundedArray<Player>& players, const std::vector<ReplayHandOver>& handOvers, int32_t tick) {
    for (const ReplayHandOver& h : handOvers) {
        if (h.slot >= players.size() || (h.from != tick && h.until != tick)) continue;
        // True at the tick the hand-over begins, false at the one where it ends. Ticks count from
        // 1, so an until of 0 matches none and the hand-over lasts to the end.
        bool gone = h.from == tick;
        Player& p = players.at(h.slot);
        if (h.leaves) p.leftMatch = gone;
        else p.aiControlled = gone ? 1 : 0;
    }
}

}  // namespace zerk
