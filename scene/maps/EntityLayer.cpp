#include "scene/maps/EntityLayer.h"

#include "app/Prefetch.h"
#include "app/ui/GameUtility.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/maps/JointMask.h"
#include "scene/maps/MapBudget.h"
#include "scene/maps/MaskEntity.h"
#include "scene/maps/MaskLayer.h"

#include <box2d/box2d.h>

#include <string>

namespace {

constexpr int kSlideJointType = 15;
constexpr int kHiddenBoxType = 8;
constexpr int kChainType = 24;

}  // namespace

EntityLayer::EntityLayer(MaskLayer* maskLayer, PhysicWorld* layerWorld, MapBudget* mapBudget)
    : world(layerWorld), budget(mapBudget)
{
    size.Set(maskLayer->width, maskLayer->height);
    isPhysicsLayer = maskLayer->isPhysicsLayer;
    aiPaths = maskLayer->aiPaths;
    if (budget != nullptr) {
        budget->BeginLayer();
        budget->TrimGrounds(maskLayer->grounds);
    }
    layerBody = CorePhysicUtility::CreateLayerBone(world->world, maskLayer->grounds);
    mapBodies.push_back(layerBody);
    BuildEntities(maskLayer->masks, world);
    groundArea = FindGroundArea(maskLayer->grounds);
}

EntityLayer::~EntityLayer()
{
    for (size_t i = entities.size(); i-- > 0;)
        delete entities[i];
    entities.clear();
    // Box2D frees the joints with their bodies; the world's listener takes them off its
    // breakable and motor lists, which outlive this map.
    for (size_t i = ownBodies.size(); i-- > 0;)
        world->world->DestroyBody(ownBodies[i]);
    world->world->DestroyBody(layerBody);
    delete ownWorld;
}

void EntityLayer::Generate(MaskEntity* mask, PhysicWorld* layerWorld)
{
    if (auto* joint = dynamic_cast<JointMask*>(mask))
        joint->mapBodies = &mapBodies;
    // New bodies go to the front of Box2D's list: those before the old head are this mask's.
    b2Body* oldHead = layerWorld->world->GetBodyList();
    SceneEntity* entity = mask->GenerateSimpleEntity(layerWorld);
    std::vector<b2Body*> made;
    for (b2Body* b = layerWorld->world->GetBodyList(); b != nullptr && b != oldHead; b = b->GetNext())
        made.push_back(b);
    // Over the map's limits the mask is taken down again, as the layer's destructor would.
    const bool holdsNone = entity == nullptr || mask->type == kHiddenBoxType;
    if (budget != nullptr && !made.empty()) {
        const b2Vec2 at = mask->GetPosition();
        const std::string what = "the mask of type " + std::to_string(mask->type) + " at (" +
                                 std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
        if (!budget->Admit(made, mask->type == kChainType, what)) {
            delete entity;
            if (holdsNone) {
                for (b2Body* body : made)
                    layerWorld->world->DestroyBody(body);
            }
            return;
        }
    }
    mapBodies.insert(mapBodies.end(), made.begin(), made.end());
    if (holdsNone)
        ownBodies.insert(ownBodies.end(), made.begin(), made.end());
    if (entity != nullptr) {
        entity->type = mask->type;
        entity->tag = mask->tag;
        entities.push_back(entity);
    }
}

void EntityLayer::BuildEntities(const std::vector<MaskEntity*>& masks, PhysicWorld* layerWorld)
{
    std::vector<MaskEntity*> slides;
    for (MaskEntity* mask : masks) {
        if (mask->type == kSlideJointType)
            slides.push_back(mask);
        else
            Generate(mask, layerWorld);
    }
    for (MaskEntity* mask : slides)
        Generate(mask, layerWorld);
}

namespace {

// Whether nothing in the world can move: every body static. Such a world makes no contacts
// and solves nothing, so a step of it changes nothing anybody sees (most decoration layers
// hold only their ground and the anchor).
bool OnlyStaticBodies(const b2World* world)
{
    for (const b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() != b2_staticBody)
            return false;
    }
    return true;
}

}  // namespace

void EntityLayer::Update()
{
    // A decoration layer's own world is stepped only while something in it can move: the
    // step of a world of static bodies costs its fixed share (timers, the contact and
    // island passes) every frame and does nothing.
    // (A breakable joint there is still checked: it may have been made stretched.)
    if (ownWorld != nullptr && ownWorld->world != nullptr &&
        (!ownWorld->breakableJoints.empty() || !OnlyStaticBodies(ownWorld->world)))
        ownWorld->Update();
    // Each decoration does little: the next one is asked for while this one runs.
    for (size_t i = 0; i < entities.size(); ++i) {
        if (i + 1 < entities.size())
            PrefetchAhead(entities[i + 1]);
        entities[i]->Update();
    }
}

void EntityLayer::Draw(GameGraphic* graphic)
{
    for (SceneEntity* entity : entities)
        entity->Draw(graphic);
}

std::vector<b2Vec2> EntityLayer::FindGroundArea(const std::vector<Geometry>& geometries)
{
    std::vector<b2Vec2> area;
    if (geometries.empty())
        return area;
    const Geometry* ceiling = nullptr;
    const Geometry* left = nullptr;
    const Geometry* right = nullptr;
    const Geometry* ground = nullptr;
    for (const Geometry& g : geometries) {
        if (g.type == GEOMETRY_GROUND_LINE)
            ground = &g;
        if (g.type != GEOMETRY_BOX)
            continue;
        if (ceiling == nullptr || g.position.y > ceiling->position.y)
            ceiling = &g;
        if (right == nullptr || g.position.x > right->position.x)
            right = &g;
        if (left == nullptr || g.position.x < left->position.x)
            left = &g;
    }
    const Geometry none;
    if (ceiling == nullptr)
        ceiling = left = right = &none;
    if (ground != nullptr)
        area = ground->vertices;
    const float top = ceiling->position.y - ceiling->height * 0.5f;
    const float leftX = left->position.x + left->width * 0.5f;
    const float rightX = right->position.x - right->width * 0.5f;
    const b2Vec2 leftBottom(leftX, left->position.y - left->height * 0.5f);
    const b2Vec2 leftTop(leftX, left->position.y + left->height * 0.5f);
    const b2Vec2 rightBottom(rightX, right->position.y - right->height * 0.5f);
    const b2Vec2 rightTop(rightX, right->position.y + right->height * 0.5f);

    b2Vec2 crossing;
    for (size_t k = 0; k + 1 < area.size(); ++k) {
        if (GameUtility::FindIntersectPoint(area[k], area[k + 1], leftBottom, leftTop, crossing)) {
            area.erase(area.begin(), area.begin() + static_cast<long>(k) + 1);
            area.insert(area.begin(), crossing);
            break;
        }
    }
    for (size_t j = area.size(); j-- > 1;) {
        if (GameUtility::FindIntersectPoint(area[j - 1], area[j], rightBottom, rightTop, crossing)) {
            area.erase(area.begin() + static_cast<long>(j), area.end());
            area.push_back(crossing);
            break;
        }
    }
    area.emplace_back(rightX, top);
    area.emplace_back(leftX, top);
    return area;
}
