#pragma once

#include "engine/component.h"
#include "engine/ref.h"

#include <cstdint>
#include <memory>

namespace ui {

class Panel;
class Widget;

/// What widgets and panels share: an alpha that multiplies down the hierarchy. A widget's alpha
/// is multiplied by the panel on its own object, else by the nearest widget or panel above it; a
/// panel's by the nearest widget or panel above it. So fading a panel or a container widget
/// fades everything inside it.
class Element : public engine::Component {
 public:
  Element();

  /// Its own alpha, 0..1.
  float Alpha() const { return alpha_; }
  /// Clamped to 0..1.
  virtual void SetAlpha(float alpha);
  /// Alpha() times the final alpha of ParentElement(); its own alpha without one.
  float FinalAlpha() const;
  /// The element whose final alpha multiplies this one's (see the class comment), or none.
  Element* ParentElement() const;
  /// The panel this element draws in: for a widget the nearest panel from its own object up,
  /// for a panel the nearest panel above its object. None when there is none.
  Panel* OwningPanel() const;

 protected:
  /// True for panels: their own object's panel is themselves, not their parent.
  virtual bool IsPanel() const { return false; }

  float alpha_ = 1.0f;

 private:
  struct Links {
    Element* parent = nullptr;
    Panel* panel = nullptr;
    std::shared_ptr<engine::detail::Liveness> parentLife;
    std::shared_ptr<engine::detail::Liveness> panelLife;
  };
  Links Resolve() const;
  const Links& CachedLinks() const;

  // The links hold until a transform changes parent or an element is made anywhere (either can
  // put another element between this one and its links); a linked element that dies is noticed
  // by its liveness. Other changes (activation, enabling) leave what lies above whom alone.
  inline static std::uint64_t elementsMade_ = 0;
  mutable std::uint64_t linkedAtHierarchy_ = 0;
  mutable std::uint64_t linkedAtElements_ = 0;
  mutable bool linked_ = false;
  mutable Links links_;
  // Within one pass of the UI system (a draw or a hit test) alphas do not change, so they are
  // worked out once per element per pass.
  mutable std::uint64_t alphaStamp_ = 0;
  mutable float alphaCache_ = 1.0f;
};

}  // namespace ui
