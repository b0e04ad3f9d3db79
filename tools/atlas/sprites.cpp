/*
 * Draws each sprite in code on a canvas of its own and returns them all as one list. A builder
 * paints from back to front, usually shadow, darker rim, body and then details, because every fill
 * blends over what is already there. Shapes are lambdas returning distances, so a smaller copy for
 * an inner face is the same shape plus a few pixels and a larger one the same shape minus them.
 * Shared helpers shade balls, stitch seams and add gloss. Stretchable sprites also set border, in
 * the order left, bottom, right, top.
 */
#include "atlas/sprites.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

using glm::vec2;

// The palette.
const Rgba kNavy = Hex(0x141B3A);
const Rgba kIndigo = Hex(0x2A2F6B);
const Rgba kChalk = Hex(0xF4F1E8);
const Rgba kGold = Hex(0xFFC83D);
const Rgba kCoral = Hex(0xFF6B5B);
const Rgba kSky = Hex(0x4FC3F7);
const Rgba kLime = Hex(0xA5E65A);
const Rgba kWhite = Hex(0xFFFFFF);
const Rgba kSeamRed = Hex(0xD8403A);

// Replaces the alpha rather than scaling it. The colour is taken by value, so the palette
// constants stay as they are.
Rgba WithAlpha(Rgba c, float a) {
  c.a = a;
  return c;
}

// A sphere lit from the upper left: lighter there, darker at the lower right rim.
Paint SpherePaint(vec2 centre, float radius, Rgba base, float contrast = 1.0f) {
  // Captured by copy, because the returned paint outlives this call and its parameters.
  return [=](vec2 p) {
    const vec2 q = (p - centre) / radius;
    // With y down this direction points to the lower right, so a positive value means the side
    // turned away from the light, and a negative one the lit side.
    const float light = glm::dot(q, glm::normalize(vec2(0.55f, 0.7f)));
    Rgba c = Shade(base, -0.28f * contrast * std::clamp(light, 0.0f, 1.0f));
    // Only one of these two steps acts on a given pixel, since light and -light cannot both be
    // above zero.
    c = Shade(c, 0.18f * contrast * std::clamp(-light, 0.0f, 1.0f));
    // Rim darkening keeps the ball round at small sizes.
    c = Shade(c, -0.18f * contrast * Smooth(0.75f, 1.0f, glm::length(q)));
    return c;
  };
}

void Highlight(Canvas& c, vec2 centre, float radius, float strength = 0.55f) {
  // The spot lies 0.57 radii from the centre and is 0.42 radii wide, together 0.99, so the gloss
  // just stays within the ball.
  const vec2 spot = centre + vec2(-0.38f, -0.42f) * radius;
  c.Fill([=](vec2 p) { return Circle(p, spot, radius * 0.42f); },
         [=](vec2 p) {
           // Opacity falls from strength in the middle to zero at the spot's rim, which hides the
           // outline of the circle.
           return WithAlpha(kWhite, strength * (1.0f - Smooth(0.0f, radius * 0.42f, glm::length(p - spot))));
         },
         1.0f);
}

// Two curved seams with their stitches, kept inside the ball.
void Seams(Canvas& c, vec2 centre, float radius, Rgba colour, float alpha) {
  // The minimums keep the margin and the line thickness visible on small balls. For radius 44 the
  // scaled values win: a margin of 2.64 and a half width of 1.23.
  const float inner = radius - std::max(2.0f, radius * 0.06f);
  const float width = std::max(0.9f, radius * 0.028f);
  for (int side = -1; side <= 1; side += 2) {
    // The seams are arcs of two circles centred outside the ball. Each comes within 1.32 - 0.95 =
    // 0.37 radii of the middle, and clipping to inBall removes the rest of the circle.
    const vec2 arcCentre = centre + vec2(static_cast<float>(side) * radius * 1.32f, 0.0f);
    const float arcRadius = radius * 0.95f;
    auto inBall = [=](vec2 p) { return Circle(p, centre, inner); };
    // Every fill blends separately, so with an alpha below 1 the places where stitches cross the
    // seam come out stronger than either alone.
    c.Fill([=](vec2 p) { return Intersect(Ring(p, arcCentre, arcRadius, width), inBall(p)); },
           WithAlpha(colour, alpha));
    for (int i = -5; i <= 5; i++) {
      // Angle 0 points right from the left circle and kPi points left from the right one, so the
      // stitches are spread around the part of each arc nearest the middle. Eleven steps of 0.115
      // radians reach 0.575 to either side.
      const float a = (side < 0 ? 0.0f : kPi) + static_cast<float>(i) * 0.115f;
      const vec2 dir{std::cos(a), std::sin(a)};
      const vec2 on = arcCentre + dir * arcRadius;
      const vec2 tangent{-dir.y, dir.x};
      const float len = radius * 0.09f;
      // Both arms start at the same point on the seam, one going inwards and one outwards from the
      // arc's centre, and both lean along the tangent, which makes a small V.
      const vec2 a0 = on - dir * len + tangent * len * 0.5f;
      const vec2 a1 = on + dir * len + tangent * len * 0.5f;
      c.Fill([=](vec2 p) { return Intersect(Union(Segment(p, a0, on, width), Segment(p, a1, on, width)), inBall(p)); },
             WithAlpha(colour, alpha));
    }
  }
}

// The centre is 3 pixels above the canvas middle to leave room for the shadow, which reaches down
// to 53 + 5 + 44 + 5 = 107 of 112.
Sprite Ball() {
  Sprite s{"c0", Canvas(112, 112)};
  const vec2 centre{56.0f, 53.0f};
  const float r = 44.0f;
  s.canvas.Shadow([=](vec2 p) { return Circle(p, centre, r); }, {0.0f, 5.0f}, 5.0f, 0.4f);
  s.canvas.Fill([=](vec2 p) { return Circle(p, centre, r); }, SpherePaint(centre, r, kChalk));
  Seams(s.canvas, centre, r, kSeamRed, 1.0f);
  Highlight(s.canvas, centre, r, 0.6f);
  return s;
}

// Bosses: bigger coloured balls with faces, each its own character.
struct BossLook {
  // Tints the ball, and in a darker shade its seams and spikes.
  Rgba colour;
  int mouth;    // 0 grin, 1 roar, 2 zigzag, 3 smirk, 4 shout, 5 frown, 6 fangs, 7 gritted
  float brows;  // tilt of the brows; positive is angry
  int extra;    // 0 none, 1 horns, 2 crown, 3 band, 4 spikes
};

