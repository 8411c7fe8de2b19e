// Golden pictures of whole scenes, one per feature group, rendered offscreen at 128 x 96.
#include "RenderFixture.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/TerrainData.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"

namespace {
// Makes a new material on each call, so boxes can share a draw only if the renderer compares what
// materials hold.
MaterialPtr Lit(glm::vec4 color, float gloss = 0.3f) {
    auto m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}
}  // namespace

TEST_F(RenderTest, LitBoxesWithShadowsAndFogShareInstancedDraws) {
    QualitySettings::SetQualityLevel(2);  // hard shadows
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.02f;
    AddCamera({0, 9, -14}, 35.0f);
    AddSun(50.0f, 30.0f, LightShadows::Hard);
    // One unit thick and centred at -0.5, which puts the top of the ground at y = 0.
    AddBox(Lit({0.45f, 0.5f, 0.42f, 1}, 0.0f), {0, -0.5f, 0}, {60, 1, 60});
    // Red and blue differ only in colour, so they share their draws; the glossy one does not.
    const MaterialPtr red = Lit({0.8f, 0.25f, 0.2f, 1}), blue = Lit({0.25f, 0.4f, 0.85f, 1});
    const MaterialPtr glossy = Lit({0.9f, 0.85f, 0.6f, 1}, 0.9f);
    for (int x = -2; x <= 2; ++x)
        for (int z = -1; z <= 2; ++z) {
            // The sum x + z runs from -3 to 4. Multiples of three give 7 glossy boxes; of the
            // rest, odd sums give 7 red and even ones 6 blue, 20 in all.
            const MaterialPtr& m = (x + z) % 3 == 0 ? glossy : ((x + z) & 1 ? red : blue);
            // The centre is half the height, so each box stands on the ground: at z = 2 it is 3
            // high with its centre at 1.5.
            AddBox(m, {x * 2.2f, 0.6f + 0.3f * (z + 1), z * 2.2f}, {1.2f, 1.2f + 0.6f * (z + 1), 1.2f}, {0, x * 15.0f, 0});
        }
    ExpectFrameMatchesGolden("lit_boxes");
    const RenderStats& stats = Renderer::lastFrameStats();
    EXPECT_EQ(stats.instances, 1 + 20 + 1);  // ground, boxes, the sky
    // Gloss splits the lit things into three groups, 0 for the ground, 0.3 for red and blue and
    // 0.9 for the glossy boxes; the sky adds the fourth draw.
    EXPECT_EQ(stats.drawCalls, 4);           // ground, red + blue, glossy, sky
    EXPECT_GT(stats.shadowDrawCalls, 0);
}

namespace {
// A fixed seed makes every run emit the same particles, without which no golden picture could
// match. The caller fills in the modules first and then calls Simulate, which brings the system to
// the moment the picture shows.
ParticleSystem* AddParticles(glm::vec3 position, glm::vec3 euler, uint32_t seed) {
    GameObject* object = GameObject::Create("particles");
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(Math::Euler(euler));
    ParticleSystem* ps = object->AddComponent<ParticleSystem>();
    ps->useAutoRandomSeed = false;
    ps->randomSeed = seed;
    return ps;
}
}  // namespace

