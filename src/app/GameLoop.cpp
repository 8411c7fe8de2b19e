#include "app/GameLoop.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "content/sounds/SoundBank.h"
#include "engine/Automation.h"
#include "engine/CpuTime.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/RewardedAds.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureCompare.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/UiPass.h"
#include "engine/ui/UiAutomation.h"
#include "content/Content.h"
#include "content/city/CityLayouts.h"
#include "frame/GameData.h"
#include "frame/Settings.h"

namespace {

double HeapMegabytes() {
    // What the program holds from the allocator (small blocks and mapped large ones), which,
    // unlike the resident size, falls again when memory is freed.
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
#else
    // The browser build's allocator has only the older mallinfo (its heap stays under 4 GB).
    const struct mallinfo info = mallinfo();
#endif
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void RegisterStateKeys(FrameStats& stats) {
    StateKeys::Register("app", [&stats](nlohmann::json& state) {
        World& world = World::Current();
        state["scene"] = world.sceneName();
        state["frame"] = Time::frameCount();
        state["time"] = Time::time();
        state["timeScale"] = Time::timeScale();
        state["objects"] = {{"total", world.objectCount()}, {"active", world.activeObjectCount()}};
        state["memory"] = {{"rssMB", ResidentMegabytes()}, {"heapMB", HeapMegabytes()}};
        state["fps"] = stats.fps();
        state["errors"] = Debug::ErrorCount();
        state["openedURL"] = Application::lastOpenedURL();
        state["frameMs"] = {{"logic", stats.meanLogicMs()},
                            {"physics", stats.meanPhysicsMs()},
                            {"render", stats.meanRenderMs()}};
        state["perf"]["frameP50"] = stats.framePercentile(50);
        state["perf"]["frameP99"] = stats.framePercentile(99);
        state["perf"]["frameWorst"] = stats.frameWorstMs();
        state["perf"]["awakePeak"] = stats.awakePeak();
        state["perf"]["particlesPeak"] = stats.particlesPeak();
        state["perf"]["drawCallsPeak"] = stats.drawCallsPeak();
        // Per fixed step (a frame may run none or several), since the scene started.
        const PhysicsStats physics = world.physics().stats();
        state["perf"]["physicsP50"] = physics.stepP50Ms;
        state["perf"]["physicsP99"] = physics.stepP99Ms;
        nlohmann::json& spikes = state["perf"]["spikes"] = nlohmann::json::array();
        for (const StepRecord& r : physics.worstSteps)
            spikes.push_back({{"step", r.step}, {"ms", r.ms}, {"awake", r.awake}, {"woken", r.woken}, {"freed", r.freed},
                              {"removed", r.removed}, {"newPairs", r.newPairs}, {"manifolds", r.manifolds},
                              {"jointsBroken", r.jointsBroken}});
        state["physics"] = {{"bodies", physics.bodies},
                            {"awake", physics.awake},
                            {"kinematic", physics.kinematic},
                            {"digest", std::to_string(world.physics().PoseDigest())}};
        state["particles"] = {{"live", ParticleSystem::liveParticleCount()}};
    });
    // The benchmarks measure a scenario, not the scene load before it.
    ScriptCommands::Register("restart-perf", "restart-perf", [&stats](const ScriptLine&) {
        stats.Restart();
        World::Current().physics().ResetStepTimes();
        return ScriptResult::Next();
    });
}

// The golden picture of `name`. Debris, cars and smoke end a little elsewhere on another
// processor (fused multiply-adds, another build of the physics library), so a scene whose
// picture depends on them keeps a golden per processor (golden/PROCESSOR/NAME.png); a scene that
// does not, one golden for all.
std::filesystem::path GoldenPicture(const std::string& scriptFolder, const std::string& name) {
    const std::filesystem::path golden = std::filesystem::path(scriptFolder) / "golden";
#if defined(__aarch64__)
    if (std::filesystem::path own = golden / "aarch64" / (name + ".png"); std::filesystem::exists(own)) return own;
#endif
    return golden / (name + ".png");
}

// The renderer's figures for the state dump, and the script's picture commands. screenshot
// saves the last finished frame, the one the player sees when the line runs (a frame drawn
// for it when only shots are drawn). expect-picture draws the world as it stands, without the
// UI, and compares it with a golden picture beside the script (golden/NAME.png, or this
// processor's golden/PROCESSOR/NAME.png where it has one).
void RegisterRenderAutomation(bool shotsOnly) {
    StateKeys::Register("render", [](nlohmann::json& state) {
        const RenderStats& s = Renderer::lastFrameStats();
        state["render"] = {{"drawCalls", s.drawCalls},
                           {"instances", s.instances},
                           {"particles", s.particles},
                           {"triangles", s.triangles},
                           {"shadowDrawCalls", s.shadowDrawCalls}};
    });
    ScriptCommands::Register("screenshot", "screenshot FILE", [shotsOnly](const ScriptLine& line) {
        if (line.argCount() != 1) return ScriptResult::Fail("screenshot needs a file");
        if (!Display::renders()) return ScriptResult::Fail("screenshot needs rendering (not --no-render)");
        if (shotsOnly) Renderer::RenderFrame();
        return ScreenCapture::CaptureScreenshot(line.arg(0)) ? ScriptResult::Next()
                                                             : ScriptResult::Fail("cannot write " + line.arg(0));
    });
    ScriptCommands::Register("expect-picture", "expect-picture NAME", [](const ScriptLine& line) {
        if (line.argCount() != 1) return ScriptResult::Fail("expect-picture needs the golden picture's name");
        if (!Display::renders()) return ScriptResult::Fail("expect-picture needs rendering (not --no-render)");
        Renderer::RenderFrame(false);
        int width = 0, height = 0;
        std::vector<uint8_t> pixels = Renderer::ReadFramePixels(width, height);
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the screen shows no transparency
        const std::string name = line.arg(0);
        const std::string golden = GoldenPicture(line.folder, name).string();
        const PictureCompare::Result result = PictureCompare::AgainstGolden(pixels, width, height, golden, name + ".actual.png");
        return result.matches ? ScriptResult::Next() : ScriptResult::Fail("expect-picture: " + result.message, 3);
    });
}
}  // namespace

GameLoop::GameLoop(Options options) : options_(std::move(options)) {}

GameLoop::~GameLoop() = default;

int GameLoop::Start() {
    const Options& options = options_;
    Random::InitState(options.seed);
    // Content data first, all of it (cities and shaders too): a bad file stops the game with
    // one message before anything, the saves above all, is touched.
    const std::string contentDir = options.contentDir.empty() ? std::string(RUBBLE_DATA_DIR) : options.contentDir;
    auto badContent = [](const std::string& error) {
        Debug::LogError("The content data cannot be loaded: " + error);
        Display::ShowError("Rubble", "The game's content data cannot be loaded:\n" + error);
        Display::Close();
        return 1;
    };
    std::string dataError;
    Shader::SetSourceFolder(contentDir + "/shaders");
    if (!GameData::Load(contentDir, dataError) || !CityLayouts::LoadAll(GameData::Ins().cityDataHub, dataError) ||
        !Shader::CheckAll(dataError))
        return badContent(dataError);
    const DisplayMode mode = options.noRender  ? DisplayMode::NoRender
                             : options.headless ? DisplayMode::Headless
                                                : DisplayMode::Window;
    if (!Display::Open(mode, options.width, options.height)) {
        if (mode == DisplayMode::Window)
            std::fprintf(stderr, "No window could be opened. To run without a display, add --headless.\n");
        return 1;
    }
    QualitySettings::SetDeviceClass(options.device.value_or(QualitySettings::DetectDeviceClass()));
    // With a GL context the shaders are compiled too.
    if (Display::renders() && !Shader::CheckAll(dataError)) return badContent(dataError);
    if (!Preferences::Open(options.dataDir)) {
        const std::string message = "The game is already running with the save folder " +
                                    Preferences::FolderFor(options.dataDir) + ". Close the other copy first.";
        std::fprintf(stderr, "rubble: %s\n", message.c_str());
        Display::ShowError("Rubble", message);
        Display::Close();
        return 1;
    }
    Audio::Open(options.mute, mode != DisplayMode::Window);
    SoundBank::Register();
    AudioClip::PrepareAll();
    AdService::Configure(options.adFill, options.adDelay);
    Application::SetInternetReachability(options.offline ? NetworkReachability::NotReachable
                                                         : NetworkReachability::ReachableViaLocalAreaNetwork);

    if (options.difficulty) Settings::difficulLevel = *options.difficulty;
    Settings::askForRating = options.script.empty();
    ScriptRunner::RegisterBuiltins();
    Content::RegisterAll();
    UiAutomation::RegisterCommands();
    // Long scripted runs draw only the frames their pictures need.
    shotsOnly_ = options.shotsOnly && mode == DisplayMode::Headless && !options.script.empty();
    RegisterRenderAutomation(shotsOnly_);
    UiPass::Install();
    if (!options.script.empty()) {
        std::string error;
        if (!script_.Load(options.script, error)) {
            Debug::LogError(error);
            CloseAll();
            return 2;
        }
    }

    world_ = std::make_unique<World>();
    RegisterStateKeys(stats_);
    AdService::RegisterStateKeys();

    const std::string firstScene = options.scene.empty() ? "Menu" : options.scene;
    if (Scenes::Find(firstScene)) {
        world_->LoadScene(firstScene);
        world_->EndFrame();
    } else if (!options.scene.empty()) {
        Debug::LogError("There is no scene named '" + options.scene + "'");
        world_.reset();
        CloseAll();
        return 2;
    }
    sceneSeen_ = world_->sceneName();
    last_ = Clock::now();
    return 0;
}

bool GameLoop::Step() {
    const Options& options = options_;
    World& world = *world_;
    if (options.frames >= 0 && frame_ >= options.frames) return false;
    if (options.seconds >= 0.0 && Time::unscaledTime() + 1e-9 >= options.seconds) return false;
    if (!Application::PumpEvents(world)) return false;
    Preferences::RetryPending();
    // The script starts once the start scene has run its first frame, so that what
    // the scene opens then (the game page and its buttons) is there for line 1.
    if (!options.script.empty() && frame_ > 0) {
        script_.Tick();
        if (script_.done()) {
            exitCode_ = script_.exitCode();
            return false;
        }
    }

    const auto now = Clock::now();
    const double delta = options.fixedDt > 0.0 ? options.fixedDt : std::chrono::duration<double>(now - last_).count();
    last_ = now;

    // The figures count this thread's processor time: what the frame cost, whatever
    // else the machine was doing.
    const double frameBeginMs = CpuTime::ThreadMs();
    world.Frame(delta);
    const double renderBeginMs = CpuTime::ThreadMs();
    if (Display::renders() && !shotsOnly_) Renderer::RenderFrame();
    const double renderEndMs = CpuTime::ThreadMs();
    world.EndFrame();
    Display::Present();
    const double frameEndMs = CpuTime::ThreadMs();

    if (world.sceneName() != sceneSeen_) {
        sceneSeen_ = world.sceneName();
        stats_.Restart();
    }
    stats_.Add({frameEndMs - frameBeginMs, world.physicsMsLastFrame(), renderEndMs - renderBeginMs,
                Time::unscaledTime(), world.physics().awakeBodies(), ParticleSystem::liveParticleCount(),
                Display::renders() ? Renderer::lastFrameStats().drawCalls : 0});
    ++frame_;
    return true;
}

int GameLoop::Finish() {
    int exitCode = exitCode_;
    if (world_) {
        const Options& options = options_;
        if (!options.dump.empty() && !WriteStateFile(options.dump) && exitCode == 0) exitCode = 1;
        if (shotsOnly_ && !options.screenshot.empty()) Renderer::RenderFrame();
        if (!options.screenshot.empty() && !ScreenCapture::CaptureScreenshot(options.screenshot) && exitCode == 0)
            exitCode = 1;
        world_->SendApplicationQuit();
        world_.reset();
    }
    CloseAll();
    return exitCode;
}

void GameLoop::CloseAll() {
    Audio::Close();
    Preferences::Close();
    Renderer::Shutdown();
    Display::Close();
}