// The index goes into the name, so index 0 gives "c0b", next to the plain ball's "c0". Horns and
// spikes come before the ball so that it covers their roots, and the crown comes last so that
// neither the face nor the gloss lands on it. The low centre leaves space above for horns and
// crown.
Sprite Boss(int index, const BossLook& look) {
  Sprite s{"c" + std::to_string(index) + "b", Canvas(192, 212)};
  Canvas& c = s.canvas;
  const vec2 centre{96.0f, 124.0f};
  const float r = 74.0f;
  const Rgba ink = Hex(0x1A1533);

  if (look.extra == 1) {  // horns
    for (int side = -1; side <= 1; side += 2) {
      const float sx = static_cast<float>(side);
      // The two root corners lie about 65 and 74 pixels from the centre, just inside the radius of
      // 74, so the horns seem to grow out of the ball. Multiplying by sx mirrors them.
      const std::vector<vec2> horn{centre + vec2(sx * 30.0f, -58.0f), centre + vec2(sx * 66.0f, -108.0f),
                                   centre + vec2(sx * 62.0f, -40.0f)};
      // Subtracting 3 from the distance grows the horn by 3 pixels and rounds its corners.
      c.Fill([=](vec2 p) { return Polygon(p, horn) - 3.0f; },
             [=](vec2 p) { return Mix(kChalk, Hex(0xCFC6B4), Smooth(centre.y - 108.0f, centre.y - 40.0f, p.y)); });
    }
  }
  if (look.extra == 4) {  // spikes all around
    // The valleys between the spikes are at r - 6, under the ball drawn next, so only the tips
    // show.
    c.Fill([=](vec2 p) { return Star(p, centre, 12, r + 16.0f, r - 6.0f) - 2.0f; }, Shade(look.colour, -0.35f));
  }
  c.Shadow([=](vec2 p) { return Circle(p, centre, r); }, {0.0f, 6.0f}, 7.0f, 0.45f);
  c.Fill([=](vec2 p) { return Circle(p, centre, r); }, SpherePaint(centre, r, look.colour));
  // The seams are a darker, half-transparent form of the ball's own colour, which keeps them
  // behind the face.
  Seams(c, centre, r, Shade(look.colour, -0.35f), 0.55f);

  // Eyes, looking a little down at the batter.
  const float eyeY = centre.y - 0.1f * r;
  for (int side = -1; side <= 1; side += 2) {
    const vec2 eye = {centre.x + static_cast<float>(side) * 0.33f * r, eyeY};
    // Ink goes down 2.5 pixels larger than the white that follows, and what stays visible is the
    // outline of the eye.
    c.Fill([=](vec2 p) { return Ellipse(p, eye, {0.19f * r, 0.23f * r}) - 2.5f; }, ink);
    c.Fill([=](vec2 p) { return Ellipse(p, eye, {0.19f * r, 0.23f * r}); }, kWhite);
    // The negated side moves each pupil towards the nose, so the eyes converge slightly.
    const vec2 pupil = eye + vec2(-static_cast<float>(side) * 0.04f * r, 0.06f * r);
    c.Fill([=](vec2 p) { return Circle(p, pupil, 0.1f * r); }, ink);
    // The glint is not mirrored by side: both eyes catch the light from the upper left, like the
    // ball.
    c.Fill([=](vec2 p) { return Circle(p, pupil + vec2(-0.035f, -0.04f) * r, 0.035f * r); }, kWhite);
    // Brows: inner end lower when angry.
    const vec2 outer = eye + vec2(static_cast<float>(side) * 0.2f * r, -0.3f * r - look.brows * 0.06f * r);
    // For brows = 1 the inner end sits 22.2 - 5.9 = 16.3 pixels above the eye centre and the outer
    // end 26.6, a slope down towards the nose. A negative value turns the slope round and gives a
    // worried look.
    const vec2 innerEnd = eye + vec2(-static_cast<float>(side) * 0.16f * r, -0.3f * r + look.brows * 0.08f * r);
    c.Fill([=](vec2 p) { return Segment(p, outer, innerEnd, 0.055f * r); }, ink);
  }
  if (look.extra == 3) {  // a headband across the brow
    // The band's lower edge is 0.52 r above the centre. Brows of 0.9 reach up to about 0.51 r, so
    // a stronger tilt would run into the band, which is drawn over them.
    const float y = centre.y - 0.62f * r;
    // Clipping the strip to a circle half a pixel smaller than the ball gives it the ball's round
    // ends.
    c.Fill([=](vec2 p) { return Intersect(std::abs(p.y - y) - 0.1f * r, Circle(p, centre, r - 0.5f)); }, kChalk);
    c.Fill([=](vec2 p) { return Intersect(std::abs(p.y - y) - 0.025f * r, Circle(p, centre, r - 0.5f)); }, kCoral);
  }

  // m is the middle of the mouth and w its half width; the mouths below are placed from these two.
  const vec2 m = centre + vec2(0.0f, 0.38f * r);
  const float w = 0.36f * r;
  switch (look.mouth) {
    case 0:  // grin
      // The ring's centre is above m, and only the part below the cut line is kept, which leaves
      // an arc with its ends turned up.
      c.Fill([=](vec2 p) { return Intersect(Ring(p, m - vec2(0, 0.2f * r), w, 0.05f * r), m.y - 0.14f * r - p.y); },
             ink);
      break;
    case 1:    // roar with teeth
    case 6: {  // fangs
      const vec2 half{w, 0.16f * r};
      c.Fill([=](vec2 p) { return Ellipse(p, m, half); }, ink);
      c.Fill(
          [=](vec2 p) {
            // The tongue is a second ellipse set lower, clipped to the mouth so that it cannot
            // spill over the lip.
            return Intersect(Ellipse(p, m, half), Ellipse(p, m + vec2(0, 0.14f * r), {0.6f * w, 0.1f * r}));
          },
          kCoral);
      if (look.mouth == 1) {
        c.Fill([=](vec2 p) { return Intersect(Ellipse(p, m, half), (m.y - 0.07f * r) - p.y); }, kWhite);
      } else {
        for (int side = -1; side <= 1; side += 2) {
          const float fx = m.x + static_cast<float>(side) * 0.5f * w;
          // Two corners at the top and one below them, so each triangle points down.
          const std::vector<vec2> fang{
              {fx - 0.09f * r, m.y - 0.13f * r}, {fx + 0.09f * r, m.y - 0.13f * r}, {fx, m.y + 0.06f * r}};
          c.Fill([=](vec2 p) { return Polygon(p, fang); }, kWhite);
        }
      }
      break;
    }
    case 2: {  // zigzag
      // Seven points spaced w / 3 apart run from -w to +w. Even ones are raised and odd ones
      // lowered, so both ends of the line point up.
      std::vector<vec2> zig;
      for (int i = 0; i <= 6; i++)
        zig.push_back(m + vec2(-w + static_cast<float>(i) * w / 3.0f, (i % 2 == 0 ? -1.0f : 1.0f) * 0.06f * r));
      c.Fill(
          [=](vec2 p) {
            // Starts beyond any distance on the canvas, so the first segment always replaces it.
            // Taking the minimum joins the pieces into one shape, filled once.
            float d = 1e9f;
            for (std::size_t i = 0; i + 1 < zig.size(); i++)
              d = std::min(d, Segment(p, zig[i], zig[i + 1], 0.045f * r));
            return d;
          },
          ink);
      break;
    }
    case 3:  // smirk
      // A single slanted stroke: the left end is 0.02 r below m and the right end 0.1 r above it.
      c.Fill(
          [=](vec2 p) { return Segment(p, m + vec2(-w * 0.8f, 0.02f * r), m + vec2(w * 0.8f, -0.1f * r), 0.05f * r); },
          ink);
      break;
    case 4:  // shout
      c.Fill([=](vec2 p) { return Ellipse(p, m + vec2(0, 0.02f * r), {0.16f * r, 0.2f * r}); }, ink);
      // The tongue's lowest point, 0.19 r below m, stays above the mouth's own lower edge at 0.22
      // r.
      c.Fill([=](vec2 p) { return Ellipse(p, m + vec2(0, 0.12f * r), {0.1f * r, 0.07f * r}); }, kCoral);
      break;
    case 5:  // frown
      // The mirror image of the grin: the ring's centre is below m and the part above the cut line
      // is kept, so the ends turn down.
      c.Fill([=](vec2 p) { return Intersect(Ring(p, m + vec2(0, 0.3f * r), w, 0.05f * r), p.y - (m.y + 0.12f * r)); },
             ink);
      break;
    // Takes 7 and also any value without a case of its own.
    default: {  // gritted teeth
      c.Fill([=](vec2 p) { return RoundBox(p, m, {w, 0.13f * r}, 0.08f * r) - 2.5f; }, ink);
      c.Fill([=](vec2 p) { return RoundBox(p, m, {w, 0.13f * r}, 0.08f * r); }, kWhite);
      c.Fill(
          [=](vec2 p) {
            // One horizontal line and five upright ones, each 2.4 pixels thick, divide the white
            // into two rows of six teeth. The result is clipped to the mouth's shape.
            float d = std::abs(p.y - m.y) - 1.2f;
            for (int i = -2; i <= 2; i++)
              d = Union(d, std::abs(p.x - (m.x + static_cast<float>(i) * w * 0.36f)) - 1.2f);
            return Intersect(d, RoundBox(p, m, {w, 0.13f * r}, 0.08f * r));
          },
          Hex(0x9AA0B8));
      break;
    }
  }
  // Comes after the face, so the gloss lies over the features as well.
  Highlight(c, centre, r, 0.45f);

  if (look.extra == 2) {  // crown
    // The lower corners at base + 6 are about 69 pixels from the centre, within the ball's radius
    // of 74, so the crown sits on the ball without a gap.
    const float base = centre.y - r * 0.82f;
    const std::vector<vec2> crown{{centre.x - 42, base + 6}, {centre.x - 48, base - 44}, {centre.x - 22, base - 18},
                                  {centre.x, base - 56},     {centre.x + 22, base - 18}, {centre.x + 48, base - 44},
                                  {centre.x + 42, base + 6}};
    c.Shadow([=](vec2 p) { return Polygon(p, crown); }, {0, 3}, 3.0f, 0.35f);
    c.Fill(
        [=](vec2 p) { return Polygon(p, crown) - 1.0f; },
        [=](vec2 p) { return Mix(Shade(kGold, 0.35f), Shade(kGold, -0.2f), Smooth(base - 56.0f, base + 6.0f, p.y)); });
    // The comparison with zero is exact because dx comes straight from the literals in the list.
    for (float dx : {-28.0f, 0.0f, 28.0f}) {
      c.Fill([=](vec2 p) { return Circle(p, {centre.x + dx, base - 8.0f}, 5.5f); }, dx == 0.0f ? kCoral : kSky);
    }
  }
  return s;
}

