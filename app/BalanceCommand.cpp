// kerbside balance --level N: what a level author needs before committing a level row. The
// autopilot drives the level on a spread of the garage's buses (the first, middle and last rows
// of buses.json), each run a child `kerbside play --headless --autopilot --json`; the command
// prints the time each needs, the time limit the tuning rule gives (the autopilot finishes with
// 20-35 % of the limit left on every bus of the spread; a newcomer's level gives 1.6 to 2 times
// its run), and the traffic count at which the level stops being finishable on the first bus.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentLocation.h"
#include "engine/core/Engine.h"

extern char** environ;

namespace kb::app {

namespace {

using nlohmann::json;

// The share of the limit the autopilot's run leaves: [least, most].
constexpr double kLeftLeast = 0.20, kLeftMost = 0.35;
constexpr double kNewcomerLeast = 0.375, kNewcomerMost = 0.50;
// The traffic sweep: from the level's own count up by half again each run, until a run does not
// finish or the sweep reaches its most (300 unless asked).

struct Run {
    bool ran = false;
    std::string outcome;
    int taken = 0;   // level seconds
    int stops = 0, stopsTotal = 0, health = 0;
    bool finished() const { return outcome == "complete"; }
};

struct Job {
    int bus = 1;
    int traffic = -1;  // -1: the level's own
};

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

// One child run of this executable, started with no shell between; its summary comes on a pipe.
Child start(int level, const Job& job) {
    std::vector<std::string> args = {executablePath().string(), "--content", Engine::get().contentDir().string(),
                                     "play", "--headless", "--level", std::to_string(level), "--bus",
                                     std::to_string(job.bus), "--autopilot", "--json"};
    if (job.traffic >= 0) args.insert(args.end(), {"--traffic", std::to_string(job.traffic)});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    int out[2];
    if (pipe(out) != 0) return c;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        c.pid = -1;
        return c;
    }
    c.fd = out[0];
    return c;
}

Run finish(Child c) {
    Run r;
    if (c.pid < 0) return r;
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return r;
    r.ran = true;
    r.outcome = j.value("outcome", "");
    r.taken = j.value("timeTaken", 0);
    r.stops = j.value("stops", 0);
    r.stopsTotal = j.value("stopsTotal", 0);
    r.health = j.value("health", 0);
    return r;
}

// The runs, kParallel at a time (each run is one process on one core).
constexpr size_t kParallel = 4;
std::vector<Run> playAll(int level, const std::vector<Job>& jobs) {
    std::vector<Run> runs;
    for (size_t at = 0; at < jobs.size(); at += kParallel) {
        std::vector<Child> batch;
        for (size_t k = at; k < std::min(jobs.size(), at + kParallel); ++k) batch.push_back(start(level, jobs[k]));
        for (Child& c : batch) runs.push_back(finish(c));
    }
    return runs;
}

json readTable(const char* name) {
    std::ifstream in(Engine::get().contentDir() / name);
    json j = in ? json::parse(in, nullptr, false) : json();
    return j.is_object() ? j : json::object();
}

std::string clock(int seconds) {
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", seconds / 60, seconds % 60);
    return b;
}

void printRun(const char* head, const Run& r, int limit) {
    if (!r.ran) {
        std::printf("%s  did not run\n", head);
        return;
    }
    const int left = limit > 0 ? static_cast<int>(std::lround(100.0 * (limit - r.taken) / limit)) : 0;
    std::printf("%s  %-8s  %4d s (%s)  %3d %% of the limit left  stops %d/%d  health %d\n", head, r.outcome.c_str(),
                r.taken, clock(r.taken).c_str(), left, r.stops, r.stopsTotal, r.health);
}

}  // namespace