TEST_F(RenderTest, TransparentParticlesBlendOverTheSceneInTheirOrder) {
    Camera* camera = AddCamera({0, 3, -9}, 12.0f);
    // A solid background leaves the sky out, so the blending shows against a known colour.
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.12f, 0.14f, 0.18f, 1};
    AddSun(40.0f, -30.0f);
    AddBox(Lit({0.35f, 0.33f, 0.3f, 1}, 0.0f), {0, -0.5f, 0}, {30, 1, 30});

    // Smoke rising and fading, lit by the sun, drawn first (lower sorting order).
    ParticleSystem* smoke = AddParticles({-1.5f, 0, 1}, {-90, 0, 0}, 11);
    smoke->main.startLifetime = 3.0f;
    smoke->main.startSpeed = 1.2f;
    smoke->main.startSize = MinMaxCurve::Between(0.8f, 1.4f);
    smoke->main.startColor = MinMaxGradient(glm::vec4(0.55f, 0.55f, 0.58f, 0.8f));
    smoke->emission.rateOverTime = 25.0f;
    smoke->shape.angle = 12.0f;
    smoke->shape.radius = 0.4f;
    smoke->colorOverLifetime.enabled = true;
    // Each key is a value and then its time: the smoke starts invisible, is at its fullest after a
    // fifth of its life and has faded out at the end.
    smoke->colorOverLifetime.color = Gradient({}, {{0.0f, 0.0f}, {1.0f, 0.2f}, {0.0f, 1.0f}});
    smoke->sizeOverLifetime.enabled = true;
    // Grows over the particle's life from a factor of 0.5 at time 0 to 2 at time 1.
    smoke->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.5f, 1, 2.0f));
    smoke->renderer.material = Material::Create("Particles/Lit");
    smoke->renderer.sortMode = ParticleSystemSortMode::Distance;
    // As long as one particle lives, so the plume has its full height; at 25 a second that is
    // about 75 particles.
    smoke->Simulate(3.0f);

    // Fire: additive, in front of the smoke.
    ParticleSystem* fire = AddParticles({1.2f, 0, 0}, {-90, 0, 0}, 23);
    fire->main.startLifetime = MinMaxCurve::Between(0.6f, 1.0f);
    fire->main.startSpeed = 2.0f;
    fire->main.startSize = 0.9f;
    fire->main.startColor = MinMaxGradient(glm::vec4(1.0f, 0.5f, 0.15f, 0.7f));
    fire->emission.rateOverTime = 60.0f;
    fire->shape.radius = 0.5f;
    fire->colorOverLifetime.enabled = true;
    fire->colorOverLifetime.color = Gradient({{{1, 1, 0.6f}, 0.0f}, {{1, 0.3f, 0.1f}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    fire->renderer.material = Material::Create("Particles/Additive");
    // The orders 1 and 2 of fire and sparks fix the sequence of the three systems, whatever their
    // distance from the camera.
    fire->renderer.sortingOrder = 1;
    fire->Simulate(1.0f);

    // Sparks thrown out of a sphere, falling, stretched along their flight.
    ParticleSystem* sparks = AddParticles({0, 2.5f, 0}, {0, 0, 0}, 37);
    sparks->main.startLifetime = 1.5f;
    sparks->main.startSpeed = 4.0f;
    sparks->main.startSize = 0.08f;
    sparks->main.gravityModifier = 0.5f;
    sparks->main.simulationSpace = ParticleSystemSimulationSpace::World;
    sparks->main.startColor = MinMaxGradient(glm::vec4(1.0f, 0.85f, 0.4f, 1.0f));
    sparks->emission.rateOverTime = 0.0f;
    // With the rate at zero, the burst at time 0 is the only source of sparks. They live 1.5
    // seconds and only 0.4 are simulated, so all 40 are still there for the count at the end.
    sparks->emission.bursts = {{0.0f, 40}};
    sparks->shape.shapeType = ParticleSystemShapeType::Sphere;
    sparks->shape.radius = 0.2f;
    sparks->renderer.renderMode = ParticleSystemRenderMode::Stretch;
    sparks->renderer.lengthScale = 1.0f;
    sparks->renderer.velocityScale = 0.12f;
    sparks->renderer.material = Material::Create("Particles/Additive");
    sparks->renderer.sortingOrder = 2;
    sparks->Simulate(0.4f);

    // A pane of glass in front of it all.
    auto glass = Material::Create("Standard/Transparent");
    glass->SetColor({0.6f, 0.8f, 1.0f, 0.25f});
    AddBox(glass, {2.5f, 1, -3}, {2, 2, 0.05f});

    ExpectFrameMatchesGolden("particles");
    const RenderStats& stats = Renderer::lastFrameStats();
    // Read after the frame was drawn; the total must cover the live particles of all three
    // systems.
    EXPECT_EQ(stats.particles, smoke->particleCount() + fire->particleCount() + sparks->particleCount());
    EXPECT_EQ(sparks->particleCount(), 40);
}

TEST_F(RenderTest, ParticleSystemsThatLookAlikeShareOneDrawAndStillBlendBackToFront) {
    Camera* camera = AddCamera({0, 0, -10}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    const MaterialPtr dust = Material::Create("Particles/Additive");
    dust->SetColor({1, 1, 1, 1});
    const MaterialPtr blend = Material::Create("Particles/Lit");
    // One still, screen-filling particle each, nearest first so that adding order is wrong.
    auto still = [](glm::vec3 at, glm::vec4 color, const MaterialPtr& material) {
        // With no speed, no shape and a single burst, the one particle stays at the object's
        // place. It lives 10 seconds, so the short Simulate brings it out without ending it.
        ParticleSystem* ps = AddParticles(at, {0, 0, 0}, 5);
        ps->main.startSpeed = 0.0f;
        ps->main.startSize = 30.0f;
        ps->main.startLifetime = 10.0f;
        ps->main.startColor = MinMaxGradient(color);
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, 1}};
        ps->shape.enabled = false;
        ps->renderer.material = material;
        ps->Simulate(0.1f);
        return ps;
    };
    for (float z : {0.0f, 1.0f, 2.0f, 3.0f}) still({0, 0, z}, {0.1f, 0.1f, 0.1f, 1}, dust);
    RenderPixels();
    // Four separate systems with the same material and the same look become one draw, while their
    // particles are still counted one by one.
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    EXPECT_EQ(Renderer::lastFrameStats().particles, 4);

    // Another look draws apart; blended systems of one material keep their far-to-near order.
    ParticleSystem* stretched = still({0, 0, 4}, {0.1f, 0.1f, 0.1f, 1}, dust);
    // Changed after Simulate: the render mode belongs to the look, so the next frame must already
    // split this system from the other four.
    stretched->renderer.renderMode = ParticleSystemRenderMode::Stretch;
    RenderPixels();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2);
    Destroy(stretched->gameObject());
    for (const auto& o : world->objects())
        if (o->GetComponent<ParticleSystem>()) Destroy(o.get());
    // Lets the destroyed systems leave the world before new ones are added, so that the next draw
    // count covers just the two blended systems.
    world->EndFrame();
    still({0, 0, 0}, {1, 0, 0, 0.5f}, blend);  // near, red
    still({0, 0, 2}, {0, 0, 1, 0.5f}, blend);  // far, blue
    // At half alpha, blue drawn first and red over it leave red at 0.5 and blue at 0.25 before any
    // lighting. The reverse order would swap them, so comparing the two channels is enough to
    // prove the order inside the shared draw.
    const glm::ivec4 p = PixelAt(RenderPixels(), kWidth / 2, kHeight / 2);
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    EXPECT_GT(p.r, p.b);  // red over (blue over black)
    EXPECT_GT(p.b, 0);
}

