/*
 * Fills a GameData from the JSON files of the content folder and checks every value on the way; a
 * broken rule ends the reading with a DataError. Load has Read work on a copy of the live data and
 * moves it back only after all files have passed, so a failure part-way changes nothing. The
 * readers share one pattern: AllowOnly names the keys a node may have, then typed reads give the
 * limits, and checks between two values follow once both are known.
 */
#include "frame/GameData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/DataFile.h"

namespace {
constexpr double kMaxCoordinate = 10000.0;  // metres from the world's centre

void ReadExplosions(const DataNode& node, std::map<std::string, ExplosionSettings>& explosions) {
    // The map may come filled from an earlier load; clearing it keeps an explosion that has left
    // the file from living on.
    explosions.clear();
    for (const std::string& name : node.Keys()) {
        const DataNode e = node[name];
        e.AllowOnly({"radius", "startForce", "sphereLifeTime", "craterSize", "carterAlphaSize"});
        ExplosionSettings settings;
        settings.radius = e["radius"].Float(0.1);
        settings.startForce = e["startForce"].Float(0.001);
        settings.sphereLifeTime = e["sphereLifeTime"].Float(0.02);
        settings.craterSize = e["craterSize"].Float(0.0);
        settings.carterAlphaSize = e["carterAlphaSize"].Float(0.0);
        // The ground is repainted at least where it is cut, so a crater never lacks its paint.
        if (settings.carterAlphaSize < settings.craterSize) e["carterAlphaSize"].Fail("must be at least craterSize");
        explosions[name] = settings;
    }
    // The blasts of air-defence missiles, gas tanks and reactors.
    for (const char* required : {"small", "medium", "large"})
        if (!explosions.count(required)) node[required].Fail("missing");
}

void ReadWeapons(const std::string& path, WeaponDataHub& hub, std::map<std::string, ExplosionSettings>& explosions) {
    DataFile file(path);
    const DataNode root = file.root();
    root.AllowOnly({"weapons", "explosions"});
    // Must come before the weapons, since each weapon's explosion is looked up in this map.
    ReadExplosions(root["explosions"], explosions);
    const DataNode weapons = root["weapons"];
    // The main loop below goes by the enum and would never notice a misspelt or surplus key, so
    // the keys are checked first, with the valid names listed in the error.
    for (const std::string& key : weapons.Keys())
        if (!Enums::ParseWeapon(key)) {
            std::string known;
            for (Enums::Weapon type : Enums::AllWeapons()) known += (known.empty() ? "" : ", ") + std::string(Enums::Name(type));
            weapons[key].Fail("unknown weapon (the weapons are " + known + ")");
        }
    std::map<std::string, std::string> bombAssets;  // a bomb template's name, and the weapon that makes it
    for (Enums::Weapon type : Enums::AllWeapons()) {
        const DataNode w = weapons[std::string(Enums::Name(type))];
        w.AllowOnly({"name", "isPlaneDelivery", "isTriple", "price", "starsToUnlock", "tryItReward", "aimSize", "explosion",
                     "bomb", "asset"});
        WeaponData& data = hub.Get(type);
        data.type = type;
        data.name = w["name"].String();
        data.isPlaneDelivery = w["isPlaneDelivery"].Bool();
        data.isTriple = w["isTriple"].Bool();
        data.price = w["price"].Int(0);
        data.starsToUnlock = w["starsToUnlock"].Int(0);
        data.tryItReward = w["tryItReward"].Int(0);
        data.aimSize = w["aimSize"].Float(0.01, 1000.0);
        data.explosion = w["explosion"].String();
        if (!explosions.count(data.explosion)) w["explosion"].Fail("'" + data.explosion + "' is not one of the explosions");
        data.asset = TemplateRef(w["asset"].String());
        // The hub may hold values from an earlier load, so a weapon whose "bomb" entry has gone
        // must lose its old one here.
        data.bomb.reset();
        if (w.Has("bomb")) {
            const DataNode b = w["bomb"];
            b.AllowOnly({"radius", "length", "mass"});
            data.bomb = WeaponData::Bomb{b["radius"].Float(0.05, 5.0), b["length"].Float(0.2, 20.0), b["mass"].Float(1.0, 100000.0)};
            // Only weapons with a "bomb" entry are recorded, so two of those may not share an
            // asset name, while a weapon without one may name an asset that is already in the map.
            const auto other = bombAssets.find(data.asset.name());
            if (other != bombAssets.end())
                w["asset"].Fail("'" + data.asset.name() + "' is the bomb of " + other->second + " already");
            bombAssets[data.asset.name()] = std::string(Enums::Name(type));
        }
    }
}

CityData::Area ReadArea(const DataNode& node, bool withLock) {
    if (withLock) {
        node.AllowOnly({"isLocked", "xMin", "xMax", "zMin", "zMax"});
    } else {
        node.AllowOnly({"xMin", "xMax", "zMin", "zMax"});
    }
    CityData::Area area;
    // The lock is read only where the key is permitted; for a camera area the && stops before the
    // lookup and the area stays unlocked.
    area.isLocked = withLock && node["isLocked"].Bool();
    // Metres on the ground; the city file checks them against its terrain as well.
    area.xMin = node["xMin"].Float(-kMaxCoordinate, kMaxCoordinate);
    area.xMax = node["xMax"].Float(-kMaxCoordinate, kMaxCoordinate);
    area.zMin = node["zMin"].Float(-kMaxCoordinate, kMaxCoordinate);
    area.zMax = node["zMax"].Float(-kMaxCoordinate, kMaxCoordinate);
    // Equal ends fail too, so an area always has some width and depth: xMin 5 with xMax 5 is
    // refused.
    if (!(area.xMin < area.xMax)) node["xMax"].Fail("must be greater than xMin");
    if (!(area.zMin < area.zMax)) node["zMax"].Fail("must be greater than zMin");
    return area;
}

void ReadCity(const std::string& path, CityData& city) {
    city.file = path;
    DataFile file(path);
    const DataNode root = file.root();
    // "layout" and "camStart" belong to the city builder, which reads this file itself.
    root.AllowOnly({"name", "camLim", "lockedAreas", "camStart", "layout"});
    city.name = root["name"].String();
    city.camLim = ReadArea(root["camLim"], false);
    // The city may be a copy from an earlier load, whose areas would otherwise stay in front of
    // the new ones.
    city.lockedAreas.clear();
    for (const DataNode& area : root["lockedAreas"].Array(100)) city.lockedAreas.push_back(ReadArea(area, true));
}

// Whether key `a` comes before key `b` with runs of digits compared as numbers ("city_2" before
// "city_10").
bool KeyBefore(const std::string& a, const std::string& b) {
    // i and j advance separately, because equal numbers may be written with different lengths, as
    // in "07" and "7".
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t endA = i, endB = j;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA]))) ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB]))) ++endB;
            while (i + 1 < endA && a[i] == '0') ++i;  // leading zeros count for nothing
            while (j + 1 < endB && b[j] == '0') ++j;
            // With leading zeros skipped, the number with fewer digits is the smaller: for
            // "city_2" and "city_10" the runs are 1 and 2 digits long, so "city_2" comes first.
            // Runs of equal length are compared as text, so no number is ever converted and none
            // can overflow.
            if (endA - i != endB - j) return endA - i < endB - j;
            if (const int c = a.compare(i, endA - i, b, j, endB - j); c != 0) return c < 0;
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One key has run out, so the one with less left comes first: "city" before "city_1". When
    // nothing is left of either the answer is false, as std::sort requires for equal keys.
    return a.size() - i < b.size() - j;
}

