// Loading the content data, and the data assets' own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "frame/GameData.h"
#include "support/TempPath.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// nlohmann's parse throws on malformed or empty input, and a file that cannot be opened reads as
// empty. A wrong path therefore ends the calling test with an exception instead of handing it an
// empty object to edit.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Replaces the whole file. The parent folder is created first because an ofstream does not create
// directories and would fail without a word.
void WriteJson(const fs::path& path, const json& value) {
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so a load straight
    // afterwards reads the complete file.
    std::ofstream(path) << value.dump(2);
}

// A copy of the shipped data in a temporary folder, to break one thing at a time.
class DataFixture : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests of this fixture do not edit each
    // other's data. Clearing it first matters when an earlier run ended before TearDown: the
    // recursive copy has no overwrite option and would throw on files that are already there.
    void SetUp() override {
        dir = TempPath("rubble-data-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(RUBBLE_DATA_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads the folder into a throwaway GameData, leaving the shared GameData::Ins() out of it,
    // and returns the exception's text. When the data is accepted the result stays empty, so a
    // test that searches it for a fragment fails, as it should.
    std::string LoadError() {
        std::string error;
        GameData data;
        try {
            GameData::Read(dir.string(), data);
        } catch (const std::exception& e) {
            error = e.what();
        }
        return error;
    }
    fs::path dir;
};

TEST_F(DataFixture, ShippedDataLoads) {
    GameData data;
    GameData::Read(dir.string(), data);
    EXPECT_EQ(data.weaponDataHub.bombTsar.type, Enums::Weapon::BombTsar);
    // The hub's field and the weapon type differ in name here: the field MeteorShower holds the
    // weapon MeteorRain.
    EXPECT_EQ(data.weaponDataHub.MeteorShower.type, Enums::Weapon::MeteorRain);
    EXPECT_TRUE(data.weaponDataHub.bombSmall3x.isTriple);
    // An ASSERT, because the lines below index both cities.
    ASSERT_EQ(data.cityDataHub.cities.size(), 2u);
    EXPECT_FALSE(data.cityDataHub.cities[0].name.empty());
    EXPECT_NE(data.cityDataHub.cities[0].name, data.cityDataHub.cities[1].name);
    EXPECT_EQ(data.settings.StoreAddress(), "market://details?id=" + data.settings.packageId);
    // The first weapon unlocks in minutes, the last in hours: targets grow along the order.
    const auto order = data.weaponDataHub.GetWeaponArray();
    // Strictly greater: two neighbouring weapons with the same target fail too.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_GT(order[i]->starsToUnlock, order[i - 1]->starsToUnlock);
}

// Three rounds run in turn: settings, economy, then weapons and city. Each of the first two puts
// its intact file back when done, so only one thing is wrong at any load and the message can be
// pinned to it.
TEST_F(DataFixture, EachKindOfBadDataNamesFileKeyAndProblem) {
    struct Case {
        const char* what;
        std::function<void(json& weapons, json& city)> breakIt;
        std::vector<std::string> expected;  // fragments of the message
    };
    // The fragments are looked for separately, so the wording between them may change while the
    // file, the key path and the problem must stay. In the camera case xMax is set equal to xMin,
    // which shows that a range of no width is refused as well as a reversed one.
    const Case cases[] = {
        {"missing key", [](json& w, json&) { w["weapons"]["BombTsar"].erase("price"); },
         {"weapons.json", "weapons.BombTsar.price", "missing"}},
        {"wrong type", [](json& w, json&) { w["weapons"]["BombNuclear"]["isTriple"] = "no"; },
         {"weapons.json", "weapons.BombNuclear.isTriple", "true or false"}},
        {"negative price", [](json& w, json&) { w["weapons"]["OrbitCannon"]["price"] = -5; },
         {"weapons.OrbitCannon.price", "at least 0", "-5"}},
        {"unknown weapon", [](json& w, json&) { w["weapons"]["BombHuge"] = w["weapons"]["BombTsar"]; },
         {"weapons.BombHuge", "unknown weapon"}},
        {"missing weapon", [](json& w, json&) { w["weapons"].erase("MeteorRain"); },
         {"weapons.MeteorRain", "missing"}},
        {"unknown explosion", [](json& w, json&) { w["weapons"]["BombLarge1x"]["explosion"] = "huge"; },
         {"weapons.BombLarge1x.explosion", "'huge' is not one of the explosions"}},
        {"one bomb for two weapons", [](json& w, json&) { w["weapons"]["BombSmall3x"]["asset"] = "BombSmall1x"; },
         {"weapons.BombSmall3x.asset", "'BombSmall1x' is the bomb of BombSmall1x already"}},
        {"empty camera limits", [](json&, json& c) { c["camLim"]["xMax"] = c["camLim"]["xMin"]; },
         {"bayport.json", "camLim.xMax", "greater than xMin"}},
        {"unknown key", [](json&, json& c) { c["lockedArea"] = json::array(); },
         {"bayport.json", "lockedArea", "unknown key"}},
    };
    const json weapons = ReadJson(dir / "weapons.json");
    const json city = ReadJson(dir / "cities/bayport.json");
    const json settings = ReadJson(dir / "settings.json");
    // Among the package ids are one with a single segment, one with a gap between two dots, one
    // whose segment starts with a digit and one with a hyphen. The addresses include plain http,
    // https with no host, and another scheme. Only the file and key are checked for these, not the
    // wording of the problem.
    const std::pair<const char*, const char*> badSettings[] = {
        {"packageId", "rubble"},           {"packageId", "com..rubble"},
        {"packageId", "com.1rubble"},      {"packageId", "com.rub-ble"},
        {"packageId", ""},                 {"rewardedAdUnitId", ""},
        {"privacyPolicyUrl", ""},          {"privacyPolicyUrl", "http://rubblegames.com/privacy"},
        {"privacyPolicyUrl", "https://"},  {"privacyPolicyUrl", "javascript:alert(1)"},
    };
    for (const auto& [key, value] : badSettings) {
        json s = settings;
        s[key] = value;
        WriteJson(dir / "settings.json", s);
        const std::string error = LoadError();
        EXPECT_NE(error.find("settings.json"), std::string::npos) << key << " " << value << ": " << error;
        EXPECT_NE(error.find(key), std::string::npos) << key << " " << value << ": " << error;
    }
    // Without this the last bad setting would still be there in the economy round, and the message
    // could name settings.json instead.
    WriteJson(dir / "settings.json", settings);
    const json economy = ReadJson(dir / "economy.json");
    // These texts are matched as one unbroken piece after the file name, for example
    // "economy.json: building.stars.max: must be at least 1", so path, punctuation and wording all
    // count.
    const std::pair<std::function<void(json&)>, const char*> badEconomy[] = {
        {[](json& e) { e["luckyBox"]["coins"]["min"] = 250; }, "luckyBox.coins.min: must be a whole number of steps"},
        {[](json& e) { e["building"]["stars"]["max"] = 0; }, "building.stars.max: must be at least 1"},
        {[](json& e) { e["building"]["coinsOneIn"] = 1; }, "building.coinsOneIn: must be at least 2"},
        {[](json& e) { e["offers"].erase("rewardBuyCoins"); }, "offers.rewardBuyCoins: missing"},
    };
    for (const auto& [breakIt, expected] : badEconomy) {
        // A fresh copy for each entry, so an earlier entry's damage does not carry over.
        json e = economy;
        breakIt(e);
        WriteJson(dir / "economy.json", e);
        const std::string error = LoadError();
        EXPECT_NE(error.find(std::string("economy.json: ") + expected), std::string::npos) << expected << ": " << error;
    }
    WriteJson(dir / "economy.json", economy);
    for (const Case& c : cases) {
        // Both files are rewritten from intact copies even though a case breaks just one of them;
        // that also repairs what the previous case left behind.
        json w = weapons, ct = city;
        c.breakIt(w, ct);
        WriteJson(dir / "weapons.json", w);
        WriteJson(dir / "cities/bayport.json", ct);
        const std::string error = LoadError();
        for (const std::string& fragment : c.expected)
            EXPECT_NE(error.find(fragment), std::string::npos) << c.what << ": " << error;
    }
}

// Order goes by the number in the key, not by its text: as text, city_10 would come before city_2.
TEST_F(DataFixture, TheCitiesAreTheKeysOfCitiesJsonInNumberOrder) {
    json cities = ReadJson(dir / "cities.json");
    for (const char* key : {"city_10", "city_2"}) {
        json city = ReadJson(dir / "cities/ironvale.json");
        // Each copy needs a name of its own, since two cities with the same name are refused, as
        // the end of this test shows.
        city["name"] = std::string("Copy") + key;
        WriteJson(dir / "cities" / (std::string(key) + ".json"), city);
        cities[key] = std::string("cities/") + key + ".json";
    }
    WriteJson(dir / "cities.json", cities);
    GameData data;
    GameData::Read(dir.string(), data);
    std::vector<std::string> keys;
    for (const CityData* city : data.cityDataHub.Array()) keys.push_back(city->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"city_0", "city_1", "city_2", "city_10"}));
    // The index is the place in the sorted array, not the number in the key: city_10 is fourth, so
    // it gets 3.
    EXPECT_EQ(data.cityDataHub.FindByName("Copycity_10")->arrayIndex, 3);

    // Both keys now point to the same file, so the names clash. The message reports the later key
    // and refers back to the earlier one.
    cities["city_3"] = cities["city_1"];
    WriteJson(dir / "cities.json", cities);
    EXPECT_NE(LoadError().find("cities.json: city_3: is named 'Ironvale' like city_1"), std::string::npos) << LoadError();
    // An empty object is valid JSON, so this reaches the check for having at least one city rather
    // than the parser's error.
    WriteJson(dir / "cities.json", json::object());
    EXPECT_NE(LoadError().find("cities.json: (top level): names no city"), std::string::npos) << LoadError();
}

