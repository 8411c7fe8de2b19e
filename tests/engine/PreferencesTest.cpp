// The preferences store under trouble: a process killed in the middle of a change, a damaged
// file, a full disk, a read-only folder, and a second copy of the game on the same folder.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/platform/FolderLock.h"
#include "support/FileTrouble.h"
#include "support/TempPath.h"

namespace {
namespace fs = std::filesystem;

// Opens, changes and reopens the store in a folder of its own while something goes wrong, then
// checks the values read back, what IsSaving, the notices and the log report, and which files
// remain. Preferences is reached through static calls that share one open store, so a test closes
// it before opening it again. Full disks and read-only folders are held by scoped objects, and
// where their scope ends relative to Close decides what can still be saved.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so two tests do not meet in one folder.
        // Leftovers of an earlier run are cleared next.
        dir = TempPath(std::string("rubble-prefs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The store is closed before its files are deleted. The owner's rights are then added
        // back, because a folder without write permission cannot be emptied.
        Preferences::Close();
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // A store holding a balance of 1000 and no charges, closed.
    void SaveStartingValues() {
        ASSERT_TRUE(Preferences::Open(dir.string()));
        Preferences::SetInt("Balance", 1000);
        Preferences::SetInt("OrbitCannon", 0);
        Preferences::Close();
    }
    std::vector<fs::path> FilesBeside() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
        return files;
    }
    // Moving a damaged store aside puts ".corrupt" into its file name, so that piece of text is
    // enough to detect a move.
    bool SomethingMovedAside() const {
        for (const fs::path& file : FilesBeside())
            if (file.string().find(".corrupt") != std::string::npos) return true;
        return false;
    }
    fs::path db() const { return dir / Preferences::kFileName; }
    fs::path dir;
};

TEST_F(PreferencesTest, APurchaseKilledHalfwayLeavesTheStoreAsItWas) {
    SaveStartingValues();
    // The shop's purchase: the coins go, the charge comes. The child is killed at a chosen point.
    struct Case {
        const char* killed;
        int killAfterWrite;  // 1: after paying, 2: after the charge, 3: after the batch ended
        int32_t balance, charges;
    };
    // A kill inside the batch must give 1000 and 0, even in the second row where both new values
    // had been set. Once the batch has ended, the pair 700 and 1 must be there together.
    const Case cases[] = {
        {"after paying", 1, 1000, 0},
        {"after the charge, before the batch ends", 2, 1000, 0},
        {"after the batch", 3, 700, 1},
    };
    for (const Case& c : cases) {
        // The store is closed at this point in each round, so the child opens it and takes the
        // folder's lock for itself and inherits neither.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences::Open(dir.string());
            {
                // The batch lasts until the closing brace of this block, so the first two kills
                // fall inside it and the third just after it.
                Preferences::Batch purchase;
                Preferences::SetInt("Balance", 700);
                // SIGKILL cannot be caught, so no destructor runs and the batch is never ended in
                // an orderly way.
                if (c.killAfterWrite == 1) raise(SIGKILL);
                Preferences::SetInt("OrbitCannon", 1);
                if (c.killAfterWrite == 2) raise(SIGKILL);
            }
            // Also keeps the child from going on into the checks and the next round, which belong
            // to the parent.
            raise(SIGKILL);
        }
        int status = 0;
        // The child must be dead before the parent opens the store, as a living one would still
        // hold the folder.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.killed;
        // The killed process left its log and index files; a garbled index is rebuilt.
        const fs::path index = dir / "preferences.db-shm";
        // The index is garbled just where one was left behind; creating it here would test a state
        // that the kill did not produce.
        if (fs::exists(index)) std::ofstream(index, std::ios::binary) << "garbled";
        LogCapture log;
        ASSERT_TRUE(Preferences::Open(dir.string()));
        EXPECT_EQ(Preferences::GetInt("Balance"), c.balance) << c.killed;
        EXPECT_EQ(Preferences::GetInt("OrbitCannon"), c.charges) << c.killed;
        // Recovery after a kill counts as normal: nothing is logged as an error and the store goes
        // on saving.
        EXPECT_TRUE(log.Errors().empty()) << c.killed;
        EXPECT_TRUE(Preferences::IsSaving());
        // Back to the start for the next case.
        Preferences::SetInt("Balance", 1000);
        Preferences::SetInt("OrbitCannon", 0);
        Preferences::Close();
    }
    EXPECT_FALSE(SomethingMovedAside());
}

