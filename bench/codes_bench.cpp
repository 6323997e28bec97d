// What reading the pupils' codes costs: a chat of 10,000, 100,000 and 1,000,000 codes of one
// class, each on a line of its own with a name and a time around it as a chat's export has
// them, read into the table and into CSV; and 16 MiB of chat without a code. Prints the
// seconds of each and the process's peak memory after it.

#include "teacher/read_codes.h"
#include "teacher/result_code.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int class_code = 4821;

long peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double seconds_of(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Codes of every pupil with every kind of result, all different, and a typo in one of fifty.
std::string chat_of(int codes) {
    std::string chat;
    for (int i = 0; i < codes; ++i) {
        const pupil_result r{1 + i % 99,
                             i % 3 != 0,
                             1 + i / 99 % most_counted_shots,
                             500 + i / (99 * most_counted_shots) % 3500,
                             i % 64,
                             i % 5 == 0};
        std::string code = encode_result(class_code, r);
        if (i % 50 == 49) code[0] = code[0] == 'Z' ? 'Y' : 'Z';
        chat += "[14:05] Ученик " + std::to_string(i % 99 + 1) + ": мой код " + code + "\n";
    }
    return chat;
}

} // namespace

int main() {
    std::printf("reading codes (class %d), seconds and the peak memory after:\n", class_code);
    for (const int codes : {10'000, 100'000, 1'000'000}) {
        const std::string chat = chat_of(codes);
        std::size_t rows = 0;
        const double table =
            seconds_of([&] { rows = read_codes(class_code, chat, key_format::table).size(); });
        const double csv = seconds_of([&] { read_codes(class_code, chat, key_format::csv); });
        std::printf("  %9d codes, %5.1f MB of chat: table %.2f s (%.1f MB), CSV %.2f s, %ld MB\n",
                    codes, chat.size() / 1e6, table, rows / 1e6, csv, peak_memory_mb());
    }
    std::string words;
    while (words.size() < (16u << 20) - 64)
        words += "Маша: а я не поняла, какая скорость нужна? Пётр Иванович, повторите!\n";
    const double read = seconds_of([&] { read_codes(class_code, words, key_format::table); });
    std::printf("  16 MiB of chat without a code: %.2f s, %ld MB\n", read, peak_memory_mb());
}