// Bats: handle at the bottom, barrel at the top.
struct BatLook {
  Rgba body;
  Rgba grip;
  // Adds grain and the maker's mark. With both wood and metal false the bat is plain painted.
  bool wood;
  // Only strengthens the bright streak, from 0.4 to 0.75.
  bool metal;
  float barrel;  // half width of the barrel
  int decor;     // 0 none, 1 bands, 2 star, 3 bolt, 4 two-tone tip, 5 flames, 6 stripe
  // Colours the decoration; for decor 4 it is the colour of the whole tip. Decor 0 does not use
  // it.
  Rgba accent;
};

// The lambdas build on each other: halfWidth gives the profile, body turns it into a distance,
// across gives the position over the width, and cylinder shades by that position. Decorations
// reuse body for clipping and cylinder for colour, so they curve and stop with the bat.
Sprite Bat(int index, const BatLook& look) {
  Sprite s{"b" + std::to_string(index), Canvas(80, 380)};
  Canvas& c = s.canvas;
  const float cx = 40.0f;
  const float top = 14.0f;
  const float barrelEnd = 170.0f;
  const float neck = 270.0f;
  const float bottom = 350.0f;
  const float handle = 7.5f;
  // The width is constant down to barrelEnd, narrows to the neck and then stays at handle. With a
  // barrel of 19, y = 220 is halfway, giving 19 - 11.5 * 0.5 = 13.25.
  auto halfWidth = [=](float y) {
    if (y < barrelEnd) return look.barrel;
    return look.barrel + (handle - look.barrel) * Smooth(barrelEnd, neck, y);
  };
  auto body = [=](vec2 p) {
    float d = std::abs(p.x - cx) - halfWidth(p.y);
    // The straight part starts one barrel radius below top. The circle joined next fills that
    // space, so the rounded end touches y = top exactly.
    d = Intersect(d, std::max(top + look.barrel - p.y, p.y - bottom));
    d = Union(d, Circle(p, {cx, top + look.barrel}, look.barrel));
    // The knob at the end of the handle.
    return Union(d, Ellipse(p, {cx, bottom + 2.0f}, {handle + 6.0f, 7.0f}));
  };
  // Gives -1 at the left edge, 0 in the middle and 1 at the right edge. The clamp matters at the
  // knob, which is wider than the handle: 13.5 / 7.5 would be 1.8.
  auto across = [=](vec2 p) {
    return std::clamp((p.x - cx) / std::max(halfWidth(std::min(p.y, bottom)), 1.0f), -1.0f, 1.0f);
  };
  // Lit from the left: a bright streak left of the middle, dark at the right edge.
  auto cylinder = [=](vec2 p, Rgba base) {
    const float t = across(p);
    const float shine = look.metal ? 0.75f : 0.4f;
    Rgba col = Shade(base, -0.35f * Smooth(0.1f, 1.0f, t));
    // A bell curve centred at t = -0.45: the full shine there, and about a third of it 0.22
    // further to either side.
    col = Shade(col, shine * std::exp(-std::pow((t + 0.45f) / 0.22f, 2.0f)));
    return Shade(col, -0.25f * Smooth(0.7f, 1.0f, -t));
  };

  // Moved to the right as well as down, in keeping with the light from the left.
  c.Shadow(body, {4.0f, 5.0f}, 5.0f, 0.35f);
  c.Fill(body, [=](vec2 p) {
    // Later choices override earlier ones: the tip colour replaces the grain, and the grip and
    // knob replace both. The light is applied once at the end, to whichever base was chosen.
    Rgba base = look.body;
    if (look.wood) {
      // Grain: wavy lines running along the bat.
      const float g = std::sin((p.x - cx) * 0.9f + std::sin(p.y * 0.045f) * 2.5f + std::sin(p.y * 0.013f) * 4.0f);
      // Only the crests of the wave, above 0.3, darken the wood, and by 9 percent at most, so the
      // grain appears as separate thin lines.
      base = Shade(base, -0.09f * Smooth(0.3f, 1.0f, g));
    }
    if (look.decor == 4 && p.y < top + 60.0f) base = look.accent;
    if (p.y > neck - 10.0f && p.y < bottom - 4.0f) {
      // Grip tape wound at a slant.
      const float wrap = std::fmod(p.y + (p.x - cx) * 0.7f + 1000.0f, 9.0f);
      // Wrap runs from 0 to 9 down the handle, so 1.5 of every 9 pixels are dark. The 0.7 factor
      // on x shifts the pattern across the width and so tilts the lines.
      base = Shade(look.grip, wrap < 1.5f ? -0.35f : 0.0f);
    }
    if (p.y >= bottom - 4.0f) base = Shade(look.grip, -0.15f);
    return cylinder(p, base);
  });

  // Adding 1 shrinks the body by a pixel, so decorations stop just short of the outline.
  auto onBody = [=](float d, vec2 p) { return Intersect(d, body(p) + 1.0f); };
  switch (look.decor) {
    case 1:  // bands near the top of the barrel
      // Each band is 8 pixels tall: 68 to 76 and 82 to 90.
      for (float y : {72.0f, 86.0f}) {
        c.Fill([=](vec2 p) { return onBody(std::abs(p.y - y) - 4.0f, p); },
               [=](vec2 p) { return cylinder(p, look.accent); });
      }
      break;
    case 2:  // a star
      c.Fill(
          [=](vec2 p) {
            return onBody(Star(p, {cx, 95.0f}, 5, 15.0f, 6.5f), p);
          },
          [=](vec2 p) { return cylinder(p, look.accent); });
      break;
    case 3: {  // a lightning bolt
      const std::vector<vec2> bolt{{cx + 6, 50},  {cx - 9, 100}, {cx + 1, 100}, {cx - 5, 140},
                                   {cx + 10, 86}, {cx, 86},      {cx + 8, 50}};
      c.Fill([=](vec2 p) { return onBody(Polygon(p, bolt), p); }, [=](vec2 p) { return cylinder(p, look.accent); });
      break;
    }
    case 4:  // two-tone: a thin line where the colours meet
      // The height must match the top + 60 used for the tip colour in the body's paint, or the
      // line no longer covers the join.
      c.Fill([=](vec2 p) { return onBody(std::abs(p.y - (top + 60.0f)) - 1.5f, p); },
             [=](vec2 p) { return cylinder(p, kChalk); });
      break;
    case 5: {  // flames licking up from the neck
      c.Fill(
          [=](vec2 p) {
            // The flames' upper edge is a curve over the width. In the middle both cosines are 1,
            // so it lies at 150 - 55 - 10 = 85; where the first cosine is zero, it dips to about
            // 160.
            const float t = (p.x - cx) / look.barrel;
            const float tongue =
                150.0f - 55.0f * std::pow(std::abs(std::cos(t * 4.2f)), 3.0f) - 10.0f * std::cos(t * 9.0f);
            return onBody(tongue - p.y, p);
          },
          [=](vec2 p) { return cylinder(p, Mix(look.accent, kCoral, Smooth(110.0f, 190.0f, p.y))); });
      break;
    }
    case 6:  // a long stripe
      // Adding 100 below y = 258 pushes those points far outside the shape, which ends the stripe
      // 2 pixels above the grip.
      c.Fill(
          [=](vec2 p) { return onBody(std::abs(p.x - (cx + 3.0f)) - 3.5f, p) + (p.y > neck - 12.0f ? 100.0f : 0.0f); },
          [=](vec2 p) { return cylinder(p, look.accent); });
      break;
    default:
      break;
  }
  // The maker's oval on wooden bats.
  if (look.wood) {
    // A thin ring in a dark shade of the bat's own colour, drawn after the decoration and low
    // enough at y = 120 to clear the bands.
    c.Fill(
        [=](vec2 p) {
          return onBody(Ring(p, {cx, 120.0f}, 8.0f, 1.2f), p);
        },
        WithAlpha(Shade(look.body, -0.5f), 0.7f));
  }
  return s;
}

