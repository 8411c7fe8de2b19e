/*
 * Turns the command-line words into options in one pass from left to right. Each value is checked
 * as it is read, and the first bad one ends the pass with a message in the result's error. A value
 * flag given twice keeps its last value. The one rule that spans flags is applied after the loop,
 * so their order does not matter to it.
 */
#include "app/Options.h"

#include <cmath>

#include "engine/NumberText.h"

const char* UsageText() {
    return "usage: rubble [--headless] [--no-render] [--scene NAME] [--difficulty Sandbox|Easy|Medium|Hard]\n"
           "              [--seed N] [--fixed-dt S] [--frames N] [--seconds S] [--script FILE]\n"
           "              [--data-dir DIR] [--content DIR] [--size WxH] [--screenshot FILE] [--dump FILE]\n"
           "              [--mute] [--ad-fill 0..1] [--ad-delay S] [--offline] [--device handheld|desktop]\n"
           "              [--shots-only]\n";
}

// The program's own name must not be in args, because index 0 is already read as a flag.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // Returns a copy of the result, with the options read so far, so a branch can fail in one
    // statement.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next word and moves i past it, so the loop does not read it as a flag. Any
        // word will do: "--scene --mute" asks for a scene named "--mute". At the end of args it
        // returns false and leaves out untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on, so a bad flag after this one still sets an error beside help.
            result.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--no-render") {
            o.noRender = true;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--offline") {
            o.offline = true;
        } else if (flag == "--shots-only") {
            o.shotsOnly = true;
        } else if (flag == "--device") {
            if (!value(v) || (v != "handheld" && v != "desktop"))
                return fail("--device needs handheld or desktop");
            o.device = v == "desktop" ? DeviceClass::Desktop : DeviceClass::Handheld;
        } else if (flag == "--ad-fill") {
            // The range is a negated "inside" test so that NaN is refused too: its comparisons are
            // all false.
            if (!value(v) || !NumberText::Parse(v, o.adFill) || !(o.adFill >= 0.0f && o.adFill <= 1.0f))
                return fail("--ad-fill needs the share of ad loads that fill, from 0 to 1");
        } else if (flag == "--ad-delay") {
            if (!value(v) || !NumberText::Parse(v, o.adDelay) || !(o.adDelay >= 0.0f && o.adDelay <= 600.0f))
                return fail("--ad-delay needs the seconds an ad takes to load");
        } else if (flag == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name");
        } else if (flag == "--difficulty") {
            if (!value(v)) return fail("--difficulty needs Sandbox, Easy, Medium or Hard");
            o.difficulty = Enums::ParseDifficultLevel(v);
            if (!o.difficulty) return fail("unknown difficulty '" + v + "' (Sandbox, Easy, Medium or Hard)");
        } else if (flag == "--seed") {
            if (!value(v) || !NumberText::Parse(v, o.seed)) return fail("--seed needs a whole number");
            o.seedGiven = true;
        } else if (flag == "--fixed-dt") {
            // Zero is refused because the game loop takes a step of zero or less to mean real
            // time.
            if (!value(v) || !NumberText::Parse(v, o.fixedDt) || !(o.fixedDt > 0.0 && o.fixedDt <= 1.0))
                return fail("--fixed-dt needs seconds per frame in (0, 1]");
        } else if (flag == "--frames") {
            // Zero is accepted and ends the game before its first frame; the game loop reads a
            // negative count as no limit.
            if (!value(v) || !NumberText::Parse(v, o.frames) || o.frames < 0) return fail("--frames needs a count");
        } else if (flag == "--seconds") {
            if (!value(v) || !NumberText::Parse(v, o.seconds) || !(o.seconds >= 0.0)) return fail("--seconds needs seconds");
        } else if (flag == "--script") {
            if (!value(o.script)) return fail("--script needs a file");
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (flag == "--content") {
            if (!value(o.contentDir)) return fail("--content needs a folder");
        } else if (flag == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file");
        } else if (flag == "--dump") {
            if (!value(o.dump)) return fail("--dump needs a file");
        } else if (flag == "--size") {
            if (!value(v)) return fail("--size needs WIDTHxHEIGHT");
            const size_t x = v.find('x');
            // The npos test must come first: npos + 1 wraps to 0, which would read the whole text
            // as the height. Sides from 16 to 8192 pass, both ends included.
            if (x == std::string::npos || !NumberText::Parse(v.substr(0, x), o.width) ||
                !NumberText::Parse(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size needs WIDTHxHEIGHT, for example 1280x720");
        } else {
            return fail("unknown option '" + flag + "'");
        }
    }
    // The game loop looks at noRender before headless, so its display mode is still the one
    // without rendering.
    if (o.noRender) o.headless = true;
    return result;
}
