// The command line and whole runs of the app without rendering.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/platform/FolderLock.h"
#include "support/FileTrouble.h"
#include "support/TempPath.h"

namespace {
namespace fs = std::filesystem;

// One good command line is read back option by option, then each bad one must leave an error text.
TEST(OptionsTest, ParsesTheAutomationFlagsAndRefusesBadOnes) {
    const ParsedOptions good = ParseOptions({"--headless", "--scene", "Bayport", "--difficulty", "Hard", "--seed", "42",
                                             "--fixed-dt", "0.02", "--frames", "10", "--size", "800x600", "--mute",
                                             "--device", "desktop", "--shots-only"});
    // Stops here on a refusal, since the values below would then say nothing about the parsing.
    ASSERT_TRUE(good.error.empty()) << good.error;
    EXPECT_TRUE(good.options.headless);
    EXPECT_EQ(good.options.scene, "Bayport");
    EXPECT_EQ(good.options.difficulty, Enums::DifficultLevel::Hard);
    EXPECT_EQ(good.options.seed, 42u);
    EXPECT_DOUBLE_EQ(good.options.fixedDt, 0.02);
    EXPECT_EQ(good.options.frames, 10);
    EXPECT_EQ(good.options.width, 800);
    EXPECT_EQ(good.options.device, DeviceClass::Desktop);
    EXPECT_TRUE(good.options.shotsOnly);
    EXPECT_TRUE(ParseOptions({"--no-render"}).options.headless);
    EXPECT_FALSE(ParseOptions({}).options.device) << "the display's own device class";

    // Covers a name outside the known ones, numbers out of range, a size without its height, a
    // flag without its value and an unknown flag.
    const std::vector<std::vector<std::string>> bad = {
        {"--difficulty", "Impossible"}, {"--fixed-dt", "0"}, {"--frames", "-1"},
        {"--size", "800"},              {"--seed"},          {"--what"},
        {"--device", "phone"},
    };
    for (const auto& args : bad) EXPECT_FALSE(ParseOptions(args).error.empty()) << args[0];
}

// Gives each test a folder of its own and options for a run without rendering at a fixed step of
// 0.02 s.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share files.
        dir = TempPath("rubble-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.noRender = options.headless = true;
        options.fixedDt = 0.02;
        // Only named here, not created, so a test can tell from its absence that the app never got
        // as far as the saves.
        options.dataDir = (dir / "prefs").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    int RunScript(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the app reads it.
        std::ofstream(dir / "script.txt") << text;
        // Stays set after the call; a test that then calls RunApp directly has to clear it to run
        // without the script.
        options.script = (dir / "script.txt").string();
        return RunApp(options);
    }
    fs::path dir;
    Options options;
};

TEST_F(AppRun, DumpsTheStateAfterTheFrames) {
    options.frames = 10;
    options.dump = (dir / "state.json").string();
    ASSERT_EQ(RunApp(options), 0);
    std::ifstream in(options.dump);
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["frame"], 10);
    // 10 frames of 0.02 s make 0.2 s; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(state["time"].get<double>(), 0.2, 1e-4);
    for (const char* key : {"scene", "timeScale", "objects", "memory", "perf"}) EXPECT_TRUE(state.contains(key)) << key;
    // The percentile is the middle of its bin (1 ms wide past 100 ms); the worst frame is exact.
    EXPECT_GE(state["perf"]["frameWorst"].get<double>(), state["perf"]["frameP99"].get<double>() - 0.5);
    EXPECT_GT(state["perf"]["frameWorst"].get<double>(), 0.0);
}