Sprite RingSprite(const std::string& name, float halfWidth, bool glow) {
  Sprite s{name, Canvas(256, 256)};
  const vec2 centre = s.canvas.Centre();
  // Subtracting halfWidth puts the outer edge at 118 for every thickness, so the rings match in
  // size when drawn at the same scale.
  const float radius = 118.0f - halfWidth;
  if (glow) {
    // Opacity is 1 along the middle of the ring and falls to zero at both of its edges.
    s.canvas.Fill([=](vec2 p) { return Ring(p, centre, radius, halfWidth); },
                  [=](vec2 p) {
                    return WithAlpha(kWhite,
                                     1.0f - Smooth(0.0f, halfWidth, std::abs(glm::length(p - centre) - radius)));
                  });
  } else {
    // A fainter ring, 2 pixels wider on each side and with a wider feather, gives the solid ring a
    // soft fringe.
    s.canvas.Fill([=](vec2 p) { return Ring(p, centre, radius, halfWidth + 2.0f); }, WithAlpha(kWhite, 0.25f), 3.0f);
    s.canvas.Fill([=](vec2 p) { return Ring(p, centre, radius, halfWidth); }, kWhite);
  }
  return s;
}

// Three layers from back to front: a wide faint halo, eight long rays and a bright core.
Sprite Flash() {
  Sprite s{"flash", Canvas(256, 256)};
  const vec2 centre = s.canvas.Centre();
  s.canvas.Fill([=](vec2 p) { return Circle(p, centre, 126.0f); },
                [=](vec2 p) {
                  const float t = glm::length(p - centre) / 126.0f;
                  // The minimum keeps the base of pow from going below zero. Edge pixels lie up to
                  // half a pixel outside the circle, where t exceeds 1, and a negative base with
                  // the exponent 2.2 gives no number.
                  return WithAlpha(kWhite, 0.55f * std::pow(1.0f - std::min(t, 1.0f), 2.2f));
                });
  s.canvas.Fill([=](vec2 p) { return Star(p, centre, 8, 124.0f, 18.0f, 0.2f); },
                [=](vec2 p) { return WithAlpha(kWhite, 1.0f - Smooth(10.0f, 124.0f, glm::length(p - centre))); }, 2.0f);
  // The core fades only to 1 - 0.6 = 0.4 at its rim; the 3-pixel feather softens the remaining
  // step.
  s.canvas.Fill([=](vec2 p) { return Circle(p, centre, 34.0f); },
                [=](vec2 p) { return WithAlpha(kWhite, 1.0f - Smooth(14.0f, 34.0f, glm::length(p - centre)) * 0.6f); },
                3.0f);
  return s;
}

Sprite Sparkle() {
  Sprite s{"sparkle", Canvas(64, 64)};
  const vec2 centre = s.canvas.Centre();
  s.canvas.Fill(
      [=](vec2 p) { return Circle(p, centre, 20.0f); },
      [=](vec2 p) { return WithAlpha(kWhite, 0.5f * (1.0f - Smooth(0.0f, 20.0f, glm::length(p - centre)))); });
  // Four tips with a small inner radius of 5 give a thin cross, drawn over the faint round glow.
  s.canvas.Fill([=](vec2 p) { return Star(p, centre, 4, 30.0f, 5.0f); }, kWhite);
  return s;
}

