// rubble: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

// Help is tested before the error, so it wins when both are set. Exit codes: 0 for help, 2 for a
// bad command line, otherwise RunApp's.
int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "rubble: %s\n%s", parsed.error.c_str(), UsageText());
        return 2;
    }
    return RunApp(parsed.options);
}
