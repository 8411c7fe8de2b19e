// Where benchmark figures are kept: one CSV file per benchmark binary, machine and day, under
// bench/results/<binary>/<machine>-<YYYY-MM-DD>.csv in the source tree. Figures taken on one
// machine are then compared as ratios from the files, never copied by hand.
#pragma once

#include <string>
#include <vector>

namespace BenchResults {

struct Table {
    std::vector<std::string> columns;
    size_t keyColumns = 1;  // the first columns name a row
    std::vector<std::vector<std::string>> rows;
};

// A figure as the files write it: fixed point with `decimals` places.
std::string Number(double value, int decimals = 3);

// Saves `table` in the day's file for `binary`. Rows whose key an earlier run of the day already
// wrote replace that row; the other rows of the file stay, so that benchmarks run one at a time
// add up to one table. Prints the path written, or why nothing could be written (and returns
// false).
bool Save(const std::string& binary, const Table& table);

// Runs the Google benchmarks registered in the binary with its command line, prints them as
// usual and saves every figure (times and counters) as rows of benchmark, figure, value, unit.
int RunGoogleBenchmarks(int argc, char** argv, const std::string& binary);

}  // namespace BenchResults