// Exit code 0 means the script ran through, 3 that an `expect` did not hold, and 2 that a line was
// refused.
TEST_F(AppRun, ScriptExitCodes) {
    struct Case {
        const char* script;
        int exitCode;
    };
    // In the first case frame 1 plus 5 more gives 6, and the false `expect` after `quit` shows
    // that nothing later is run. Some pairs fail only on their second line: 5 and then -6 takes
    // away more than was given, and 2147483647 is the largest signed 32-bit value, so one more
    // coin would not fit. The last case shows that the limit itself is accepted, for coins and for
    // a weapon's amount.
    const Case cases[] = {
        // The first frame runs before the script starts.
        {"frames 5\nexpect frame == 6\nwait 1\nexpect time >= 1\nquit\nexpect frame == 0\n", 0},
        {"frames 3\nexpect frame > 100\n", 3},
        {"expect no.such.key == 1\n", 3},
        {"frames many\n", 2},
        {"# a comment\n\nexplode\n", 2},
        // Counts the runner would have to cut or wrap are refused.
        {"frames 1e20\n", 2},
        {"frames 2.5\n", 2},
        {"frames -1\n", 2},
        {"give-coins 5\ngive-coins -6\n", 2},
        {"give-coins 1e10\n", 2},
        {"give-coins 2147483647\ngive-coins 1\n", 2},
        {"give OrbitCannon 2.5\n", 2},
        {"give OrbitCannon 3\ngive OrbitCannon -4\n", 2},
        {"give-coins 2147483647\ngive BombTsar 2147483647\nexpect weapons.BombTsar.amount == 2147483647\n", 0},
    };
    for (const Case& c : cases) {
        // Each script starts without saves, so coins or weapons given in one case cannot change
        // the totals of the next.
        fs::remove_all(dir / "prefs");
        // Made anew for each case, so that an error from an earlier script does not satisfy the
        // check below.
        LogCapture log;
        EXPECT_EQ(RunScript(c.script), c.exitCode) << c.script;
        // A refused line is named by its number.
        if (c.exitCode == 2) EXPECT_TRUE(log.HasError("script.txt:")) << c.script;
    }
}

TEST_F(AppRun, AScriptMustBeAPlainFile) {
    fs::create_directories(dir / "folder");
    // A folder, a device and a missing file. Reading /dev/urandom to its end would never finish,
    // so the run has to refuse it by its kind rather than by its content.
    for (const fs::path& script : {dir / "folder", fs::path("/dev/urandom"), dir / "missing.txt"}) {
        options.script = script.string();
        LogCapture log;
        EXPECT_EQ(RunApp(options), 2) << script;
        EXPECT_TRUE(log.HasError(script.string())) << script;
    }
}

// The second line opens the panel, so the third, `fire`, must be refused with its line number and
// the panel's name instead of being passed over.
TEST_F(AppRun, FireBehindAPanelStopsTheScript) {
    options.scene = "Bayport";
    LogCapture log;
    EXPECT_EQ(RunScript("wait 0.5\ntap btnWeaponPanel\nfire\n"), 2);
    EXPECT_TRUE(log.HasError("script.txt:3: fire: the panel 'PanelWeapon' is open over the game page"));
}

TEST_F(AppRun, AReadOnlySaveFolderIsPlayedFromAndToldOnce) {
    // The balance is saved while the folder can still be written, so the run has something to
    // load.
    ASSERT_TRUE(Preferences::Open(options.dataDir));
    Preferences::SetInt("Balance", 1000);
    Preferences::Close();
    // Lives until the test ends, so the folder is opened again below in the same state.
    ReadOnlyFolder readOnly(options.dataDir);
    // Root, for one, can write whatever the permission bits say, and the test would then prove
    // nothing.
    if (!readOnly.holds()) GTEST_SKIP() << "this file system ignores permissions";
    options.scene = "Bayport";
    LogCapture log;
    // The message box must be open and the saved 1000 loaded. After the box is closed, 5 more
    // coins give 1005 in the running game, and no second box may have opened half a second later.
    EXPECT_EQ(RunScript("wait 1.2\n"
                        "expect panels.0 == PanelMessageBox\n"
                        "expect balance == 1000\n"
                        "tap btnOk\n"
                        "give-coins 5\n"
                        "wait 0.5\n"
                        "expect panels.length == 0\n"
                        "expect balance == 1005\n"),
              0);
    // Exactly one error for the whole run, although the balance changed after the first message.
    EXPECT_EQ(log.Errors().size(), 1u);
    ASSERT_TRUE(Preferences::Open(options.dataDir));
    // The 1005 lived only in memory; the file still holds the old balance.
    EXPECT_EQ(Preferences::GetInt("Balance"), 1000);
    Preferences::Close();
    // A save that merely cannot be written must not be set aside as a damaged one.
    for (const auto& entry : fs::directory_iterator(options.dataDir))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
}