void ReadCities(const std::string& dataDir, CityDataHub& hub) {
    namespace fs = std::filesystem;
    const std::string path = (fs::path(dataDir) / "cities.json").string();
    DataFile file(path);
    const DataNode root = file.root();
    std::vector<std::string> keys = root.Keys();
    if (keys.empty()) root.Fail("names no city");
    std::sort(keys.begin(), keys.end(), KeyBefore);
    // Gathered aside because FindByKey still searches the hub's old cities during the loop.
    std::vector<CityData> cities;
    for (const std::string& key : keys) {
        CityData city;
        // A city read before keeps what the content gave it (its preview picture).
        if (const CityData* before = hub.FindByKey(key)) city = *before;
        city.key = key;
        ReadCity(root[key].PathIn(dataDir), city);
        // FindByName returns the first match, so a second city with the same scene name could
        // never be found by it.
        for (const CityData& other : cities)
            if (other.name == city.name) root[key].Fail("is named '" + city.name + "' like " + other.key);
        cities.push_back(std::move(city));
    }
    hub.cities = std::move(cities);
}
// An application id as stores take it: two or more dot-separated names, each a letter
// followed by letters, digits or underscores.
bool IsPackageId(const std::string& id) {
    size_t names = 0, start = 0;
    // The <= lets one more round run when start equals the size, which is how an empty id and a
    // trailing dot are refused: "com." comes back with start 4, and dot is 4 as well. For
    // "com.example" the rounds end at 3 and 11, start becomes 12, and two names are counted.
    while (start <= id.size()) {
        const size_t dot = std::min(id.find('.', start), id.size());
        if (dot == start || !std::isalpha(static_cast<unsigned char>(id[start]))) return false;
        for (size_t i = start; i < dot; ++i)
            if (!std::isalnum(static_cast<unsigned char>(id[i])) && id[i] != '_') return false;
        ++names;
        start = dot + 1;
    }
    return names >= 2;
}

