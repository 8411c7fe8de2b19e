/*
 * Holds a square height grid and a square grid of layer weights in flat arrays, and logs the
 * rectangle of each accepted write so that readers can catch up. A block write is range-checked,
 * copied cell by cell, then logged under a new version. The two grids have separate versions and
 * logs, so a reader must pass back the version of the grid it asks about.
 */
#include "engine/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace {
constexpr size_t kChangeHistory = 256;
}

// Members initialise in the order the class declares them, so the resolutions are clamped before
// the arrays are sized from them. SampleHeight needs at least two samples a side.
TerrainData::TerrainData(int heightmapResolution, glm::vec3 size, int alphamapResolution, int alphamapLayers)
    : heightRes_(std::max(2, heightmapResolution)),
      size_(size),
      alphaRes_(std::max(1, alphamapResolution)),
      layers_(std::max(1, alphamapLayers)),
      heights_(static_cast<size_t>(heightRes_) * heightRes_, 0.0f),
      alphas_(static_cast<size_t>(alphaRes_) * alphaRes_ * layers_, 0.0f) {
    // A cell's weights lie side by side: with 3 layers this sets indices 0, 3, 6 and so on.
    for (size_t i = 0; i < alphas_.size(); i += static_cast<size_t>(layers_)) alphas_[i] = 1.0f;  // layer 0 everywhere
}

bool TerrainData::InRange(int xBase, int zBase, int width, int height, int resolution) const {
    // The end is exclusive: base 3 with width 2 fits a grid of 5 but not one of 4. Blocks of zero
    // size pass.
    if (width < 0 || height < 0 || xBase < 0 || zBase < 0 || xBase + width > resolution ||
        zBase + height > resolution) {
        Debug::LogError("Terrain block out of range: (" + std::to_string(xBase) + ", " + std::to_string(zBase) +
                        ") size " + std::to_string(width) + "x" + std::to_string(height) + " on a grid of " +
                        std::to_string(resolution));
        return false;
    }
    return true;
}

TerrainData::Grid2 TerrainData::GetHeights(int xBase, int zBase, int width, int height) const {
    if (!InRange(xBase, zBase, width, height, heightRes_)) return {};
    Grid2 block(static_cast<size_t>(height), std::vector<float>(static_cast<size_t>(width)));
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x) block[z][x] = heightAt(xBase + x, zBase + z);
    return block;
}

void TerrainData::SetHeights(int xBase, int zBase, const Grid2& heights) {
    const int height = static_cast<int>(heights.size());
    // The first row sets the width. Longer rows are cut, and shorter ones leave the cells they
    // lack unchanged.
    const int width = height ? static_cast<int>(heights[0].size()) : 0;
    if (!InRange(xBase, zBase, width, height, heightRes_)) return;
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width && x < static_cast<int>(heights[z].size()); ++x) {
            // NaN and both infinities are stored as 0; clamp alone would let a NaN through.
            const float h = heights[z][x];
            heights_[static_cast<size_t>(zBase + z) * heightRes_ + xBase + x] =
                std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
        }
    Record(heightLog_, ++heightsVersion_, {xBase, zBase, width, height});
}

TerrainData::Grid3 TerrainData::GetAlphamaps(int xBase, int zBase, int width, int height) const {
    if (!InRange(xBase, zBase, width, height, alphaRes_)) return {};
    Grid3 block(static_cast<size_t>(height),
                std::vector<std::vector<float>>(static_cast<size_t>(width), std::vector<float>(layers_)));
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < layers_; ++k) block[z][x][k] = alphaAt(xBase + x, zBase + z, k);
    return block;
}

// Unlike heights, weights are stored as given, neither clamped nor normalised. Layers missing from
// a cell keep their old weight.
void TerrainData::SetAlphamaps(int xBase, int zBase, const Grid3& weights) {
    const int height = static_cast<int>(weights.size());
    const int width = height ? static_cast<int>(weights[0].size()) : 0;
    if (!InRange(xBase, zBase, width, height, alphaRes_)) return;
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width && x < static_cast<int>(weights[z].size()); ++x)
            for (int k = 0; k < layers_ && k < static_cast<int>(weights[z][x].size()); ++k)
                alphas_[(static_cast<size_t>(zBase + z) * alphaRes_ + xBase + x) * layers_ + k] = weights[z][x][k];
    Record(alphaLog_, ++alphasVersion_, {xBase, zBase, width, height});
}

float TerrainData::SampleHeight(float localX, float localZ) const {
    // Points beyond the terrain take the height of the nearest edge.
    const float fx = std::clamp(localX / size_.x, 0.0f, 1.0f) * static_cast<float>(heightRes_ - 1);
    const float fz = std::clamp(localZ / size_.z, 0.0f, 1.0f) * static_cast<float>(heightRes_ - 1);
    // Capped so that x0 + 1 and z0 + 1 exist: with 5 samples a side, the far edge has fx = 4,
    // giving x0 = 3 and tx = 1.
    const int x0 = std::min(static_cast<int>(fx), heightRes_ - 2), z0 = std::min(static_cast<int>(fz), heightRes_ - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    const float h = (heightAt(x0, z0) * (1 - tx) + heightAt(x0 + 1, z0) * tx) * (1 - tz) +
                    (heightAt(x0, z0 + 1) * (1 - tx) + heightAt(x0 + 1, z0 + 1) * tx) * tz;
    return h * size_.y;
}

void TerrainData::Record(std::deque<Change>& log, uint64_t version, GridRect rect) {
    log.push_back({version, rect});
    if (log.size() > kChangeHistory) log.pop_front();
}

GridRect TerrainData::ChangesSince(const std::deque<Change>& log, uint64_t version, uint64_t current, int resolution) {
    if (version >= current) return {};
    // Exact only while the log still holds version + 1. After 300 writes the version is 301 and
    // the log starts at 46: a reader at 45 gets its changes, one at 44 the whole grid. A reader
    // starting from 0 also gets the whole grid.
    if (log.empty() || log.front().version > version + 1) return {0, 0, resolution, resolution};
    // Starts inside out so that the first change sets every side. The result is one box around all
    // the edits and can cover untouched cells: columns 0..1 and 8..9 give a width of 10.
    int x0 = resolution, z0 = resolution, x1 = 0, z1 = 0;
    for (const Change& c : log) {
        if (c.version <= version) continue;
        x0 = std::min(x0, c.rect.x);
        z0 = std::min(z0, c.rect.z);
        x1 = std::max(x1, c.rect.x + c.rect.width);
        z1 = std::max(z1, c.rect.z + c.rect.height);
    }
    return x1 > x0 && z1 > z0 ? GridRect{x0, z0, x1 - x0, z1 - z0} : GridRect{};
}

GridRect TerrainData::HeightChangesSince(uint64_t version) const {
    return ChangesSince(heightLog_, version, heightsVersion_, heightRes_);
}

GridRect TerrainData::AlphamapChangesSince(uint64_t version) const {
    return ChangesSince(alphaLog_, version, alphasVersion_, alphaRes_);
}