TEST_F(RenderTest, TerrainShowsItsPaintLayersAndACraterCutAfterTheFirstFrame) {
    AddCamera({32, 26, -8}, 42.0f);
    AddSun(45.0f, 60.0f);
    const int res = 65;
    // 65 height samples span 64 units and the paint map has 64 cells, so one step in either grid
    // is one unit of ground. That lets the crater below use the same centre for both.
    auto data = std::make_shared<TerrainData>(res, glm::vec3(64, 10, 64), 64, 3);
    TerrainData::Grid2 hills(res, std::vector<float>(res));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) hills[z][x] = 0.3f + 0.12f * std::sin(x * 0.15f) * std::cos(z * 0.11f);
    data->SetHeights(0, 0, hills);
    TerrainData::Grid3 paint(64, std::vector<std::vector<float>>(64, std::vector<float>(3, 0.0f)));
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) paint[z][x][(x >= 40 && x < 46) ? 1 : 0] = 1.0f;  // a dirt road
    data->SetAlphamaps(0, 0, paint);
    GameObject* object = GameObject::Create("terrain");
    Terrain* terrain = object->AddComponent<Terrain>(data);
    // The order matters: a layer's place in this list is its index in the paint weights.
    terrain->layers = {{nullptr, {0.35f, 0.5f, 0.25f, 1}, {4, 4}},
                       {nullptr, {0.5f, 0.42f, 0.3f, 1}, {4, 4}},
                       {nullptr, {0.12f, 0.1f, 0.09f, 1}, {4, 4}}};
    // Draws the untouched terrain first, so the crater has to reach a terrain that was already
    // rendered and not just its first build.
    Renderer::RenderFrame();

    // A crater: a bowl 3 units deep and 10 wide, with scorched ground 13 wide around it.
    const int cx = 24, cz = 30, r = 10, paintR = 13;
    // The extra sample gives the block a middle one: 21 x 21 samples from (14, 20) to (34, 40),
    // with the centre at index r.
    TerrainData::Grid2 bowl = data->GetHeights(cx - r, cz - r, 2 * r + 1, 2 * r + 1);
    for (int z = 0; z <= 2 * r; ++z)
        for (int x = 0; x <= 2 * r; ++x) {
            // The squared distance as a fraction of the squared radius. The sum is cast before the
            // division, since dividing integers would flatten the bowl.
            const float d2 = static_cast<float>((x - r) * (x - r) + (z - r) * (z - r)) / (r * r);
            // A paraboloid: the full 0.3 is taken at the centre, 0.225 at half the radius and
            // nothing at the rim, so the bowl meets the hills without a step. At the centre the
            // ground drops from about 3.5 units to 0.5.
            if (d2 < 1.0f) bowl[z][x] -= 0.3f * (1.0f - d2);
        }
    data->SetHeights(cx - r, cz - r, bowl);
    TerrainData::Grid3 scorch = data->GetAlphamaps(cx - paintR, cz - paintR, 2 * paintR, 2 * paintR);
    for (int z = 0; z < 2 * paintR; ++z)
        for (int x = 0; x < 2 * paintR; ++x) {
            const float d = std::sqrt(static_cast<float>((x - paintR) * (x - paintR) + (z - paintR) * (z - paintR))) / paintR;
            // Fully burnt out to half the radius, then fading: 0.5 at three quarters of it and 0
            // at the edge.
            const float burnt = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            auto& w = scorch[z][x];
            // Scaling the old weights before adding the scorch keeps their sum at 1: {1, 0, 0}
            // with burnt at 0.5 becomes {0.5, 0, 0.5}.
            for (float& layer : w) layer *= 1.0f - burnt;
            w[2] += burnt;
        }
    data->SetAlphamaps(cx - paintR, cz - paintR, scorch);
    ExpectFrameMatchesGolden("terrain_crater");
}