// The test itself holds the lock, in place of a first copy of the game.
TEST_F(AppRun, ASecondCopyOnTheSameSaveFolderStops) {
    // The lock is taken before any run, so the folder that SetUp only named has to be made here.
    fs::create_directories(options.dataDir);
    FolderLock first;  // the copy that runs already
    ASSERT_EQ(first.Acquire(options.dataDir), FolderLock::Result::Taken);
    options.frames = 1;
    LogCapture log;
    EXPECT_EQ(RunApp(options), 1);
    // The refused copy must stop before it creates a save file beside the running one.
    EXPECT_FALSE(fs::exists(fs::path(options.dataDir) / Preferences::kFileName));
    first.Release();
    // With the same options the run now succeeds, so the lock alone had stopped it.
    EXPECT_EQ(RunApp(options), 0);
}

TEST_F(AppRun, TheFirstLineFindsWhatTheStartSceneOpensOnItsFirstFrame) {
    // The game page and its fire button appear on the scene's first frame.
    options.scene = "TestRange";
    LogCapture log;
    // `fire` has no wait before it: it works only if the scene's first frame has run by the time
    // the script starts.
    EXPECT_EQ(RunScript("fire\nwait 0.2\nexpect aircraft.flying == 1\n"), 0);
}

TEST_F(AppRun, HeadlessRunsTakeScreenshotsAndReportTheRenderer) {
    // Rendering is turned back on, while `headless` stays set from SetUp.
    options.noRender = false;
    options.width = 160;
    options.height = 90;
    options.screenshot = (dir / "end.png").string();
    options.dump = (dir / "state.json").string();
    // The two frames after the script's screenshot put the picture at the end of the run later
    // than the one in the middle.
    ASSERT_EQ(RunScript("frames 2\nscreenshot " + (dir / "mid.png").string() + "\nexpect render.drawCalls >= 0\nframes 2\n"), 0);
    for (const char* file : {"mid.png", "end.png"}) {
        std::ifstream png(dir / file, std::ios::binary);
        // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of
        // chunk type, then 4 each for width and height.
        char header[24] = {};
        ASSERT_TRUE(png.read(header, sizeof header)) << file;
        EXPECT_EQ(std::string(header + 1, 3), "PNG") << file;
        // The IHDR chunk holds the size, big-endian.
        EXPECT_EQ(static_cast<unsigned char>(header[19]), 160) << file;
        // Both sizes are below 256, so the last byte of each field holds the whole value. The cast
        // matters for 160, which a signed char would give as -96.
        EXPECT_EQ(static_cast<unsigned char>(header[23]), 90) << file;
    }
    std::ifstream in(options.dump);
    const nlohmann::json state = nlohmann::json::parse(in);
    for (const char* key : {"drawCalls", "instances"}) EXPECT_TRUE(state["render"].contains(key)) << key;
}

// The same lack of rendering ends in two ways: as a refused script line it gives 2, as an option
// for the end of the run it gives 1.
TEST_F(AppRun, ScreenshotsNeedRendering) {
    LogCapture log;
    EXPECT_EQ(RunScript("frames 1\nscreenshot " + (dir / "x.png").string() + "\n"), 2);
    // Without this the script above would run again and hide the result of the option.
    options.script.clear();
    options.frames = 1;
    options.screenshot = (dir / "y.png").string();
    EXPECT_EQ(RunApp(options), 1);
    EXPECT_FALSE(fs::exists(dir / "y.png"));
}