Sprite SoftDot(const std::string& name, int size) {
  Sprite s{name, Canvas(size, size)};
  const vec2 centre = s.canvas.Centre();
  // Leaves a pixel free on every side, so the dot never touches the canvas edge. The size must be
  // greater than 2; a size of 24 gives a radius of 11.
  const float r = static_cast<float>(size) * 0.5f - 1.0f;
  s.canvas.Fill(
      [=](vec2 p) { return Circle(p, centre, r); },
      [=](vec2 p) { return WithAlpha(kWhite, std::pow(1.0f - Smooth(0.0f, r, glm::length(p - centre)), 1.5f)); });
  return s;
}

Sprite StarSprite() {
  Sprite s{"star", Canvas(72, 72)};
  const vec2 centre{36.0f, 37.0f};
  // Adding 2 makes this the inner star. The gold rim below takes the 2 off again to get the full
  // outline, so the rim is as wide as that number.
  auto star = [=](vec2 p) { return Star(p, centre, 5, 30.0f, 13.0f) + 2.0f; };
  s.canvas.Shadow(star, {0, 3}, 3.0f, 0.35f);
  s.canvas.Fill([=](vec2 p) { return star(p) - 2.0f; }, Shade(kGold, -0.3f));
  s.canvas.Fill(star, [=](vec2 p) { return Mix(Shade(kGold, 0.3f), kGold, Smooth(10.0f, 60.0f, p.y)); });
  return s;
}

Sprite Trail() {
  Sprite s{"trail", Canvas(128, 24)};
  // A constant distance of -1 counts as fully inside, so the whole canvas is painted and the alpha
  // alone forms the trail.
  s.canvas.Fill([](vec2) { return -1.0f; },
                [](vec2 p) {
                  // Opacity fades 11 pixels above and below the middle row and rises from left to
                  // right, so the bright head is at the right end.
                  const float across = 1.0f - Smooth(0.0f, 11.0f, std::abs(p.y - 12.0f));
                  return WithAlpha(kWhite, across * Smooth(0.0f, 128.0f, p.x));
                });
  return s;
}

Sprite Coin(const std::string& name, int size) {
  Sprite s{name, Canvas(size, size)};
  // All measures are written for a 72-pixel coin and scaled by k. At size 48, k is 0.667 and the
  // radius 20.7.
  const float k = static_cast<float>(size) / 72.0f;
  const vec2 centre = vec2(36.0f, 35.0f) * k;
  const float r = 31.0f * k;
  s.canvas.Shadow([=](vec2 p) { return Circle(p, centre, r); }, vec2(0.0f, 3.0f) * k, 3.0f * k, 0.4f);
  s.canvas.Fill([=](vec2 p) { return Circle(p, centre, r); }, Hex(0xD99A1E));
  // The face is 2.5 k smaller than the coin and moved up by 1.5 k, so the dark rim is 1 k wide at
  // the top and 4 k at the bottom, which reads as thickness.
  s.canvas.Fill([=](vec2 p) { return Circle(p, centre - vec2(0, 1.5f * k), r - 2.5f * k); },
                SpherePaint(centre, r, kGold, 0.8f));
  s.canvas.Fill([=](vec2 p) { return Ring(p, centre, r * 0.74f, 1.6f * k); }, Hex(0xE0A526));
  const vec2 sc = centre + vec2(0, 1.0f * k);
  // The same star in a darker gold, 1.2 k lower, is mostly covered by the next fill; the strip
  // left below it makes the star look raised.
  s.canvas.Fill([=](vec2 p) { return Star(p - vec2(0, 1.2f * k), sc, 5, r * 0.5f, r * 0.22f); }, Hex(0xD08F12));
  s.canvas.Fill([=](vec2 p) { return Star(p, sc, 5, r * 0.5f, r * 0.22f); }, Shade(kGold, 0.4f));
  // A glint on the rim.
  s.canvas.Fill(
      [=](vec2 p) {
        // The sum of both offsets is most negative at the upper left, so this test keeps just a
        // short arc of the ring there.
        return Intersect(Ring(p, centre, r - 4.0f * k, 1.3f * k), (p.x - centre.x) + (p.y - centre.y) + r * 0.8f);
      },
      WithAlpha(kWhite, 0.8f));
  return s;
}

Sprite Panel(const std::string& name, Rgba fill, Rgba edge, float alpha, bool shadow) {
  Sprite s{name, Canvas(128, 128)};
  // The card covers y from 12 to 108, above the middle of the canvas, because the shadow needs the
  // space underneath, down to 108 + 6 + 9 = 123.
  const vec2 centre{64.0f, 60.0f};
  const vec2 half{48.0f, 48.0f};
  auto card = [=](vec2 p) { return RoundBox(p, centre, half, 26.0f); };
  if (shadow) s.canvas.Shadow(card, {0, 6}, 9.0f, 0.45f);
  s.canvas.Fill(card, WithAlpha(edge, alpha));
  // The fill starts 2.5 pixels inside the edge colour, which stays visible as a border line.
  s.canvas.Fill([=](vec2 p) { return card(p) + 2.5f; },
                [=](vec2 p) {
                  return WithAlpha(Mix(Shade(fill, 0.04f), Shade(fill, -0.04f), Smooth(12.0f, 108.0f, p.y)), alpha);
                });
  // The borders must enclose the rounded corners, or stretching would distort them. The left
  // corner ends at 16 + 26 = 42, within 44, and the top one at 12 + 26 = 38, within 40. The bottom
  // border is larger as it also holds the shadow. Change them together with half, centre or
  // radius.
  s.border[0] = s.border[2] = 44;
  s.border[1] = 48;
  s.border[3] = 40;
  return s;
}

Sprite Card(const std::string& name, Rgba fill, Rgba edge, float edgeWidth) {
  Sprite s{name, Canvas(168, 208)};
  const vec2 centre{84.0f, 100.0f};
  const vec2 half{72.0f, 92.0f};
  auto card = [=](vec2 p) { return RoundBox(p, centre, half, 22.0f); };
  s.canvas.Shadow(card, {0, 5}, 7.0f, 0.4f);
  s.canvas.Fill(card, edge);
  // The inset grows inwards from a fixed outline, so a card with a 6-pixel edge has the same outer
  // size as one with 2.
  s.canvas.Fill([=](vec2 p) { return card(p) + edgeWidth; },
                [=](vec2 p) { return Mix(Shade(fill, 0.06f), Shade(fill, -0.06f), Smooth(8.0f, 200.0f, p.y)); });
  // Sized like the panel's borders: the corners end at 12 + 22 = 34 from the side and 8 + 22 = 30
  // from the top.
  s.border[0] = s.border[2] = 36;
  s.border[1] = 40;
  s.border[3] = 32;
  return s;
}