TEST_F(RenderTest, TerrainSendsOnlyTheEditedBlocksAgain) {
    AddCamera({32, 40, -10}, 50.0f);
    auto data = std::make_shared<TerrainData>(129, glm::vec3(64, 10, 64), 100, 2);
    Terrain* terrain = GameObject::Create("terrain")->AddComponent<Terrain>(data);
    Renderer::RenderFrame();
    // The counters add up over frames. The first frame has to send everything, and the later
    // checks add to that total.
    EXPECT_EQ(terrain->uploads().heightSamples, 129 * 129);
    EXPECT_EQ(terrain->uploads().alphaSamples, 100 * 100);
    // Grids are indexed by z and then x, so this is 5 samples wide and 4 deep: x 10 to 14, z 20 to
    // 23.
    data->SetHeights(10, 20, TerrainData::Grid2(4, std::vector<float>(5, 0.5f)));
    // Lies inside the block above, so the box around both is still 5 x 4; sending the edits one by
    // one would count 24 samples, not 20.
    data->SetHeights(12, 21, TerrainData::Grid2(2, std::vector<float>(2, 0.7f)));
    data->SetAlphamaps(50, 60, TerrainData::Grid3(3, std::vector<std::vector<float>>(7, {0.0f, 1.0f})));
    Renderer::RenderFrame();
    EXPECT_EQ(terrain->uploads().heightSamples, 129 * 129 + 5 * 4) << "the box around both edits";
    EXPECT_EQ(terrain->uploads().alphaSamples, 100 * 100 + 7 * 3);
    // A frame without edits must leave the totals as they were.
    Renderer::RenderFrame();
    EXPECT_EQ(terrain->uploads().heightSamples, 129 * 129 + 5 * 4) << "nothing new";
    // The culling box follows the edits: a spike 10 units up is inside the terrain's bounds.
    data->SetHeights(64, 64, TerrainData::Grid2(1, std::vector<float>(1, 1.0f)));
    // Height 1 is the full 10 units. The bounds are read with no frame in between, so SetHeights
    // alone has to bring them up to date.
    EXPECT_NEAR(terrain->bounds().max().y, 10.0f, 1e-4f);
}

