// Recording every match into the replay folder, and the folder's list.
#include "setup/replays.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "match/match.h"
#include "match/match_digest.h"
#include "match/replay_match.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "view/view.h"
#include "match/world.h"

namespace zerk {

// Shared by the record functions below and by the replay screen, which clears its active flag
// before a replay is watched.
ReplayRecorder matchRecording;

// A kept name ends in both extensions, so a test for this one alone matches kept and unkept files
// alike. Code that must tell them apart has to test the longer one.
static const char* const replayExtension = ".zrp";
static const char* const keptExtension = ".keep.zrp";

static bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string replayFolder() {
    size_t slash = replayPath.find_last_of('/');
    std::string folder = (slash == std::string::npos ? std::string(".") : replayPath.substr(0, slash)) + "/replays";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

std::string winnerText() {
    // Team numbers count from zero here and from one in the text: winners 1, 2 and 4 give "Teams
    // 2, 3 and 5", with " and " only before the last.
    BoundedArray<int32_t> w = winningTeams(programWorld);
    if (w.size() == 0) return "none";
    std::string text = w.size() == 1 ? "Team " : "Teams ";
    for (int32_t i = 0; i < w.size(); ++i) {
        if (i > 0) text += i + 1 == w.size() ? " and " : ", ";
        text += std::to_string(w.at(i) + 1);
    }
    return text;
}

ReplayEnd replayEndNow(bool matchOver) {
    ReplayEnd e;
    e.ticks = matchTick;
    e.digest = matchDigest();
    e.matchOver = matchOver;
    e.winner = matchOver ? winnerText() : "";
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        e.kills += boundFight.players.at(i).kills;
        e.deaths += boundFight.players.at(i).deaths;
    }
    return e;
}

// Letters, digits and a few marks; anything else in a map's name becomes "-".
static std::string fileSafe(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Slashes and dots become dashes too, so a map's name can add neither a folder nor an
        // extension. The test goes byte by byte: a letter of two UTF-8 bytes becomes two dashes.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        out += plain ? c : '-';
    }
    return out.empty() ? "map" : out.substr(0, 40);
}

std::string newReplayName(const std::string& folder, const ReplayStart& s) {
    std::string stamp = s.date;
    for (char& c : stamp) c = c == ' ' ? '_' : (c == ':' ? '-' : c);
    std::string base = folder + "/" + stamp + "_" + fileSafe(s.mapName);
    std::string name = base + replayExtension;
    struct stat st;
    // Both forms of the name are tried because toggleKeep renames between them, and renaming onto
    // an existing file would replace it. The base is built anew each round, so the suffix goes
    // from "-2" to "-3" and not to "-2-3".
    for (int32_t n = 2; ::stat(name.c_str(), &st) == 0 || ::stat((base + keptExtension).c_str(), &st) == 0; ++n) {
        base = folder + "/" + stamp + "_" + fileSafe(s.mapName) + "-" + std::to_string(n);
        name = base + replayExtension;
    }
    return name;
}

static std::vector<std::string> replayFiles(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, not an error.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n[0] != '.' && endsWith(n, replayExtension)) names.push_back(n);
        }
        closedir(d);
    }
    // The names begin with the date and time, so the newest sorts last.
    std::sort(names.begin(), names.end());
    return names;
}

void pruneReplays(const std::string& folder, int32_t keep) {
    std::vector<std::string> unkept;
    for (const std::string& n : replayFiles(folder))
        if (!endsWith(n, keptExtension)) unkept.push_back(n);
    // The sum avoids an unsigned subtraction that would wrap when there are fewer files than keep.
    // With 102 unkept files and keep at 99, indexes 0 to 2 go, the three oldest. A negative keep
    // counts as zero.
    for (size_t i = 0; i + size_t(std::max(keep, 0)) < unkept.size(); ++i)
        std::remove((folder + "/" + unkept[i]).c_str());
}