TEST_F(DataFixture, NotJsonOrMissingFileIsReported) {
    // The text stops after the colon, so the parser runs out of input. Deleting the file next must
    // give a different message, which keeps a damaged file and an absent one apart.
    std::ofstream(dir / "cities.json") << "{ \"city_0\": ";
    EXPECT_NE(LoadError().find("cities.json: not valid JSON"), std::string::npos);
    fs::remove(dir / "cities.json");
    EXPECT_NE(LoadError().find("cities.json: cannot be read"), std::string::npos);
}

// Unlike Read, Load returns false and fills in the error text instead of throwing, and it works on
// the shared instance.
TEST_F(DataFixture, FailedLoadLeavesTheLoadedDataAlone) {
    std::string error;
    ASSERT_TRUE(GameData::Load(dir.string(), error)) << error;
    // This value is set in memory only. If a failed Load replaced the shared data, even with valid
    // content, the 3 would be lost; the price check below catches the bad -1 slipping in.
    GameData::Ins().weaponDataHub.bombLarge1x.amount = 3;  // run-time state
    json w = ReadJson(dir / "weapons.json");
    w["weapons"]["BombLarge1x"]["price"] = -1;
    WriteJson(dir / "weapons.json", w);
    EXPECT_FALSE(GameData::Load(dir.string(), error));
    EXPECT_EQ(GameData::Ins().weaponDataHub.bombLarge1x.amount, 3);
    EXPECT_GE(GameData::Ins().weaponDataHub.bombLarge1x.price, 0);
}

