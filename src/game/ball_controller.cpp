/*
 * Carries a ball from release to the bat and away again, driven by flightStatus. launch starts the
 * motion after a delay, and from then on Update lets the motions set speeds, moves x and y, lets
 * the motions correct the result, and places the object from it. hit destroys the motions and
 * reverses the flight, after which the ball steers itself and its shadow and fade are drawn.
 * Trails are detached and replaced when the portal moves the ball across, and end removes the ball
 * later.
 */
#include "game/ball_controller.h"

#include "audio/app_audio_controller.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "game/ball_dynamics.h"
#include "game/ball_trail.h"
#include "game/bat_controller.h"

#include <algorithm>
#include <utility>

// The motions have already been initialised with this ball and may have set speed_y or xPortal, so
// those fields must not be reset here.
void BallController::init(std::vector<engine::Ref<BallDynamics>> ballDynamics, const Court& c, const std::string& ID) {
  flightStatus = FlightType::Static;
  _ballDynamics = std::move(ballDynamics);
  // The sprite takes the drawing's own size, so a boss's ball is as big as its art.
  if (ui::Sprite* s = sprite.Get()) {
    s->SetSpriteName(ID);
    s->MakePixelPerfect();
  }
  court = c;
}

void BallController::readyLaunch(bool highlight) {
  if (highlight && animation) animation->Play("highlight", true, true);
  for (const auto& t : trails) {
    if (BallTrail* trail = t.Get()) trail->init(0.5f);
  }
}

void BallController::launch() { StartRoutine(launchRoutine()); }

// The ball stays Static during the wait, and Update does nothing for it, so y is still 0 until the
// delay is over.
engine::Routine BallController::launchRoutine() {
  if (animation) animation->Play("launch", true, true);
  co_await engine::Wait{launchDelay};
  flightStatus = FlightType::Input;
}

void BallController::Update() {
  const float dt = engine::Time::DeltaTime();
  if (flightStatus == FlightType::Output) {
    if (!pause) updateAttributes(dt);
    updateTransform(dt);
    placeStruckLook();
  } else if (flightStatus == FlightType::Input && !pause) {
    // A motion may be destroyed by a hit during this walk; Refs read as none then.
    const auto motions = _ballDynamics;
    // Speeds set in update take effect in this same frame. lateUpdate follows the move, so a
    // motion that computes x or alpha from y sees the new y and has the last word before the ball
    // is placed.
    for (const auto& m : motions) {
      if (BallDynamics* d = m.Get()) d->update(dt);
    }
    updateAttributes(dt);
    for (const auto& m : motions) {
      if (BallDynamics* d = m.Get()) d->lateUpdate(dt);
    }
    updateTransform(dt);
  }
}

void BallController::updateAttributes(float deltaTime) {
  x += speed_x * deltaTime;
  y += speed_y * deltaTime;
}

bool BallController::hasCourt() const {
  return court.pt_right && court.pt_left && court.pt_ball && court.pt_strike && court.pt_visualLeft &&
         court.pt_visualRight;
}

void BallController::updateTransform(float deltaTime) {
  if (!hasCourt()) return;
  const glm::vec3 r = court.pt_right->Position();
  const glm::vec3 l = court.pt_left->Position();
  const glm::vec3 vr = court.pt_visualRight->Position();
  const glm::vec3 vl = court.pt_visualLeft->Position();
  const glm::vec3 b = court.pt_ball->Position();
  const glm::vec3 s = court.pt_strike->Position();
  engine::Transform& t = GetTransform();

  // x counts half field widths: with a field 2000 wide, x 0.25 gives world x 250. The height runs
  // from pt_ball at 0 to pt_strike at 1 and goes on past it for larger values.
  glm::vec3 world((r.x - l.x) * x * 0.5f, b.y + (s.y - b.y) * (y + y_offset), 0.0f);
  if (xPortal) {
    // One visible width is taken off or added: with edges at -540 and 540, a ball at 550 is drawn
    // at -530. x itself keeps its unwrapped value.
    if (world.x > vr.x) {
      world.x -= (vr.x - vl.x);
    } else if (world.x < vl.x) {
      world.x += (vr.x - vl.x);
    }
    t.SetPosition(world);
    // The jump is recognised by world x changing sign between two frames, with both values more
    // than 0.1 from the centre.
    if ((_previousTransformX > 0.1f && world.x < -0.1f) || (_previousTransformX < -0.1f && world.x > 0.1f)) {
      renewTrails(world);
    }
  } else {
    t.SetPosition(world);
  }

  const glm::vec3 scale = t.LocalScale();
  // speed_scale is 0 until hit sets it, so a pitch keeps its size. Growth stops once the scale has
  // reached 3.
  if (scale.x < 3.0f) t.SetLocalScale(scale * (speed_scale * deltaTime + 1.0f));
  if (ui::Sprite* spr = sprite.Get()) {
    engine::Transform& st = spr->GetTransform();
    glm::vec3 euler = st.LocalEulerAngles();
    euler.z += angularSpeed * deltaTime;
    st.SetLocalEulerAngles(euler);
  }
  _previousTransformX = world.x;
}