Sprite Button(const std::string& name, Rgba colour) {
  Sprite s{name, Canvas(176, 112)};
  const vec2 centre{88.0f, 52.0f};
  const vec2 half{76.0f, 38.0f};
  auto pill = [=](vec2 p) { return RoundBox(p, centre, half, 34.0f); };
  // The offset of 9 is more than the 6 of the lip, so the shadow still shows beneath it.
  s.canvas.Shadow(pill, {0, 9}, 7.0f, 0.4f);
  // The lip underneath gives the button its depth.
  s.canvas.Fill([=](vec2 p) { return pill(p - vec2(0, 6)); }, Shade(colour, -0.32f));
  s.canvas.Fill(pill,
                [=](vec2 p) { return Mix(Shade(colour, 0.12f), Shade(colour, -0.06f), Smooth(14.0f, 90.0f, p.y)); });
  // Gloss on the upper half.
  s.canvas.Fill(
      [=](vec2 p) {
        // The gloss spans y 20 to 48, above the button's middle at 52, and is held 3 pixels inside
        // the outline.
        return Intersect(RoundBox(p, centre - vec2(0, 18), {half.x - 12.0f, 14.0f}, 14.0f), pill(p) + 3.0f);
      },
      WithAlpha(kWhite, 0.22f), 2.0f);
  // The side borders contain the round ends, which reach 12 + 34 = 46 pixels in.
  s.border[0] = s.border[2] = 48;
  s.border[1] = 56;
  s.border[3] = 40;
  return s;
}

Sprite RoundButton() {
  Sprite s{"button_round", Canvas(136, 144)};
  const vec2 centre{68.0f, 64.0f};
  auto disc = [=](vec2 p) { return Circle(p, centre, 56.0f); };
  s.canvas.Shadow(disc, {0, 10}, 7.0f, 0.4f);
  s.canvas.Fill([=](vec2 p) { return disc(p - vec2(0, 6)); }, Shade(kGold, -0.32f));
  s.canvas.Fill(disc,
                [=](vec2 p) { return Mix(Shade(kGold, 0.15f), Shade(kGold, -0.05f), Smooth(10.0f, 120.0f, p.y)); });
  s.canvas.Fill(
      [=](vec2 p) {
        // A flattened ellipse in the upper part takes the place of the pill-shaped gloss, clipped
        // 3 pixels inside the disc.
        return Intersect(Ellipse(p, centre - vec2(0, 24), {38.0f, 20.0f}), disc(p) + 3.0f);
      },
      WithAlpha(kWhite, 0.22f), 2.0f);
  return s;
}

Sprite Banner(const std::string& name, Rgba colour) {
  Sprite s{name, Canvas(560, 168)};
  const Rgba dark = Shade(colour, -0.4f);
  const Rgba edge = Shade(colour, -0.25f);
  for (int side = -1; side <= 1; side += 2) {
    // Mirrors the tail. This reverses the order in which the corners go round, which Polygon
    // accepts.
    const float sx = static_cast<float>(side);
    const float cx = 280.0f;
    // A tail with a notch, tucked behind the body.
    const std::vector<vec2> tail{{cx + sx * 200.0f, 58.0f},
                                 {cx + sx * 270.0f, 58.0f},
                                 {cx + sx * 238.0f, 92.0f},
                                 {cx + sx * 270.0f, 126.0f},
                                 {cx + sx * 200.0f, 126.0f}};
    // The tails start 200 pixels from the middle while the body reaches 222, so the body drawn
    // later covers their inner ends.
    s.canvas.Shadow([=](vec2 p) { return Polygon(p, tail); }, {0, 6}, 6.0f, 0.35f);
    s.canvas.Fill([=](vec2 p) { return Polygon(p, tail); }, edge);
    const std::vector<vec2> fold{{cx + sx * 200.0f, 112.0f}, {cx + sx * 230.0f, 126.0f}, {cx + sx * 200.0f, 126.0f}};
    s.canvas.Fill([=](vec2 p) { return Polygon(p, fold); }, dark);
  }
  auto body = [](vec2 p) { return RoundBox(p, {280.0f, 76.0f}, {222.0f, 50.0f}, 14.0f); };
  s.canvas.Shadow(body, {0, 7}, 7.0f, 0.4f);
  s.canvas.Fill(body, edge);
  s.canvas.Fill([=](vec2 p) { return body(p) + 4.0f; },
                [=](vec2 p) { return Mix(Shade(colour, 0.18f), Shade(colour, -0.05f), Smooth(26.0f, 126.0f, p.y)); });
  // A light line near the top and a dark one near the bottom, each 3 pixels thick and ending 8
  // pixels inside the body.
  s.canvas.Fill([=](vec2 p) { return Intersect(body(p) + 8.0f, std::abs(p.y - 40.0f) - 1.5f); },
                WithAlpha(kWhite, 0.45f));
  s.canvas.Fill([=](vec2 p) { return Intersect(body(p) + 8.0f, std::abs(p.y - 112.0f) - 1.5f); },
                WithAlpha(dark, 0.45f));
  return s;
}

// Icons: white on transparent with a soft shadow, so they read on any button, unless coloured.
Sprite IconSprite(const std::string& name, const Sdf& shape, Rgba colour = kWhite) {
  // The shape must be laid out for this 96-pixel canvas, with some space below for the shadow's
  // offset and blur.
  Sprite s{name, Canvas(96, 96)};
  s.canvas.Shadow(shape, {0, 3}, 3.0f, 0.35f);
  s.canvas.Fill(shape, colour);
  return s;
}

Sprite IconPlay() {
  const std::vector<vec2> tri{{32, 20}, {32, 76}, {78, 48}};
  // The 5 pixels taken off the distance round the triangle's corners.
  return IconSprite("icon_play", [=](vec2 p) { return Polygon(p, tri) - 5.0f; });
}

Sprite IconShop() {
  return IconSprite("icon_shop", [](vec2 p) {
    const std::vector<vec2> bag{{20, 34}, {76, 34}, {80, 82}, {16, 82}};
    const float body = Polygon(p, bag) - 3.0f;
    const float handle = Intersect(Ring(p, {48, 34}, 15.0f, 3.5f), p.y - 36.0f);
    const float slot = Intersect(Ring(p, {48, 46}, 9.0f, 3.0f), 46.0f - p.y);
    // The slot is cut from the bag before the handle is joined, so the cut cannot remove part of
    // the handle.
    return Union(Subtract(body, slot), handle);
  });
}

Sprite IconClose() {
  Sprite s{"icon_close", Canvas(96, 96)};
  const vec2 c{48.0f, 46.0f};
  s.canvas.Shadow([=](vec2 p) { return Circle(p, c, 38.0f); }, {0, 4}, 4.0f, 0.4f);
  s.canvas.Fill([=](vec2 p) { return Circle(p, c, 38.0f); }, Shade(kCoral, -0.2f));
  // The lighter disc is 3 pixels smaller than the dark one beneath, which leaves a rim.
  s.canvas.Fill([=](vec2 p) { return Circle(p, c, 35.0f); },
                [=](vec2 p) { return Mix(Shade(kCoral, 0.1f), kCoral, Smooth(10, 80, p.y)); });
  s.canvas.Fill(
      [=](vec2 p) {
        return Union(Segment(p, c - vec2(14), c + vec2(14), 5.5f),
                     Segment(p, c + vec2(-14, 14), c + vec2(14, -14), 5.5f));
      },
      kWhite);
  return s;
}

Sprite IconVideo() {
  return IconSprite("icon_video", [](vec2 p) {
    const float body = RoundBox(p, {40, 48}, {24, 18}, 7.0f);
    const std::vector<vec2> lens{{62, 44}, {82, 32}, {82, 64}, {62, 52}};
    return Union(body, Polygon(p, lens) - 2.0f);
  });
}

