// The saved keys, their defaults, persistence across a reopen and a damaged store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "frame/Saves.h"
#include "support/TempPath.h"

namespace {
namespace fs = std::filesystem;

// Runs every test on a real preference store in a temporary directory named after the test, so no
// two of these tests share data. Values go in through the Saves writers and come back through its
// readers or straight from Preferences by key. The store is process-wide and must be open while
// either is used; the tests that reopen it close it first.
class SavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TempPath(std::string("rubble-saves-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown may have left its store here, and old keys would
        // spoil the defaults.
        fs::remove_all(dir);
        Preferences::Open(dir.string());
    }
    void TearDown() override {
        Preferences::Close();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(SavesTest, EmptyStoreGivesTheDefaults) {
    EXPECT_EQ(Saves::ReadBalance(), 0);
    EXPECT_EQ(Saves::ReadRateUs(), 0);
    EXPECT_EQ(Saves::ReadNpa(), -1);
    EXPECT_EQ(Saves::ReadBackward(), 0);
    for (Enums::Weapon w : Enums::AllWeapons()) {
        EXPECT_EQ(Saves::ReadWeaponAmount(w), 0);
        EXPECT_EQ(Saves::ReadWeaponMinedStars(w), 0);
    }
}

TEST_F(SavesTest, KeysAreTheMemberNames) {
    struct Case {
        void (*write)(int32_t);
        const char* key;
    };
    const Case cases[] = {
        {&Saves::WriteBalance, "Balance"},
        {&Saves::WriteRateUs, "RateUs"},
        {&Saves::WriteNpa, "npa"},
        {&Saves::WriteBackward, "Backward"},
        {[](int32_t v) { Saves::WriteWeaponAmount(Enums::Weapon::BombTsar, v); }, "BombTsar"},
        {[](int32_t v) { Saves::WriteWeaponMinedStars(Enums::Weapon::BombTsar, v); }, "BombTsar_mine"},
        {[](int32_t v) { Saves::WriteWeaponAmount(Enums::Weapon::OrbitCannon, v); }, "OrbitCannon"},
        {[](int32_t v) { Saves::WriteWeaponMinedStars(Enums::Weapon::MeteorRain, v); }, "MeteorRain_mine"},
    };
    // Each case writes a new number, 101 for Balance up to 108 for MeteorRain_mine, so a writer
    // that used another case's key could not pass. The fallback -999 is never written and marks a
    // missing key.
    int32_t value = 100;
    for (const Case& c : cases) {
        c.write(++value);
        EXPECT_EQ(Preferences::GetInt(c.key, -999), value) << c.key;
    }
    EXPECT_FALSE(Preferences::HasKey("9"));  // never the enum's number
}

TEST_F(SavesTest, ValuesSurviveAReopen) {
    Saves::WriteBalance(1234);
    // Going back to 0 must store a zero, not drop the key, although both read as 0.
    Saves::WriteWeaponAmount(Enums::Weapon::OrbitCannon, 1);
    Saves::WriteWeaponAmount(Enums::Weapon::OrbitCannon, 0);
    // Zero differs from the default of -1, so a lost write would show.
    Saves::WriteNpa(0);
    Preferences::Close();
    Preferences::Open(dir.string());
    EXPECT_EQ(Saves::ReadBalance(), 1234);
    EXPECT_TRUE(Preferences::HasKey("OrbitCannon"));
    EXPECT_EQ(Saves::ReadWeaponAmount(Enums::Weapon::OrbitCannon), 0);
    EXPECT_EQ(Saves::ReadNpa(), 0);
}

TEST_F(SavesTest, DamagedStoreIsMovedAsideNotOverwritten) {
    Preferences::Close();
    const fs::path db = dir / Preferences::kFileName;
    {
        std::ofstream garbage(db, std::ios::binary | std::ios::trunc);
        garbage << "this is not a database, but somebody's data all the same";
    }
    LogCapture log;
    Preferences::Open(dir.string());
    EXPECT_TRUE(log.HasError(db.string()));
    EXPECT_EQ(Saves::ReadBalance(), 0);
    // Writing to the new store before reading the moved file shows that the two are separate.
    Saves::WriteBalance(7);
    const fs::path moved = dir / (std::string(Preferences::kFileName) + ".corrupt-1");
    ASSERT_TRUE(fs::exists(moved));
    std::ifstream in(moved);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "this is not a database, but somebody's data all the same");
}

}  // namespace
