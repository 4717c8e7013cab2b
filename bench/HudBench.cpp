// The heads-up display and the minimap's sums in a frame. Goal: both under 0.2 ms a frame,
// with nothing rebuilt while the player's numbers stay the same.
//   HudRefreshSteady: a frame where nothing changed (ten slots carried, the notices idle).
//   HudRefreshChanging: health, CE and the held weapon's ammunition change every frame.
//   MinimapViewTwentyPoints: the map's texture transform and twenty markers' places.
#include "frontend/TextManager.h"
#include "ingame/CircularMap.h"
#include "ingame/Hud.h"
#include "player/WeaponType.h"

#include "../tests/NullGui.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

using namespace Tarvek;

namespace
{

// The HUD on the null renderer with the shipped texts and the first weapon type in all ten slots.
struct HudBed
{
    TestKit::NullGui gui;
    TextManager texts{ZELVANE_DATA_DIR "/texts"};
    std::unique_ptr<WeaponType> type = std::make_unique<WeaponType>("bench");
    std::unique_ptr<Hud> hud;
    HudReadout player;

    HudBed()
    {
        texts.loadLanguage("english");
        TiXmlDocument doc;
        doc.LoadFile(ZELVANE_DATA_DIR "/levels/weapons.xml");
        type->deserialize(*doc.RootElement()->FirstChildElement("weapon"));
        hud = std::make_unique<Hud>();
        player.health = 180;
        player.maxHealth = 200;
        player.ce = 40;
        player.maxCE = 100;
        player.held = type.get();
        player.heldBullets = 30;
        for (int i = 0; i < HudReadout::kSlots; ++i)
        {
            player.slots[i] = type.get();
            player.slotBullets[i] = 30;
        }
    }
};

void HudRefreshSteady(benchmark::State& state)
{
    HudBed bed;
    for (auto _ : state)
        bed.hud->refresh(0.016f, bed.player);
}
BENCHMARK(HudRefreshSteady)->Unit(benchmark::kMicrosecond);

void HudRefreshChanging(benchmark::State& state)
{
    HudBed bed;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        bed.player.health = 100 + frame % 100;
        bed.player.ce = frame % 100;
        bed.player.heldBullets = bed.player.slotBullets[0] = frame % 50;
        bed.hud->refresh(0.016f, bed.player);
    }
}
BENCHMARK(HudRefreshChanging)->Unit(benchmark::kMicrosecond);

void MinimapViewTwentyPoints(benchmark::State& state)
{
    std::vector<Ogre::Vector3> points;
    for (int i = 0; i < 20; ++i)
        points.emplace_back(float(i * 300 - 3000), 0.0f, float((i * 7919) % 2000 - 1000));
    float yaw = 0.0f;
    for (auto _ : state)
    {
        yaw += 0.01f;
        const MinimapView view =
            MinimapView::of(Ogre::Vector3(100, 0, -50),
                            Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y), 6800.0f, 1600.0f);
        benchmark::DoNotOptimize(view.textureTransform());
        for (const Ogre::Vector3& p : points)
            benchmark::DoNotOptimize(view.panelOffset(p.x, p.z, 0.45f));
    }
}
BENCHMARK(MinimapViewTwentyPoints)->Unit(benchmark::kMicrosecond);

} // namespace