void BallController::placeStruckLook() {
  engine::Transform& t = GetTransform();
  const glm::vec3 at = t.Position();
  const float scale = t.LossyScale().x;
  if (ui::Sprite* s = shadow.Get(); s && scale > 0.0f && court.pt_strike) {
    // Seen from behind the batter, a ball hit up and away leaves its shadow behind on the
    // field, smaller the further it flies. World units here; the ball's own scale undone.
    const float travelled = std::max(0.0f, at.y - court.pt_strike->Position().y);
    // After 900 units of travel the shadow is half its size. Dividing by the ball's own scale
    // below keeps the ball's growth from enlarging it.
    const float shrink = 1.0f / (1.0f + travelled / 900.0f);
    const float own = t.LocalScale().x;
    engine::Transform& st = s->GetTransform();
    st.SetLocalPosition({0.0f, -0.45f * travelled / scale, 0.0f});
    st.SetLocalScale(glm::vec3(shrink / own, shrink / own, 1.0f));
    s->SetAlpha(1.0f);
  }
  if (ui::Widget* fader = outFader.Get(); fader && outFadeLength > 0.0f) {
    const ui::Sprite* s = sprite.Get();
    const float halfHeight = s ? 0.5f * s->Height() * s->GetTransform().LossyScale().y : 0.0f;
    const float top = at.y + halfHeight;
    // The top edge decides, not the centre: with a ceiling of 600 and a fade length of 200, a top
    // at 500 gives alpha 0.5.
    fader->SetAlpha(std::clamp((outCeiling - top) / outFadeLength, 0.0f, 1.0f));
  }
}

void BallController::hit(BatController& bat, float accuracy, bool isCritical) {
  // The motions go at once, so that those still waiting in a running Update walk read as none and
  // cannot overwrite the speeds set below.
  for (const auto& m : _ballDynamics) {
    if (BallDynamics* d = m.Get()) engine::DestroyNow(d);
  }
  _ballDynamics.clear();
  flightStatus = FlightType::Output;

  // Negative speed sends the ball back towards the pitcher. Accuracy 0.6 gives speed_y -3 and
  // speed_x 2 to either side, while accuracy 1 flies straight.
  speed_y = accuracy * -5.0f;
  speed_x = (1.0f - accuracy) * -5.0f * static_cast<float>(randomSign());
  speed_scale = engine::Random::Range(2.0f, 4.0f);
  angularSpeed = engine::Random::Range(300.0f, 900.0f);
  y_offset = 0.0f;
  setAlpha(1.0f);

  if (animation) animation->Play("hit", true, true);
  AppAudioController::playSFX(bat.ID);
  returnNormalFromXPortal();

  if (isCritical) {
    if (engine::SceneObject* effect = engine::Resources::Instantiate("batEffects/" + bat.ID, &GetTransform())) {
      effect->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    abortTrails();
  }
}

// Inverts the sideways formula of updateTransform: drawn at -530 on a field 2000 wide, x becomes
// -0.53. Switching the portal off without this would make the ball jump to its unwrapped place.
void BallController::returnNormalFromXPortal() {
  if (xPortal && court.pt_right && court.pt_left) {
    const float field = court.pt_right->Position().x - court.pt_left->Position().x;
    if (field != 0.0f) x = GetTransform().Position().x * 2.0f / field;
  }
  xPortal = false;
}

void BallController::renewTrails(glm::vec3 /*position*/) {
  std::vector<engine::Ref<BallTrail>> renewed;
  for (const auto& t : trails) {
    BallTrail* old = t.Get();
    if (old == nullptr) continue;
    // The parent is read before the old trail is detached, as the new one must hang in the same
    // place. lastPos still holds the position from before the jump.
    engine::Transform* parent = old->GetTransform().Parent();
    if (engine::SceneObject* copy = engine::Resources::Instantiate(p_trail, parent)) {
      copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
      if (BallTrail* fresh = copy->GetComponent<BallTrail>()) {
        fresh->init(0.3f);
        renewed.emplace_back(fresh);
      }
    }
    // The old trail stays behind on the side the ball left.
    old->GetTransform().SetParent(nullptr);
    old->GetTransform().SetPosition(old->lastPos());
  }
  trails = std::move(renewed);
}

void BallController::abortTrails() {
  for (const auto& t : trails) {
    if (BallTrail* trail = t.Get()) trail->GetTransform().SetParent(nullptr);
  }
  // Once out of the list, the detached trails are no longer touched by setAlpha or renewTrails.
  trails.clear();
}

void BallController::setAlpha(float value) {
  _alpha = value;
  // A fade dips below 0; it is drawn as invisible.
  const float drawn = std::clamp(value, 0.0f, 1.0f);
  if (ui::Sprite* s = sprite.Get()) s->SetAlpha(drawn);
  for (const auto& t : trails) {
    BallTrail* trail = t.Get();
    if (trail == nullptr || !trail->trail) continue;
    trail->trail->colorGradient.SetKeys({{engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f}}, {{drawn, 0.0f}});
  }
}

void BallController::end() { StartRoutine(endRoutine()); }

engine::Routine BallController::endRoutine() {
  co_await engine::Wait{2.0};
  engine::Destroy(&Object());
}