Economy::Range ReadRange(const DataNode& node, int32_t least) {
    node.AllowOnly({"min", "max"});
    Economy::Range range{node["min"].Int(least), 0};
    // The minimum just read is the lower limit of the maximum, so a swapped range is refused and a
    // range of a single value is allowed.
    range.max = node["max"].Int(range.min);
    return range;
}

void ReadEconomy(const std::string& path, Economy& economy) {
    DataFile file(path);
    const DataNode root = file.root();
    root.AllowOnly({"building", "luckyBox", "offers"});
    const DataNode building = root["building"];
    building.AllowOnly({"coinsOneIn", "coins", "stars"});
    // At least 2, as the field's own rule demands.
    economy.buildingCoinsOneIn = building["coinsOneIn"].Int(2);
    economy.buildingCoins = ReadRange(building["coins"], 0);
    economy.buildingStars = ReadRange(building["stars"], 0);

    const DataNode box = root["luckyBox"];
    box.AllowOnly({"price", "coins"});
    economy.luckyBoxPrice = box["price"].Int(0);
    const DataNode coins = box["coins"];
    coins.AllowOnly({"min", "max", "step"});
    // At least 1, because the step is the divisor in the check below.
    economy.luckyBoxCoinStep = coins["step"].Int(1);
    economy.luckyBoxCoins.min = coins["min"].Int(0);
    economy.luckyBoxCoins.max = coins["max"].Int(economy.luckyBoxCoins.min);
    // Both ends must lie on a step: with a step of 100, 300 and 1000 pass and 350 fails.
    for (const char* end : {"min", "max"})
        if (coins[end].Int() % economy.luckyBoxCoinStep != 0) coins[end].Fail("must be a whole number of steps");

    const DataNode offers = root["offers"];
    offers.AllowOnly({"rewardBuyCoins"});
    economy.rewardBuyCoins = offers["rewardBuyCoins"].Int(0);
}

void ReadSettings(const std::string& path, BuildSettings& settings) {
    DataFile file(path);
    const DataNode root = file.root();
    root.AllowOnly({"packageId", "rewardedAdUnitId", "privacyPolicyUrl"});
    settings.packageId = root["packageId"].String();
    if (!IsPackageId(settings.packageId))
        root["packageId"].Fail("must be dot-separated names such as com.example.game");
    settings.rewardedAdUnitId = root["rewardedAdUnitId"].String();
    if (settings.rewardedAdUnitId.empty()) root["rewardedAdUnitId"].Fail("must not be empty");
    // The page opens in the player's browser: only a secure web address will do.
    settings.privacyPolicyUrl = root["privacyPolicyUrl"].String();
    if (settings.privacyPolicyUrl.rfind("https://", 0) != 0 || settings.privacyPolicyUrl.size() <= 8)
        root["privacyPolicyUrl"].Fail("must be an https:// address");
}
}  // namespace

GameData& GameData::Ins() {
    // Built on the first call and kept until the process ends; every caller shares this one
    // object.
    static GameData data;
    return data;
}

void GameData::Read(const std::string& dataDir, GameData& into) {
    // Each part is written straight into the target, so an exception leaves it partly updated. A
    // caller that needs all or nothing must pass a copy, as Load does.
    ReadWeapons((std::filesystem::path(dataDir) / "weapons.json").string(), into.weaponDataHub, into.explosions);
    ReadCities(dataDir, into.cityDataHub);
    ReadSettings((std::filesystem::path(dataDir) / "settings.json").string(), into.settings);
    ReadEconomy((std::filesystem::path(dataDir) / "economy.json").string(), into.economy);
    into.dataDir = dataDir;
}

bool GameData::Load(const std::string& dataDir, std::string& error) {
    GameData staged = Ins();  // keeps the references the content has already filled in
    try {
        Read(dataDir, staged);
    } catch (const DataError& e) {
        // Only DataError becomes a message; other exceptions pass on to the caller, with the live
        // data still untouched if they came from Read.
        error = e.what();
        return false;
    }
    // References to the GameData itself stay valid, but its old cities are replaced, so CityData
    // pointers taken before a reload must be fetched again.
    Ins() = std::move(staged);
    return true;
}