void recordNewGame() {
    // A recording still active here belongs to a match given up for the new one, so it ends as not
    // over and without a winner.
    if (matchRecording.active) endRecording(matchRecording, replayEndNow(false));
    std::string folder = replayFolder();
    // One fewer than the limit stays, which leaves room for the file about to be made.
    pruneReplays(folder, replaysKept - 1);
    ReplayStart s;
    captureReplayStart(programWorld, s, chosenMapList());
    // What the last match left in the players, the lists and the level's stains would be
    // part of this one, and the replay could not know it: the match starts from what the
    // replay holds, its texels drawn afresh from the cells.
    s.texelRandomState = s.randomState;
    putBackReplayStart(programWorld, s, false);
    // Failure does not stop the new game: the match is played without a recording.
    if (!beginRecording(matchRecording, newReplayName(folder, s), s))
        std::fprintf(stderr, "zerk: %s could not be written; this match is not recorded\n",
                     matchRecording.path.c_str());
}

void recordMatchTick() {
    // The controls are read before the update, so the recording holds what this tick was given.
    TickInput in = readTickInput(programWorld);
    int32_t before = matchTick;
    matchUpdate(programWorld);
    // An update that leaves matchTick unchanged records nothing. This keeps one entry per match
    // tick, which the replay relies on when it uses matchTick as the index into them.
    if (matchTick != before) recordTick(matchRecording, in);
    // Comes after recordTick, so the tick that ends the match is recorded before its end is.
    if (GameState != 6) recordMatchLeft();
}

void recordMatchLeft() {
    if (!matchRecording.active) return;
    // A match that can still be resumed is not over, so its end names no winner.
    endRecording(matchRecording, replayEndNow(!settings.resumable));
}

std::vector<ReplayListing> listReplays(const std::string& folder) {
    std::vector<ReplayListing> list;
    std::vector<std::string> names = replayFiles(folder);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        ReplayListing l;
        l.file = *it;
        l.kept = endsWith(*it, keptExtension);
        Replay r;
        // Each file is read whole to fill its line. One that cannot be used is still listed, with
        // its problem in place of the details.
        ReplayReading reading = readReplayFile(folder + "/" + *it, r);
        l.usable = reading.usable;
        if (!reading.problem.empty()) {
            // The list shows the file's name in its own column.
            size_t cut = reading.problem.find(*it);
            // Drops the text up to and including the name, and one character after it. A message
            // without the name is shown whole.
            l.problem = cut == std::string::npos ? reading.problem : reading.problem.substr(cut + it->size() + 1);
        }
        if (reading.usable) {
            l.date = r.start.date;
            l.map = r.start.mapName;
            l.gameType = gameTypeName(r.start.settings.gameType);
            // The first two slots count whether or not they are marked in play; with slots 3 and 5
            // also in play the sum is 4.
            for (int32_t i = 0; i < 8; ++i) l.players += i < 2 || r.start.slots[i].inPlay;
            l.ticks = int32_t(r.ticks.size());
            // "cut off" means the file holds no end at all, "not finished" that its end was
            // written before the match was over.
            l.winner = r.ended ? (r.end.matchOver ? r.end.winner : "not finished") : "cut off";
        }
        list.push_back(l);
    }
    return list;
}

bool toggleKeep(const std::string& folder, ReplayListing& r) {
    // The flag must agree with the name, since it decides how much is cut: "a.keep.zrp" loses nine
    // characters and becomes "a.zrp".
    std::string stem = r.file.substr(0, r.file.size() - (r.kept ? std::string(keptExtension) : std::string(replayExtension)).size());
    std::string renamed = stem + (r.kept ? replayExtension : keptExtension);
    // The listing changes only after the rename succeeds, so it still names the file on disk when
    // this fails.
    if (std::rename((folder + "/" + r.file).c_str(), (folder + "/" + renamed).c_str()) != 0) return false;
    r.file = renamed;
    r.kept = !r.kept;
    return true;
}

}  // namespace zerk