TEST_F(RenderTest, DistantTerrainChunksTakeFewerSamples) {
    // 8 x 8 chunks of 64 units, seen across from one edge.
    AddCamera({256, 30, -10}, 12.0f);
    // 257 samples over 512 units put one every 2 units, so a chunk of 64 units has 32 x 32
    // squares.
    auto data = std::make_shared<TerrainData>(257, glm::vec3(512, 20, 512), 64, 1);
    GameObject::Create("terrain")->AddComponent<Terrain>(data);
    // Kept as a copy of the figures; this test needs no pixels.
    const RenderStats near = Renderer::PrepareFrame();
    EXPECT_EQ(near.drawCalls, 1 + 3) << "the sky and one draw per level of detail";
    // Two triangles for each square, as if every counted instance were a chunk at full detail. The
    // sky is among the instances, so this is slightly more than the terrain alone would need.
    const int fullDetail = near.instances * 32 * 32 * 2;
    EXPECT_LT(near.triangles, fullDetail / 3);
    // The other side of the bound above: more than the 8192 triangles of four full chunks, so
    // coarsening everything would fail too.
    EXPECT_GT(near.triangles, 4 * 32 * 32 * 2) << "the chunks next to the camera keep every sample";
}

TEST_F(RenderTest, SpritesFaceTheCameraTheRightWayUpAndLinesFollowTheirPoints) {
    Camera* camera = AddCamera({0, 0, -10}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.22f, 0.25f, 1};
    // A 16 x 16 picture: red top half, white bottom half, a blue square in the top-left corner.
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &pixels[(y * 16 + x) * 4];
            // Lowering green and blue in white pixels leaves red. The blue square is written
            // afterwards because it lies inside this half.
            if (y < 8) p[1] = p[2] = 40;
            if (y < 4 && x < 4) p[0] = 30, p[1] = 60, p[2] = 255;
        }
    const TexturePtr picture = Texture::FromPixels(16, 16, pixels.data(), TextureFormat::RGBA32, false);
    // Keeps the picture's edges hard instead of blending neighbouring pixels when it is enlarged.
    picture->SetFilterMode(FilterMode::Point);
    GameObject* spriteObject = GameObject::Create("sprite");
    spriteObject->transform()->SetPosition({-1.5f, 0, 0});
    SpriteRenderer* sprite = spriteObject->AddComponent<SpriteRenderer>(Sprite::Create(picture, {}, {0.5f, 0.5f}, 4.0f));
    // A second one from the lower half of the picture, tinted and flipped.
    GameObject* halfObject = GameObject::Create("half");
    halfObject->transform()->SetPosition({3.5f, 2.0f, 0});
    // The rectangle starts at row 8 counted from the top and so takes only white pixels, which
    // show the tint unchanged. Counting from the bottom would bring in the red half.
    SpriteRenderer* half = halfObject->AddComponent<SpriteRenderer>(Sprite::Create(picture, {0, 8, 16, 8}, {0, 0}, 8.0f));
    half->color = {0.4f, 1.0f, 0.4f, 1.0f};
    half->flipX = true;

    // Behind the sprites, so that both sprites, sorted back to front, stand side by side.
    LineRenderer* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    for (int i = 0; i < 6; ++i) {
        // The count grows first, so that the index set next exists. The points zigzag from x = 1
        // to 6, with y going between -2.8 and -1.4.
        line->SetPositionCount(line->positionCount() + 1);
        line->SetPosition(line->positionCount() - 1, {1.0f + i * 1.0f, -2.8f + (i % 2) * 1.4f, 3.0f});
    }
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    // Scales both ends: the line narrows from 0.4 to 0.08 units.
    line->widthMultiplier = 0.8f;
    line->startColor = {1, 0.8f, 0.2f, 1};
    line->endColor = {0.3f, 0.3f, 1, 1};

    ExpectFrameMatchesGolden("sprite_line");
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2) << "the two sprites share a draw; the line has one";
    (void)sprite;
}
