// The sky's decorations as the scene drives them: their step on the flight and the
// celebration of a win.

#include "scene/BattleScene.h"

#include "app/graphics/GameCamera.h"
#include "scene/CameraScope.h"
#include "scene/SpaceMessage.h"
#include "scene/decorations/CheerFirework.h"
#include "scene/decorations/SpaceAstronauts.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/decorations/SpaceMeteors.h"
#include "scene/decorations/SpaceSatellites.h"
#include "scene/decorations/SpaceStars.h"

namespace {

// Above this playable width the celebration follows the camera.
constexpr float kWideMap = 150.0f;

}  // namespace

void BattleScene::UpdateSpaceItems()
{
    // The decorations measure the band around the camera in flight coordinates.
    CameraScope saved(camera);
    if (camera != nullptr)
        saved.Set(camera->centre + b2Vec2(0.0f, flightDistance), camera->zoom);
    spaceStars->Update(flightDistance);
    spacePlanets->Update(flightDistance);
    spaceSatellites->Update(flightDistance);
    spaceAstronauts->Update(flightDistance);
    spaceMeteors->Update(flightDistance);
    spaceFireworks->Update(flightDistance);
    spaceMessages->Update(flightDistance - 0.5f * mapSize.y);
}

void BattleScene::SpawFirework(bool inSpace)
{
    if (inSpace)
        spaceFireworks->SpawFirework(playableWidth > kWideMap ? cameraCenter.x : fixedPoint.x);
    cheerFirework->Start();
}
