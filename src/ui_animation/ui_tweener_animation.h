#pragma once

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "ui/tweener.h"
#include "ui_animation/ui_tweener_collection.h"

#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

/// Named animations of a UI element: each collection of `l_animations` is played, finished or
/// stopped by its name. It does nothing per frame itself; its tweens run on their own.
class UITweenerAnimation : public engine::Component {
 public:
  /// The collections as authored in the scene data; names are unique (the first wins).
  std::vector<UITweenerCollection> l_animations;
  /// Name to index into l_animations, built by init.
  std::map<std::string, std::size_t, std::less<>> d_animations;
  bool inited = false;

  /// The collection named `_name`, or none. While the game runs it is looked up in the names
  /// init saw; at design time the list is searched.
  UITweenerCollection* Get(const std::string& _name);
  /// Plays the named collection; answers its duration (0, with an error, for an unknown name).
  float Play(const std::string& _name, bool _forward, bool _reset);
  /// Activates the object if it is not active by itself, then plays.
  float EnableAndPlay(const std::string& _name, bool _forward, bool _reset);
  /// Plays, then deactivates the object once the play should be over (two frames later), unless
  /// the collection is playing again by then.
  float PlayAndDisable(const std::string& _name, bool _forward, bool _reset);
  /// Jumps the named collection to its end (forward) or start and stops it.
  void Finish(const std::string& _name, bool _forward);
  void Stop(const std::string& _name);
  void StopAll();
  /// The named collection's duration; 0, with an error, for an unknown name.
  float Duration(const std::string& _name);
  /// Finishes at the start; with `_b_resetDelay` the sequence's delays then start at 0.
  void Reset(const std::string& _name, bool _b_resetDelay);
  /// Rebuilds the name lookup from l_animations; reports duplicated names.
  void init();

  // ---- Design-time editing (the scene editor's, never the game's) -------------------------

  /// Appends a new collection; the reference holds until the list changes.
  UITweenerCollection& d_New(const std::string& _name, int _group);
  void d_Remove(const UITweenerCollection* col);
  static void d_Rename(UITweenerCollection& col, const std::string& name) { col.s_name = name; }
  static void d_SetGroup(UITweenerCollection& col, int group) { col.i_group = group; }
  /// Adds a new tween of kind T to `object` in the collection's group and appends it. A kind
  /// that is not a tween adds nothing and logs "Fail add component: " with the kind's name.
  template <typename T>
  T* d_AddTweenByNewComponent(UITweenerCollection& col, engine::SceneObject& object) {
    if constexpr (!std::is_base_of_v<ui::Tweener, T> || !std::is_base_of_v<engine::Component, T>) {
      engine::Log::Error("Fail add component: " + engine::ShortTypeName(typeid(T)));
      return nullptr;
    } else {
      T* tween = object.AddComponent<T>();
      tween->SetGroup(col.i_group);
      col.twns.emplace_back(tween);
      return tween;
    }
  }
  /// Appends `tween` unless the collection holds it already (then warns "Already contains comp").
  void d_AddTweenByComponent(UITweenerCollection& col, ui::Tweener* tween);
  /// Appends the tweens of the collection's group on this object and its active children.
  void d_AddTweensByGroup(UITweenerCollection& col);

 protected:
  void OnCreate() override { init(); }

 private:
  /// Get, logging "Animation not found: " for an unknown name.
  UITweenerCollection* Find(const std::string& _name);
};