// Builds the hubs by hand, without files. Types are filled in first because the array hands out
// pointers to the hub's weapons, and the type is what identifies each one here.
TEST(DataAssets, WeaponArrayOrderAndCityIndices) {
    WeaponDataHub hub;
    for (Enums::Weapon w : Enums::AllWeapons()) hub.Get(w).type = w;
    std::vector<Enums::Weapon> order;
    for (WeaponData* w : hub.GetWeaponArray()) order.push_back(w->type);
    using W = Enums::Weapon;
    // Every weapon but the small single bomb, once, with these ten in this order (a weapon added
    // later may stand anywhere among them).
    EXPECT_EQ(order.size(), static_cast<size_t>(Enums::kWeaponCount - 1));
    EXPECT_EQ(std::count(order.begin(), order.end(), W::BombSmall1x), 0);
    for (W w : Enums::AllWeapons())
        if (w != W::BombSmall1x) EXPECT_EQ(std::count(order.begin(), order.end(), w), 1) << Enums::Name(w);
    const std::vector<W> shipped = {W::BombMedium1x, W::BombLarge1x, W::BombSmall3x,   W::BombMedium3x, W::BombLarge3x,
                                    W::OrbitCannon,  W::BombAntimatter, W::BombNuclear, W::BombTsar,     W::MeteorRain};
    // Filtering the order down to the ten lets a new weapon stand between them without failing,
    // while swapping any two of them still does.
    std::vector<W> seen;
    for (W w : order)
        if (std::find(shipped.begin(), shipped.end(), w) != shipped.end()) seen.push_back(w);
    EXPECT_EQ(seen, shipped);

    CityDataHub cities;
    cities.cities.resize(2);
    // Both start with the same wrong index, so the 0 and 1 below can only come from the call to
    // Array(). That call thus writes to the cities as well as listing them. The pointers it
    // returns lead into the vector, so resizing the vector would leave them dangling.
    cities.cities[0].arrayIndex = cities.cities[1].arrayIndex = 7;
    auto array = cities.Array();
    EXPECT_EQ(array[0], &cities.cities[0]);
    EXPECT_EQ(cities.cities[0].arrayIndex, 0);
    EXPECT_EQ(cities.cities[1].arrayIndex, 1);
}

// Parsing is case-sensitive, and an unknown name gives an empty optional rather than some default
// weapon.
TEST(DataAssets, EnumNamesRoundTrip) {
    for (Enums::Weapon w : Enums::AllWeapons()) EXPECT_EQ(Enums::ParseWeapon(Enums::Name(w)), w);
    EXPECT_EQ(Enums::Name(Enums::Weapon::BombTsar), "BombTsar");
    EXPECT_FALSE(Enums::ParseWeapon("bombtsar").has_value());
    EXPECT_EQ(Enums::ParseDifficultLevel("Hard"), Enums::DifficultLevel::Hard);
}

}  // namespace