TEST_F(PreferencesTest, DamagedStoresAreMovedAsideAndTheNewNameIsGiven) {
    struct Case {
        const char* damage;
        void (*apply)(const fs::path& file);
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, 100); }},
        {"cut between pages", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1000); }},
        {"zeroed", [](const fs::path& f) {
             // The size has to be read first, because opening with trunc empties the file.
             const auto size = fs::file_size(f);
             std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
         }},
        {"a page garbled", [](const fs::path& f) {
             // Opening for both reading and writing keeps the existing contents, so just bytes
             // 4104 to 6103 are overwritten and the file's size can stay as it was.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(4096 + 8);
             io << std::string(2000, '\x5a');
         }},
    };
    for (const Case& c : cases) {
        // Clears the file moved aside in the previous round, so the expected name ends in "-1"
        // each time. The folder itself goes too, so Open has to create it.
        fs::remove_all(dir);
        ASSERT_TRUE(Preferences::Open(dir.string()));
        for (int i = 0; i < 300; ++i) Preferences::SetInt("key" + std::to_string(i), i);  // a few pages
        Preferences::Close();
        c.apply(db());
        LogCapture log;
        ASSERT_TRUE(Preferences::Open(dir.string()));
        const fs::path moved = dir / (std::string(Preferences::kFileName) + ".corrupt-1");
        EXPECT_TRUE(fs::exists(moved)) << c.damage;
        const std::vector<Preferences::Notice> notices = Preferences::TakeNotices();
        // One damaged file gives one notice, and both that notice and the log must name the path
        // where the player's old file now lies.
        ASSERT_EQ(notices.size(), 1u) << c.damage;
        EXPECT_NE(notices[0].message.find(moved.string()), std::string::npos) << notices[0].message;
        EXPECT_TRUE(log.HasError(moved.string())) << c.damage;
        // The game goes on with a fresh store that saves.
        EXPECT_EQ(Preferences::GetInt("key7", -1), -1) << c.damage;
        Preferences::SetInt("Balance", 5);
        EXPECT_TRUE(Preferences::IsSaving()) << c.damage;
        Preferences::Close();
    }
}

TEST_F(PreferencesTest, ADamagedStoreThatCannotBeMovedIsLeftAloneAndSaysSo) {
    std::ofstream(db(), std::ios::binary) << "somebody's data, not a database";
    // Renaming a file needs write permission on its folder, so this is what makes the move fail.
    ReadOnlyFolder readOnly(dir);
    // Permissions do not bind every user, root for one. The move would then succeed and there
    // would be no failure to check.
    if (!readOnly.holds()) GTEST_SKIP() << "this file system ignores permissions";
    LogCapture log;
    ASSERT_TRUE(Preferences::Open(dir.string()));
    const std::vector<Preferences::Notice> notices = Preferences::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].message.find("failed"), std::string::npos) << notices[0].message;
    EXPECT_EQ(log.Errors().size(), 1u);
    Preferences::SetInt("Balance", 5);
    EXPECT_EQ(Preferences::GetInt("Balance"), 5);  // play goes on in memory
    EXPECT_FALSE(Preferences::IsSaving());
    Preferences::Close();
    // Read straight from the file, past the store, to show that neither the failed move nor the
    // later SetInt changed it.
    std::ifstream in(db());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "somebody's data, not a database");
}

