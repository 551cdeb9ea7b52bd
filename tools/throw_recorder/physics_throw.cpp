/*
 * Simulates a throw in Bullet and decides whether to keep it: RecordThrow builds the table from
 * fixed boxes, launches the dice with seeded velocities, and stores a sample per die per step
 * until all are asleep. The resting poses are then tested for tilt, height, spacing and
 * visibility, and the first failed test returns nothing and fills the reason. Velocities are drawn
 * die by die from one random source, so an extra draw changes what a given seed produces. World
 * owns the bodies, and the pointers kept to the dice are good only while it lives.
 */
#include "tools/throw_recorder/physics_throw.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/gfx/space3d/die_faces.h"

namespace recorder {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, while btQuaternion takes it last.
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Uniform in [low, high) from the seeded source.
float Uniform(core::Random& random, float low, float high) {
  return low + (high - low) * static_cast<float>(random.NextU32() / 4294967296.0);
}

// Member order matters. Each Bullet part is built from the addresses of those above it, and
// destruction runs in reverse, so bodies go before the motion states and shapes they point to.
struct World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  // A mass of 0 makes a body static in Bullet, and its inertia stays zero. The vectors may grow
  // freely, because the objects sit behind unique_ptr and keep their addresses.
  btRigidBody& Add(const glm::vec3& half, const glm::vec3& position, const glm::quat& rotation, float mass) {
    shapes.push_back(std::make_unique<btBoxShape>(Bt(half)));
    states.push_back(std::make_unique<btDefaultMotionState>(btTransform(Bt(rotation), Bt(position))));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shapes.back().get(), inertia);
    // Bullet by default multiplies the values of the two touching bodies: a die on the board gets
    // friction 0.5 * 0.6 = 0.3 and restitution 0.35 * 0.3 = 0.105.
    info.m_friction = mass > 0 ? 0.5f : 0.6f;
    info.m_restitution = mass > 0 ? 0.35f : 0.3f;
    info.m_linearDamping = 0.05f;
    info.m_angularDamping = 0.15f;
    info.m_linearSleepingThreshold = 0.15f;
    info.m_angularSleepingThreshold = 0.2f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }

  ~World() {
    // Bodies are destroyed before the world, being declared after it, so they must leave it first
    // or it would hold dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

}  // namespace