// Each file is broken in one way; the game must stop with exit 1 and one line that names the
// file, the key where there is one, and the problem, before the saves are touched.
TEST_F(AppRun, MalformedContentFilesStopTheGameWithOneLine) {
    const fs::path content = dir / "content";
    auto write = [&](const std::string& file, const std::string& text) {
        // Removing the old file first works even where the copy kept a read-only mode.
        fs::remove_all(content / file);
        std::ofstream(content / file, std::ios::binary) << text;
    };
    // The shipped file with `from` replaced by `to`, once.
    auto change = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(RUBBLE_DATA_DIR "/" + file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find(from);
        // ASSERT leaves only this lambda, not the test: the failure is recorded and the case still
        // runs, on the unchanged file.
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        write(file, text.replace(at, from.size(), to));
    };
    // The shipped file read as JSON, changed, and written back.
    auto edit = [&](const std::string& file, const std::function<void(nlohmann::json&)>& changeIt) {
        std::ifstream in(RUBBLE_DATA_DIR "/" + file);
        nlohmann::json value = nlohmann::json::parse(in);
        changeIt(value);
        // Writes the whole file in a new layout, which suits changes of value. Faults in the text
        // itself, such as 1e400 or bytes that are not UTF-8, need `change` or `write`.
        write(file, value.dump(1));
    };
    // 100000 levels against a limit of 32: code that called itself once per level could run out of
    // stack before it reported anything.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The Tsar bomb's price as the shipped file spells it (no other weapon costs as much).
    const std::string tsarPrice = [] {
        // Read from the shipped file, so a new price needs no change here; the search still relies
        // on one space after the colon.
        std::ifstream in(RUBBLE_DATA_DIR "/weapons.json");
        return "\"price\": " + std::to_string(nlohmann::json::parse(in)["weapons"]["BombTsar"]["price"].get<int>());
    }();
    // `breakIt` damages a fresh copy of the content, and `expected` is a part of the error line,
    // not all of it.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string expected;
    };
    // Each case has to reach its own check. The text of 1 MB stays under the file limit of 8 MB,
    // so its length is what fails, while the 9 MB one fails as a file. 99999999999999999999 is
    // above the 64-bit maximum of about 1.8e19, and 1e400 is above the largest double, about
    // 1.8e308. Opening a pipe that has no writer would block, so the kind of file must be checked
    // before it is opened for reading.
    const Case cases[] = {
        {"deep nesting", [&] { write("settings.json", "{\"packageId\": " + deep + "}"); },
         "settings.json: nests lists and objects more than 32 deep"},
        {"a number beyond any type", [&] { change("weapons.json", tsarPrice, "\"price\": 1e400"); },
         "weapons.json: not valid JSON"},
        {"a whole number beyond 64 bits", [&] { change("weapons.json", tsarPrice, "\"price\": 99999999999999999999"); },
         "weapons.BombTsar.price: must be a whole number"},
        {"a wrong type", [&] { change("weapons.json", tsarPrice, "\"price\": [1, [2, [3]]]"); },
         "weapons.BombTsar.price: must be a whole number (found a list of 2 items)"},
        {"a huge text", [&] { change("settings.json", "\"rewardedAdUnitId\": \"", "\"rewardedAdUnitId\": \"" + std::string(1 << 20, 'x')); },
         "rewardedAdUnitId: must be at most 256 characters (found \"xxxxxxxx"},
        {"a folder for a file", [&] { fs::remove(content / "cities/bayport.json"); fs::create_directory(content / "cities/bayport.json"); },
         "bayport.json: cannot be read (it is not a plain file)"},
        {"a pipe for a file", [&] { fs::remove(content / "weapons.json"); mkfifo((content / "weapons.json").c_str(), 0644); },
         "weapons.json: cannot be read (it is not a plain file)"},
        {"not UTF-8", [&] { change("settings.json", "\"rewardedAdUnitId\": \"", "\"rewardedAdUnitId\": \"\xff\xfe"); },
         "settings.json: not valid JSON (line "},
        {"empty", [&] { write("weapons.json", ""); }, "weapons.json: is empty"},
        {"huge", [&] { write("cities.json", "{\"city_0\": \"" + std::string(9 << 20, 'a') + "\"}"); },
         "cities.json: is larger than 8 MB"},
        {"a street off the map",
         [&] { edit("cities/bayport.json", [](nlohmann::json& c) { c["layout"]["streets"][0]["to"] = {1e7, 1e7}; }); },
         "bayport.json: layout.streets.0.to.0: must be at most 500"},
        {"a tree off the map",
         [&] { edit("cities/ironvale.json", [](nlohmann::json& c) { c["layout"]["sites"]["trees"][0] = {-900, 0}; }); },
         "ironvale.json: layout.sites.trees.0.0: must be at least -500"},
        {"too many trees",
         [&] {
             edit("cities/ironvale.json", [](nlohmann::json& c) {
                 c["layout"]["sites"]["trees"] = nlohmann::json::array();
                 // All the trees stand at 0, 0, well inside the map, so only their number, 6000
                 // against 5000, is wrong.
                 for (int i = 0; i < 6000; ++i) c["layout"]["sites"]["trees"].push_back({0, 0});
             });
         },
         "ironvale.json: layout.sites.trees: must have at most 5000 items"},
        {"a building the city cannot hold",
         [&] { edit("cities/bayport.json", [](nlohmann::json& c) { c["layout"]["buildings"][0]["kind"] = "castle"; }); },
         "bayport.json: layout.buildings.0: building"},
        {"camera limits off the map",
         [&] { edit("cities/bayport.json", [](nlohmann::json& c) { c["camLim"]["xMax"] = 5000; }); },
         "bayport.json: camLim.xMax: must be at most 500"},
        {"a city file outside the content", [&] { write("cities.json", "{\"city_0\": \"/etc/passwd\", \"city_1\": \"cities/ironvale.json\"}"); },
         "cities.json: city_0: must be a file inside the content folder"},
        {"a city file above the content", [&] { write("cities.json", "{\"city_0\": \"../content/cities/bayport.json\", \"city_1\": \"cities/ironvale.json\"}"); },
         "cities.json: city_0: must be a file inside the content folder"},
        {"a bad shader declaration", [&] { change("shaders/unlit.glsl", "//", "#shader \"Unlit/Odd\" queue=Sometimes\n//"); },
         "unlit.glsl:1: unknown option 'queue=Sometimes'"},
    };
    options.contentDir = content.string();
    // If bad content were accepted, the run would still end after one frame and fail on its exit
    // code instead of going on.
    options.frames = 1;
    for (const Case& c : cases) {
        // Starts again from the whole shipped content, so that only one fault is present at a
        // time.
        fs::remove_all(content);
        fs::copy(RUBBLE_DATA_DIR, content, fs::copy_options::recursive);
        c.breakIt();
        LogCapture log;
        EXPECT_EQ(RunApp(options), 1) << c.what;
        // An ASSERT, because `front()` below needs an element; a wrong count therefore ends the
        // test and leaves the later cases unrun.
        ASSERT_EQ(log.Errors().size(), 1u) << c.what;
        const std::string error = log.Errors().front();
        // The cut keeps the failure message short even if the error repeats a huge text.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        // The text of a million characters must be shortened in the error, not quoted whole.
        EXPECT_LT(error.size(), 400u) << c.what;
        // The folder itself must be missing, which shows that neither this case nor an earlier one
        // opened the saves.
        EXPECT_FALSE(fs::exists(dir / "prefs")) << c.what;
    }
}

TEST_F(AppRun, BadContentStopsBeforeTheSavesAreTouched) {
    fs::copy(RUBBLE_DATA_DIR, dir / "content", fs::copy_options::recursive);
    // This is valid JSON with the right outer key but no weapons in it, so it must be refused for
    // what it lacks, not for its syntax.
    std::ofstream(dir / "content" / "weapons.json") << "{\"weapons\": {}}";
    options.contentDir = (dir / "content").string();
    options.frames = 1;
    EXPECT_EQ(RunApp(options), 1);
    EXPECT_FALSE(fs::exists(dir / "prefs" / Preferences::kFileName));
}

}  // namespace