Sprite IconLock() {
  Sprite s{"icon_lock", Canvas(96, 96)};
  // Only the ring's upper part is kept. The legs continue it downwards: they are centred at x = 31
  // and 65, which is 48 plus and minus the ring's radius of 17, and have its half width of 5.
  auto shackle = [](vec2 p) { return Intersect(Ring(p, {48, 40}, 17.0f, 5.0f), p.y - 44.0f); };
  auto legs = [](vec2 p) { return Union(RoundBox(p, {31, 46}, {5, 6}, 0), RoundBox(p, {65, 46}, {5, 6}, 0)); };
  auto body = [](vec2 p) { return RoundBox(p, {48, 62}, {27, 21}, 7.0f); };
  // One shadow is cast from the joined outline, because separate shadows would add up where the
  // parts overlap.
  s.canvas.Shadow([=](vec2 p) { return Union(Union(shackle(p), legs(p)), body(p)); }, {0, 3}, 3.0f, 0.35f);
  // Comes before the body, which then hides the lower ends of the legs.
  s.canvas.Fill([=](vec2 p) { return Union(shackle(p), legs(p)); }, Hex(0xC7CBD9));
  s.canvas.Fill(body, [](vec2 p) { return Mix(Shade(kGold, 0.2f), Shade(kGold, -0.15f), Smooth(42, 84, p.y)); });
  s.canvas.Fill(
      [](vec2 p) {
        return Union(Circle(p, {48, 58}, 5.0f), Segment(p, {48, 58}, {48, 70}, 2.5f));
      },
      Shade(kGold, -0.55f));
  return s;
}

Sprite IconCheck() {
  return IconSprite(
      "icon_check",
      [](vec2 p) {
        // Both strokes share the point (40, 68), and their round ends make a smooth joint there.
        return Union(Segment(p, {22, 50}, {40, 68}, 7.0f), Segment(p, {40, 68}, {74, 28}, 7.0f));
      },
      kLime);
}

Sprite IconPause() {
  return IconSprite("icon_pause", [](vec2 p) {
    return Union(RoundBox(p, {35, 48}, {9, 26}, 4), RoundBox(p, {61, 48}, {9, 26}, 4));
  });
}

// A gear: a toothed wheel with a hole, for the settings button.
Sprite IconSettings() {
  return IconSprite("icon_settings", [](vec2 p) {
    const vec2 c{48, 48};
    // The star's tips at 40 are cut off by the circle of 35, which turns them into blunt teeth.
    // Its valleys at 24 disappear under the hub of 25.
    const float wheel = Union(Circle(p, c, 25.0f), Intersect(Star(p, c, 8, 40.0f, 24.0f), Circle(p, c, 35.0f)));
    return Subtract(wheel, Circle(p, c, 11.0f));
  });
}

// The pause panel's toggles: the switch on in navy; off, faded, with a coral stroke across.
Sprite ToggleIcon(const std::string& name, const Sdf& shape, bool on) {
  Sprite s{name, Canvas(96, 96)};
  if (on) {
    s.canvas.Fill(shape, kNavy);
    return s;
  }
  auto stroke = [](vec2 p) { return Segment(p, {18, 18}, {78, 78}, 6.0f); };
  // The cut is 4 pixels wider than the stroke on each side, so a clear gap separates the coral
  // line from the faded shape.
  s.canvas.Fill([=](vec2 p) { return Subtract(shape(p), stroke(p) - 4.0f); }, WithAlpha(kNavy, 0.45f));
  s.canvas.Fill(stroke, kCoral);
  return s;
}

float MusicNotes(vec2 p) {
  // Each stem stands 10 pixels to the right of its note's centre, near the edge of the
  // 12-pixel-wide head, and the beam joins both stems at the top.
  const float heads = Union(Ellipse(p, {30, 70}, {12, 9}), Ellipse(p, {66, 62}, {12, 9}));
  const float stems = Union(Segment(p, {40, 70}, {40, 26}, 3.5f), Segment(p, {76, 62}, {76, 18}, 3.5f));
  const std::vector<vec2> beam{{38, 22}, {78, 13}, {78, 26}, {38, 35}};
  return Union(Union(heads, stems), Polygon(p, beam));
}

float Speaker(vec2 p) {
  const std::vector<vec2> cone{{34, 38}, {54, 20}, {54, 76}, {34, 58}};
  const float body = Union(RoundBox(p, {26, 48}, {10, 11}, 2.0f), Polygon(p, cone));
  // Two rings around one centre, kept only to the right of x = 60, become the sound waves.
  const float waves = Intersect(Union(Ring(p, {54, 48}, 14.0f, 3.5f), Ring(p, {54, 48}, 27.0f, 3.5f)), 60.0f - p.x);
  return Union(body, waves);
}

Sprite BarBackground() {
  Sprite s{"bar_bg", Canvas(64, 40)};
  auto bar = [](vec2 p) { return RoundBox(p, {32, 20}, {30, 16}, 16.0f); };
  s.canvas.Fill(bar, WithAlpha(Hex(0x0B0F24), 0.85f));
  // A shade along the top inside edge reads as a groove.
  s.canvas.Fill([=](vec2 p) { return Intersect(bar(p) + 2.0f, p.y - 10.0f); },
                [](vec2 p) { return WithAlpha(kIndigo, 0.9f * Smooth(10.0f, 30.0f, p.y)); });
  // The ends are half circles that finish at x = 18, inside the border of 20. Top and bottom
  // borders take 38 of the 40 rows, so this sprite is meant to stretch sideways.
  s.border[0] = s.border[2] = 20;
  s.border[1] = s.border[3] = 19;
  return s;
}

Sprite BarFill() {
  Sprite s{"bar_fill", Canvas(56, 32)};
  auto bar = [](vec2 p) { return RoundBox(p, {28, 16}, {26, 12}, 12.0f); };
  // White to pale grey, so a tint applied when drawing would keep its hue.
  s.canvas.Fill(bar, [](vec2 p) { return Mix(kWhite, Hex(0xD9DCE8), Smooth(6.0f, 28.0f, p.y)); });
  s.canvas.Fill([=](vec2 p) { return Intersect(bar(p) + 3.0f, std::abs(p.y - 10.0f) - 2.0f); },
                WithAlpha(kWhite, 0.9f));
  // The round ends finish at 2 + 12 = 14, inside the border of 16.
  s.border[0] = s.border[2] = 16;
  s.border[1] = s.border[3] = 15;
  return s;
}

Sprite Sky() {
  // The colour depends on y alone, so a narrow strip is enough and can be stretched to any width.
  Sprite s{"sky", Canvas(16, 256)};
  s.canvas.Fill([](vec2) { return -1.0f; }, [](vec2 p) { return Mix(kNavy, kIndigo, Smooth(0.0f, 256.0f, p.y)); });
  return s;
}

Sprite Solid() {
  Sprite s{"white", Canvas(16, 16)};
  s.canvas.Fill([](vec2) { return -1.0f; }, kWhite);
  s.border[0] = s.border[1] = s.border[2] = s.border[3] = 4;
  return s;
}