std::optional<DiceData> RecordThrow(const TableLayout& table, int diceCount, uint64_t seed,
                                    const ThrowSettings& settings, std::string& reason) {
  // A die counts as asleep after resting this long (Bullet's own setting is global).
  gDeactivationTime = settings.rest_seconds;
  World w;
  w.world.setGravity(btVector3(0, -settings.gravity, 0));
  for (const gfx::space3d::OrientedBox& box : table.board) w.Add(box.half_extents, box.center, box.rotation, 0);

  core::Random random = core::Random::FromSeed(seed);
  const float edge = table.die_edge;
  std::vector<btRigidBody*> dice;
  for (int i = 0; i < diceCount; ++i) {
    const TableLayout::Pose& pose = table.start[static_cast<size_t>(i)];
    btRigidBody& body = w.Add(glm::vec3(edge * 0.5f), pose.position, pose.rotation, 1);
    // Tossed away from the player, out of the cup towards the far wall, spinning.
    body.setLinearVelocity(btVector3(Uniform(random, -2.0f, 0.5f), Uniform(random, 8.0f, 11.0f),
                                     Uniform(random, -7.5f, -4.5f)));
    body.setAngularVelocity(btVector3(Uniform(random, -12, 12), Uniform(random, -12, 12), Uniform(random, -12, 12)));
    dice.push_back(&body);
  }

  DiceData data;
  // Each die gets its starting pose as sample 0, thrown or not. A die that is left out keeps just
  // this one.
  for (int i = 0; i < DiceData::kDice; ++i) {
    const TableLayout::Pose& pose = table.start[static_cast<size_t>(i)];
    data.dice[static_cast<size_t>(i)].push_back(DiceData::SampleData::Of(pose.position, pose.rotation));
  }
  int steps = 0;
  for (;;) {
    // The limit is tested before stepping, so a throw that falls asleep on exactly the last
    // allowed step is still kept.
    if (steps >= settings.max_steps) {
      reason = "still moving after " + std::to_string(settings.max_steps) + " steps";
      return std::nullopt;
    }
    // Elapsed time and fixed step are the same, so each call advances exactly one substep and
    // leaves no remainder to interpolate.
    w.world.stepSimulation(static_cast<btScalar>(settings.step), 1, static_cast<btScalar>(settings.step));
    ++steps;
    bool all_asleep = true;
    for (int i = 0; i < diceCount; ++i) {
      const btTransform& t = dice[static_cast<size_t>(i)]->getWorldTransform();
      data.dice[static_cast<size_t>(i)].push_back(DiceData::SampleData::Of(Glm(t.getOrigin()), Glm(t.getRotation())));
      // One moving die keeps the loop going, and sleeping dice are still sampled, so all thrown
      // dice end with steps + 1 samples.
      if (dice[static_cast<size_t>(i)]->isActive()) all_asleep = false;
    }
    if (all_asleep) break;
  }
  // 120 steps of 1/60 s give 2 s and 121 samples per thrown die.
  data.time = static_cast<float>(steps * settings.step);

  const float flat = std::cos(glm::radians(settings.flat_degrees));
  for (int i = 0; i < diceCount; ++i) {
    const DiceData::SampleData& last = data.dice[static_cast<size_t>(i)].back();
    const glm::quat q = last.Rotation();
    const std::string die = "die " + std::to_string(i);
    const int up = gfx::space3d::FaceTowards(q, glm::vec3(0, 1, 0));
    // No cosine is as low as -2, so a die whose upper face matches no entry is refused as not
    // flat.
    float best = -2;
    for (const gfx::space3d::DieFace& f : gfx::space3d::DieFaces()) {
      // The normal turned into the world and dotted with up is the cosine of the tilt; the default
      // 3 degrees asks for at least about 0.9986.
      if (f.pips == up) best = glm::dot(q * f.normal, glm::vec3(0, 1, 0));
    }
    if (best < flat) {
      reason = die + " does not rest flat";
      return std::nullopt;
    }
    // The floor is at height 0, so a flat die has its centre half an edge up. With edge 1 it must
    // lie between 0.45 and 0.55, which rules out one resting on another.
    if (std::abs(last.y - edge * 0.5f) > edge * 0.05f) {
      reason = die + " does not lie on the floor";
      return std::nullopt;
    }
    // Looking only at earlier dice tests each pair once. Dice touching face to face have centres
    // one edge apart, under the default 1.25.
    for (int j = 0; j < i; ++j) {
      const DiceData::SampleData& other = data.dice[static_cast<size_t>(j)].back();
      if (glm::distance(last.Position(), other.Position()) < settings.clearance * edge) {
        reason = die + " lies against die " + std::to_string(j);
        return std::nullopt;
      }
    }
    const gfx::Rect& view = table.camera.viewport;
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of corner pick the sign of x, y and z: corner 5 is +x, -y, +z.
      const glm::vec3 local((corner & 1 ? 0.5f : -0.5f) * edge, (corner & 2 ? 0.5f : -0.5f) * edge,
                            (corner & 4 ? 0.5f : -0.5f) * edge);
      const auto p = table.camera.WorldToScreen(last.Position() + q * local);
      // In a 1080 by 1920 viewport a margin of 0.04 is 43.2 by 76.8, so x must lie between 43.2
      // and 1036.8. A corner without a screen position is refused too.
      const float mx = view.w * settings.view_margin, my = view.h * settings.view_margin;
      if (!p || p->x < view.x + mx || p->x > view.x + view.w - mx || p->y < view.y + my || p->y > view.y + view.h - my) {
        reason = die + " lands outside the camera's view";
        return std::nullopt;
      }
    }
    data.top[static_cast<size_t>(i)] = FaceUp(q);
  }
  return data;
}

}  // namespace recorder