TEST_F(PreferencesTest, AFullDiskKeepsTheStoreAndSavesOnceThereIsRoom) {
    SaveStartingValues();
    {
        // Full from the start: the store is read, not moved aside.
        FileSizeLimit full(0);
        LogCapture log;
        ASSERT_TRUE(Preferences::Open(dir.string()));
        EXPECT_EQ(Preferences::GetInt("Balance"), 1000);
        EXPECT_FALSE(SomethingMovedAside());
        for (int i = 0; i < 50; ++i) Preferences::SetInt("Balance", 1000 + i);
        // The last of the fifty writes is 1000 + 49 = 1049, and it is readable although none of
        // them reached the disk.
        EXPECT_EQ(Preferences::GetInt("Balance"), 1049);
        EXPECT_FALSE(Preferences::IsSaving());
        EXPECT_EQ(log.Errors().size(), 1u);  // said once, not once a write
        EXPECT_EQ(Preferences::TakeNotices().size(), 1u);
    }
    Preferences::Close();  // the last try finds room
    // Reopening makes the value come from the file, which shows that Close wrote it and that it
    // was not just remembered.
    ASSERT_TRUE(Preferences::Open(dir.string()));
    EXPECT_EQ(Preferences::GetInt("Balance"), 1049);

    // Full in the middle of play: a purchase waits in memory and goes out whole with the next change.
    {
        FileSizeLimit full(0);
        LogCapture log;
        {
            Preferences::Batch purchase;
            Preferences::SetInt("Balance", 749);
            Preferences::SetInt("OrbitCannon", 1);
        }
        EXPECT_FALSE(Preferences::IsSaving());
        // The store was closed and reopened since the first trouble, so the failure is reported
        // afresh, once for the batch and not once per value.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    Preferences::SetInt("RateUs", 1);
    EXPECT_TRUE(Preferences::IsSaving());
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(dir.string()));
    EXPECT_EQ(Preferences::GetInt("Balance"), 749);
    EXPECT_EQ(Preferences::GetInt("OrbitCannon"), 1);
    EXPECT_EQ(Preferences::GetInt("RateUs"), 1);
}

TEST_F(PreferencesTest, AReadOnlyFolderIsPlayedFromAndNothingMoves) {
    SaveStartingValues();
    // Listed with the store closed, so a file that was moved, or a log left beside the store,
    // would show up in the comparison at the end.
    const std::vector<fs::path> before = FilesBeside();
    {
        ReadOnlyFolder readOnly(dir);
        if (!readOnly.holds()) GTEST_SKIP() << "this file system ignores permissions";
        LogCapture log;
        ASSERT_TRUE(Preferences::Open(dir.string()));
        EXPECT_EQ(Preferences::GetInt("Balance"), 1000);
        Preferences::SetInt("Balance", 1500);
        Preferences::SetInt("Balance", 1600);
        EXPECT_EQ(Preferences::GetInt("Balance"), 1600);
        EXPECT_FALSE(Preferences::IsSaving());
        const std::vector<Preferences::Notice> notices = Preferences::TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].header, "Progress cannot be saved");
        // The store is sound here and stays put, so the notice must not speak of a move as the one
        // for a damaged store does.
        EXPECT_EQ(notices[0].message.find("moved"), std::string::npos) << notices[0].message;
        EXPECT_EQ(log.Errors().size(), 1u);
        // Closed while the folder is still read-only, so the last try to save fails as well and
        // the file keeps 1000, not 1600.
        Preferences::Close();
    }
    EXPECT_EQ(FilesBeside(), before);
    ASSERT_TRUE(Preferences::Open(dir.string()));
    EXPECT_EQ(Preferences::GetInt("Balance"), 1000);
}

TEST_F(PreferencesTest, ASecondCopyIsRefusedTheFolder) {
    SaveStartingValues();
    // Another copy of the game: a lock taken through its own open of the lock file.
    FolderLock other;
    // The lock also conflicts within one process when it is taken through a separate open, so the
    // test needs no second process.
    ASSERT_EQ(other.Acquire(dir.string()), FolderLock::Result::Taken);
    EXPECT_FALSE(Preferences::Open(dir.string()));
    // A refused Open must leave the store closed, or later calls would work on a folder that
    // belongs to the other copy.
    EXPECT_FALSE(Preferences::IsOpen());
    other.Release();
    ASSERT_TRUE(Preferences::Open(dir.string()));
    EXPECT_EQ(Preferences::GetInt("Balance"), 1000);
    FolderLock late;
    // The same rule the other way round: an open store holds the lock itself and keeps a latecomer
    // out.
    EXPECT_EQ(late.Acquire(dir.string()), FolderLock::Result::InUse);
}

}  // namespace