Sprite StadiumLight() {
  Sprite s{"light", Canvas(160, 160)};
  const vec2 c = s.canvas.Centre();
  s.canvas.Fill([=](vec2 p) { return Circle(p, c, 79.0f); },
                [=](vec2 p) {
                  // Squaring the fade makes the light drop quickly near the lamp and die out
                  // gently towards the rim.
                  return WithAlpha(Hex(0xFFF1C2),
                                   0.75f * std::pow(1.0f - Smooth(0.0f, 79.0f, glm::length(p - c)), 2.0f));
                });
  s.canvas.Fill([=](vec2 p) { return Circle(p, c, 14.0f); }, Hex(0xFFFBEA), 2.0f);
  return s;
}

Sprite HomePlate() {
  Sprite s{"home_plate", Canvas(112, 80)};
  const std::vector<vec2> plate{{14, 14}, {98, 14}, {98, 40}, {56, 66}, {14, 40}};
  s.canvas.Shadow([=](vec2 p) { return Polygon(p, plate); }, {0, 4}, 4.0f, 0.35f);
  s.canvas.Fill([=](vec2 p) { return Polygon(p, plate); }, Shade(kChalk, -0.15f));
  // The lighter face lies 3 pixels inside the darker plate, leaving a rim all round.
  s.canvas.Fill([=](vec2 p) { return Polygon(p, plate) + 3.0f; }, kChalk);
  return s;
}

Sprite ShadowOval() {
  Sprite s{"shadow", Canvas(128, 48)};
  const vec2 c = s.canvas.Centre();
  s.canvas.Fill(
      [=](vec2 p) {
        return Ellipse(p, c, {62.0f, 22.0f});
      },
      [=](vec2 p) {
        // Dividing by the radii maps the oval to a unit circle, so the fade from 0.6 to zero
        // follows its outline evenly in both directions.
        return WithAlpha(Hex(0x05081A), 0.6f * (1.0f - Smooth(0.0f, 1.0f, glm::length((p - c) / vec2(62.0f, 22.0f)))));
      });
  return s;
}

}  // namespace

// The names become the keys of the sprite table, so they must be unique: a repeated one would
// replace the earlier entry. The order of the list also affects the atlas, because sprites of
// equal height are placed in this order.
std::vector<Sprite> DrawGameSprites() {
  std::vector<Sprite> sprites;
  sprites.push_back(Ball());
  // The columns are colour, mouth, brows and extra. A row's position gives the sprite its name,
  // from "c0b" to "c7b", so inserting or moving rows renames the bosses after it.
  const BossLook bosses[] = {
      {kCoral, 1, 1.0f, 0},         {kSky, 0, 0.6f, 3},          {kLime, 2, 1.2f, 0},
      {kGold, 3, 0.8f, 2},          {Hex(0x9B6BFF), 6, 1.4f, 1}, {Hex(0x5A63D8), 7, 1.0f, 4},
      {Hex(0xFF8FB1), 4, -0.4f, 0}, {Hex(0x6F7E94), 5, 0.9f, 3},
  };
  for (int i = 0; i < static_cast<int>(std::size(bosses)); i++) sprites.push_back(Boss(i, bosses[i]));

  const Rgba black = Hex(0x22252E);
  // Position gives the name here too, from "b0" to "b8". The columns are body, grip, wood, metal,
  // barrel half width, decor and accent.
  const BatLook bats[] = {
      {Hex(0xE6C690), black, true, false, 19.0f, 0, kChalk},          // ash, the starter
      {Hex(0xC98B4E), Hex(0xC9302C), true, false, 20.0f, 1, kCoral},  // maple with red bands
      {Hex(0x6B4226), kGold, true, false, 21.0f, 1, kGold},           // walnut with gold
      {Hex(0xC8D0DA), kNavy, false, true, 20.0f, 6, kSky},            // aluminium
      {kGold, kNavy, false, true, 21.0f, 2, kChalk},                  // gold with a star
      {kCoral, kChalk, false, false, 22.0f, 1, kChalk},               // coral
      {kSky, kNavy, false, false, 22.0f, 3, kGold},                   // sky with a bolt
      {kLime, black, false, false, 23.0f, 4, Hex(0x2E8B57)},          // lime, two-tone
      {Hex(0x2B2E3A), kGold, false, true, 24.0f, 5, kGold},           // black with flames
  };
  for (int i = 0; i < static_cast<int>(std::size(bats)); i++) sprites.push_back(Bat(i, bats[i]));

  sprites.push_back(RingSprite("ring_thin", 2.5f, false));
  sprites.push_back(RingSprite("ring_thick", 6.0f, false));
  sprites.push_back(RingSprite("ring_glow", 12.0f, true));
  sprites.push_back(Flash());
  sprites.push_back(Sparkle());
  sprites.push_back(SoftDot("glow", 64));
  sprites.push_back(SoftDot("dot", 24));
  sprites.push_back(StarSprite());
  sprites.push_back(Trail());
  sprites.push_back(Coin("coin", 72));
  sprites.push_back(Coin("icon_coin", 48));
  sprites.push_back(Panel("panel", kChalk, Shade(kChalk, -0.12f), 1.0f, true));
  sprites.push_back(Panel("panel_dark", Hex(0x1E2550), Hex(0x4A52A0), 0.92f, true));
  sprites.push_back(Card("card", kChalk, Shade(kChalk, -0.12f), 2.0f));
  sprites.push_back(Card("card_selected", kChalk, kGold, 6.0f));
  sprites.push_back(Card("card_locked", Hex(0x3A406E), Hex(0x2A2F6B), 2.0f));
  sprites.push_back(Button("button", kGold));
  sprites.push_back(Button("button_coral", kCoral));
  sprites.push_back(Button("button_sky", kSky));
  sprites.push_back(Button("button_lime", kLime));
  sprites.push_back(Button("button_disabled", Hex(0x8A8FA8)));
  sprites.push_back(RoundButton());
  sprites.push_back(Banner("banner", kChalk));
  sprites.push_back(Banner("banner_nice", kSky));
  sprites.push_back(Banner("banner_great", kLime));
  sprites.push_back(Banner("banner_homerun", kCoral));
  sprites.push_back(Banner("banner_perfect", kGold));
  sprites.push_back(IconPlay());
  sprites.push_back(IconShop());
  sprites.push_back(IconClose());
  sprites.push_back(IconVideo());
  sprites.push_back(IconLock());
  sprites.push_back(IconCheck());
  sprites.push_back(IconPause());
  sprites.push_back(IconSettings());
  // Each shape is drawn in both states, so the on and off icons differ only in what ToggleIcon
  // does to them.
  for (const bool on : {true, false}) {
    sprites.push_back(ToggleIcon(on ? "icon_music_on" : "icon_music_off", MusicNotes, on));
    sprites.push_back(ToggleIcon(on ? "icon_sound_on" : "icon_sound_off", Speaker, on));
  }
  sprites.push_back(BarBackground());
  sprites.push_back(BarFill());
  sprites.push_back(Sky());
  sprites.push_back(Solid());
  sprites.push_back(StadiumLight());
  sprites.push_back(HomePlate());
  sprites.push_back(ShadowOval());
  return sprites;
}

}  // namespace tools
