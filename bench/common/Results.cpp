/*
 * Collects the figures of a benchmark run while they are printed and merges them into a CSV file.
 * RunGoogleBenchmarks hands the library a KeepingReporter, whose table grows with each batch of
 * runs, and passes that table to Save once all have finished. Save reads the day's file through
 * Cells, replaces or appends rows by key, and writes everything back through Line. Nothing reaches
 * the disk before that, so a run that is interrupted leaves the file as it was.
 */
#include "Results.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <benchmark/benchmark.h>

#ifndef RUBBLE_BENCH_RESULTS_DIR
#define RUBBLE_BENCH_RESULTS_DIR "bench/results"
#endif

namespace BenchResults {
namespace {
namespace fs = std::filesystem;

// The host name, kept to characters that are safe in a file name.
std::string Machine() {
    char name[256] = {};
    // The last byte is held back, so the zeroed buffer stays terminated even if the name is cut
    // short.
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "unknown";
    std::string safe;
    for (const char* c = name; *c; ++c)
        safe += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '_' || *c == '.') ? *c : '_';
    return safe;
}

// The formatted text must fit in 64 bytes with its terminator; the formats used in this file need
// at most 11.
std::string LocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Doubles inner quotes and wraps the cell, so that a,"b" is written as "a,""b""". Cells without a
// comma, quote or newline pass unchanged.
std::string Quoted(const std::string& cell) {
    if (cell.find_first_of(",\"\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Line(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += Quoted(cells[i]);
    }
    return line;
}

std::vector<std::string> Cells(const std::string& line) {
    // Starts with one empty cell and adds another at each unquoted comma, so a trailing comma
    // yields an empty last cell, as "x," gives two.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote has to be tested before the single one, which would otherwise end
            // the quoted part too early.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// A row shorter than the key gives a shorter vector, which compares unequal to any full key
// instead of reading past the end.
std::vector<std::string> Key(const std::vector<std::string>& row, size_t columns) {
    return {row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(columns, row.size()))};
}

// Prints as the console reporter does and keeps every run's figures for the file.
class KeepingReporter final : public benchmark::ConsoleReporter {
public:
    Table table{{"benchmark", "figure", "value", "unit", "measured"}, 2, {}};

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        const std::string measured = LocalTime("%H:%M");
        for (const Run& run : runs) {
            // A failed run adds no rows, so figures saved for it earlier in the day stay in the
            // file.
            if (run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const std::string unit = benchmark::GetTimeUnitString(run.time_unit);
            table.rows.push_back({name, "real_time", Number(run.GetAdjustedRealTime()), unit, measured});
            table.rows.push_back({name, "cpu_time", Number(run.GetAdjustedCPUTime()), unit, measured});
            // Counters are stored with an empty unit, so the counter's name has to tell it, as in
            // "engine_ms".
            for (const auto& [counter, value] : run.counters)
                table.rows.push_back({name, counter, Number(value.value), "", measured});
        }
    }
};
}  // namespace

// Rounds as printf does: with three places 0.2996 becomes "0.300", and anything below 0.0005 is
// stored as "0.000".
std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

bool Save(const std::string& binary, const Table& table) {
    const fs::path folder = fs::path(RUBBLE_BENCH_RESULTS_DIR) / binary;
    // The date is taken when saving, so a run that passes midnight goes into the new day's file.
    const fs::path path = folder / (Machine() + "-" + LocalTime("%Y-%m-%d") + ".csv");
    std::vector<std::vector<std::string>> rows;
    {
        // The block closes the input before the same path is opened for writing, which empties the
        // file. If there is no file yet, rows stays empty.
        std::ifstream in(path);
        std::string line;
        // A file of the day with other columns (an older layout) is replaced whole.
        if (in && std::getline(in, line) && Cells(line) == table.columns)
            while (std::getline(in, line))
                if (!line.empty()) rows.push_back(Cells(line));
    }
    for (const std::vector<std::string>& row : table.rows) {
        // Rows added by this loop are searched too, so when the table repeats a key the last row
        // wins.
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const std::vector<std::string>& old) {
            return Key(old, table.keyColumns) == Key(row, table.keyColumns);
        });
        if (same != rows.end()) {
            *same = row;
        } else {
            rows.push_back(row);
        }
    }
    std::error_code error;
    // The error code only keeps this from throwing; a folder that could not be made shows up when
    // the file fails to open.
    fs::create_directories(folder, error);
    std::ofstream out(path);
    if (!out) {
        std::fprintf(stderr, "cannot write the results to %s\n", path.c_str());
        return false;
    }
    out << Line(table.columns) << "\n";
    for (const std::vector<std::string>& row : rows) out << Line(row) << "\n";
    // Buffered text may only reach the disk here, so a full disk can go unnoticed until the stream
    // is tested after closing.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write the results to %s\n", path.c_str());
        return false;
    }
    std::printf("results: %s\n", path.c_str());
    return true;
}

int RunGoogleBenchmarks(int argc, char** argv, const std::string& binary) {
    // Initialize removes the flags it knows from argv; whatever is left counts as unrecognized and
    // ends the program before any benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return Save(binary, reporter.table) ? 0 : 1;
}

}  // namespace BenchResults