int runBalance(int level, int trafficMost) {
    const json levels = readTable("levels.json"), buses = readTable("buses.json");
    const json* row = nullptr;
    if (levels.contains("levels") && levels["levels"].is_array())
        for (const json& l : levels["levels"])
            if (l.is_object() && l.value("number", 0) == level) row = &l;
    if (!row) {
        std::fprintf(stderr, "balance: there is no level %d in levels.json\n", level);
        return 2;
    }
    const int count = buses.contains("buses") && buses["buses"].is_array() ? static_cast<int>(buses["buses"].size()) : 0;
    if (count == 0) {
        std::fprintf(stderr, "balance: buses.json has no buses\n");
        return 2;
    }
    const int limit = row->value("time", 0), cars = row->value("ai", json::object()).value("cars", 0);
    const bool newcomer = row->value("newcomer", false);
    std::printf("level %d: theme %d, time limit %d s (%s), %d AI cars%s\n", level, row->value("theme", 0), limit,
                clock(limit).c_str(), cars, newcomer ? ", a newcomer's level" : "");

    std::vector<int> spread = {1, (count + 1) / 2, count};
    spread.erase(std::unique(spread.begin(), spread.end()), spread.end());
    double low = 0, high = 1e9;
    bool all = true;
    const double least = newcomer ? kNewcomerLeast : kLeftLeast, most = newcomer ? kNewcomerMost : kLeftMost;
    std::vector<Job> spreadJobs;
    for (int bus : spread) spreadJobs.push_back({bus, -1});
    const std::vector<Run> spreadRuns = playAll(level, spreadJobs);
    for (size_t k = 0; k < spread.size(); ++k) {
        const int bus = spread[k];
        const Run& r = spreadRuns[k];
        const std::string name = buses["buses"][static_cast<size_t>(bus - 1)].value("name", "");
        char head[64];
        std::snprintf(head, sizeof head, "bus %2d %-16s", bus, name.c_str());
        printRun(head, r, limit);
        if (!r.ran || r.stops != r.stopsTotal || r.taken <= 0) {
            all = false;
            continue;
        }
        low = std::max(low, r.taken / (1 - least));
        high = std::min(high, r.taken / (1 - most));
    }
    if (!all) {
        std::printf("time limit: no rule can be applied, a run of the spread did not serve every stop\n");
    } else if (std::ceil(low) > std::floor(high)) {
        std::printf("time limit: no limit leaves %.0f-%.0f %% on every bus of the spread (%d s would be needed for "
                    "the slowest, %d s at most for the fastest)\n",
                    least * 100, most * 100, static_cast<int>(std::ceil(low)), static_cast<int>(std::floor(high)));
    } else {
        const int lo = static_cast<int>(std::ceil(low)), hi = static_cast<int>(std::floor(high));
        std::printf("time limit the rule gives: %d-%d s (%s-%s), %.0f-%.0f %% left on every bus of the spread; "
                    "the table's %d s is %s\n",
                    lo, hi, clock(lo).c_str(), clock(hi).c_str(), least * 100, most * 100, limit,
                    limit < lo ? "too short" : limit > hi ? "too long" : "within it");
    }

    std::printf("traffic on bus 1 (the level's own %d cars, then more):\n", cars);
    std::vector<Job> sweep;
    for (int t = std::max(cars, 1); t <= trafficMost; t = t >= trafficMost ? trafficMost + 1
                                                                   : std::min(trafficMost, std::max(t + 1, t * 3 / 2)))
        sweep.push_back({1, t});
    const std::vector<Run> sweepRuns = playAll(level, sweep);
    int lastGood = -1;
    for (size_t k = 0; k < sweep.size(); ++k) {
        const int t = sweep[k].traffic;
        const Run& r = sweepRuns[k];
        char head[32];
        std::snprintf(head, sizeof head, "  %3d cars", t);
        printRun(head, r, limit);
        if (!r.ran || !r.finished()) {
            std::printf("the level stops being finishable between %d and %d AI cars\n", lastGood, t);
            return 0;
        }
        lastGood = t;
    }
    if (lastGood < 0) std::printf("the sweep starts past --traffic-max %d: no traffic runs\n", trafficMost);
    else std::printf("the level still finishes with %d AI cars\n", lastGood);
    return 0;
}

}  // namespace kb::app
