// The teacher's key of all 99 variants beside its floor: the least work that gives the same
// hit ranges, each problem's shell flown once into a fixed array and each end of its hits found
// by halving the entry grid, with none of the key's other columns or its text. Both run in
// turns, 21 rounds, medians with their ranges; then the whole program's --answer-key 1-99 as a
// process, beside its --version, which is its start-up alone.
//
//   BUILD/bench/key_bench [BUILD/ballistics]

#include "lessons/problem.h"
#include "teacher/answer_key.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// The entry grid: 0.0001 m/s steps below 1, 0.001 below 10, 0.01 up to 40.
long entry_units(long index) {
    if (index < 10000) return index;
    if (index < 19000) return 10000 + (index - 10000) * 10;
    return 100000 + (index - 19000) * 100;
}
constexpr long entries = 19000 + 3001;
long entry_index(long units) {
    if (units < 10000) return units;
    if (units < 100000) return 10000 + (units - 10000) / 10;
    return 19000 + (units - 100000) / 100;
}

struct floor_path {
    std::array<world_point, 2048> shell;
    int steps = 0;
    float start = 0;
};

bool hits(const floor_path& path, long index) {
    const float v = float(double(entry_units(index)) / 10000);
    const float d = float(v / 100.0);
    float xt = path.start;
    for (int i = 0; i < path.steps; ++i) {
        xt = xt + d;
        // The trial's own test, written out here so that it costs no call.
        const world_point shell = path.shell[std::size_t(i)];
        if (double(xt) - 0.2 <= shell.x && shell.x <= double(xt) + 2.7 && shell.y <= -42 &&
            shell.y >= -44.5)
            return true;
    }
    return false;
}

// The 99 ranges, as entry units, into `out`; an answer near the middle of the hits to start
// from, as the key has.
void floor_key(std::vector<long>& out) {
    out.clear();
    static floor_path path;
    for (int variant = 1; variant <= last_variant; ++variant) {
        const problem p = variant_problem(variant);
        path.steps = 0;
        path.start = -30 + p.distance;
        for (float t = 0.01f;; t = t + 0.01f) {
            path.shell[std::size_t(path.steps++)] = shell_position(p, t);
            if (path.shell[std::size_t(path.steps - 1)].y < -44.5) break;
        }
        const long answer = entry_index(std::lround(answer_speed(p) * 10000));
        long low = 0, high = answer;
        while (low < high) {
            const long middle = (low + high) / 2;
            if (hits(path, middle))
                high = middle;
            else
                low = middle + 1;
        }
        out.push_back(entry_units(low));
        low = answer, high = entries - 1;
        while (low < high) {
            const long middle = (low + high + 1) / 2;
            if (hits(path, middle))
                low = middle;
            else
                high = middle - 1;
        }
        out.push_back(entry_units(high));
    }
}

struct spread {
    double median, least, most;
};
spread spread_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// The wall time of one run of the program with its output dropped, started with posix_spawn.
double run_ms(const char* program, std::vector<const char*> args) {
    args.insert(args.begin(), program);
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = clock_type::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, const_cast<char* const*>(args.data()),
                    environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = ms_since(start);
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    constexpr int rounds = 21;
    std::vector<double> key_ms, floor_ms;
    std::vector<long> ranges;
    std::size_t length = 0;
    for (int round = 0; round < rounds; ++round) {
        auto start = clock_type::now();
        length += answer_key({1, last_variant}, key_format::table).size();
        key_ms.push_back(ms_since(start));
        start = clock_type::now();
        floor_key(ranges);
        floor_ms.push_back(ms_since(start));
    }
    // The floor gives the key's very ranges, or its figure means nothing.
    for (int variant = 1; variant <= last_variant; ++variant) {
        const answer_key_row row = make_answer_key_row(variant);
        if (!row.lowest_hit || std::lround(*row.lowest_hit * 10000) != ranges[2 * (variant - 1)] ||
            std::lround(*row.highest_hit * 10000) != ranges[2 * (variant - 1) + 1]) {
            std::fprintf(stderr, "key_bench: the floor's hits of variant %d differ\n", variant);
            return 1;
        }
    }
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i)
        ratios.push_back(key_ms[std::size_t(i)] / floor_ms[std::size_t(i)]);
    const spread key = spread_of(key_ms), floor = spread_of(floor_ms), ratio = spread_of(ratios);
    std::printf("the key of 99 variants, in the process: %.2fx its floor (%.2f-%.2f); %.2f ms "
                "(%.2f-%.2f), floor %.2f ms (%.2f-%.2f), %d rounds, %zu bytes a key\n",
                ratio.median, ratio.least, ratio.most, key.median, key.least, key.most,
                floor.median, floor.least, floor.most, rounds, length / rounds);
    if (argc < 2) return 0;
    std::vector<double> whole_ms, start_ms;
    for (int round = 0; round < rounds; ++round) {
        whole_ms.push_back(run_ms(argv[1], {"--answer-key", "1-99"}));
        start_ms.push_back(run_ms(argv[1], {"--version"}));
    }
    const spread whole = spread_of(whole_ms), start = spread_of(start_ms);
    std::printf("  --answer-key 1-99 as a process: %.2f ms (%.2f-%.2f), of which start-up "
                "(--version) %.2f ms (%.2f-%.2f)\n",
                whole.median, whole.least, whole.most, start.median, start.least, start.most);
    return 0;
}
