#pragma once

#include "engine/animation_curve.h"
#include "engine/draw_list.h"
#include "engine/scene_object.h"
#include "screens/season_pack.h"
#include "ui/atlas.h"
#include "ui/label.h"
#include "ui/particle_system.h"
#include "ui/sprite.h"
#include "ui_animation/ui_tweener_animation.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

// What the authored scenes share: the palette, the game's atlas and small builders of objects.
namespace scenes::art {

inline constexpr engine::Color kNavy{0.078f, 0.106f, 0.227f, 1.0f};
inline constexpr engine::Color kField{0.180f, 0.545f, 0.341f, 1.0f};
inline constexpr engine::Color kDirt{0.788f, 0.627f, 0.416f, 1.0f};
inline constexpr engine::Color kChalk{0.957f, 0.945f, 0.910f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.784f, 0.239f, 1.0f};
inline constexpr engine::Color kSky{0.310f, 0.765f, 0.969f, 1.0f};
inline constexpr engine::Color kCoral{1.0f, 0.420f, 0.357f, 1.0f};
inline constexpr engine::Color kLime{0.647f, 0.902f, 0.353f, 1.0f};

/// The game's atlas's name, and its texture in the streaming folder.
inline constexpr const char* kGameAtlasName = "game";
inline constexpr const char* kGameAtlasTexture = "atlas/game_atlas.png";

/// The game's atlas: its sprite table now, its texture streamed in when a sprite first needs it
/// (a UIAtlasStreamingTextureLoader must be in the scene).
std::shared_ptr<ui::Atlas> GameAtlas();

/// A new object at a local position under `parent` (none: at the top).
engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent, glm::vec2 at);

/// A sprite of the atlas on `o` (sliced when the sprite has borders).
ui::Sprite* AddSprite(engine::SceneObject* o, const std::shared_ptr<ui::Atlas>& atlas, const std::string& name,
                      glm::vec2 size, int depth, engine::Color color = {1, 1, 1, 1});

/// A new object with a sprite.
ui::Sprite* Sprite(const std::string& objectName, engine::SceneObject* parent, glm::vec2 at,
                   const std::shared_ptr<ui::Atlas>& atlas, const std::string& name, glm::vec2 size, int depth,
                   engine::Color color = {1, 1, 1, 1});

/// A new object with a label, with the game's soft shadow.
ui::Label* Text(const std::string& objectName, engine::SceneObject* parent, glm::vec2 at, const std::string& text,
                float size, bool bold, engine::Color color, int depth);

/// Keeps `label` within `room` UI units wide, shrinking its text past that (the table's texts are
/// checked to fit, so this guards only against a text that is not).
ui::Label* Room(ui::Label* label, float room);

/// A label showing the table's text for `key` in the current language, within `room` units.
ui::Label* LocalText(const std::string& objectName, engine::SceneObject* parent, glm::vec2 at, const std::string& key,
                     float room, float size, bool bold, engine::Color color, int depth);

/// A one-shot burst on `o`: `count` sprites flying out at once, shrinking and fading out over
/// `lifetime` seconds.
ui::ParticleSystem* AddBurst(engine::SceneObject* o, const std::shared_ptr<ui::Atlas>& atlas, const std::string& sprite,
                             int count, engine::Color colour, float size, float speedMin, float speedMax,
                             float lifetime);

/// Out and back within one run of a tween: 0 -> 1 at `peak`, back to 0 at the end.
engine::AnimationCurve OutAndBack(float peak);

/// Adds a tween of `duration` (after `delay`) on `object` to the named animation of
/// `animation`, making the animation when it is new. The tween waits there, disabled, until the
/// animation plays it.
template <typename T>
T* AddTween(UITweenerAnimation& animation, const std::string& collection, engine::SceneObject& object, float duration,
            float delay = 0.0f) {
  UITweenerCollection* col = nullptr;
  for (UITweenerCollection& c : animation.l_animations) {
    if (c.s_name == collection) col = &c;
  }
  if (col == nullptr) col = &animation.d_New(collection, static_cast<int>(animation.l_animations.size()) + 1);
  T* tween = animation.d_AddTweenByNewComponent<T>(*col, object);
  tween->SetDuration(duration);
  tween->SetDelay(delay);
  tween->SetEnabled(false);
  return tween;
}

/// The night field: sky, lights, grass, the dirt path, the mound and home plate, in the season's
/// colours when `theme` is given.
void BuildField(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, const FieldTheme* theme = nullptr);

}  // namespace scenes::art
