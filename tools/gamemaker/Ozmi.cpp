#include "gamemaker/Ozmi.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include "gamemaker/Figure.h"

namespace gamemaker {

using media::Color;
using media::Point;
using media::Shape;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGround = 510; // the lowest edge of a planted shoe: row 509 is its last, the scene's y 538
constexpr double kInk = 3.5;
constexpr double kThigh = 70;
constexpr double kShin = 68;
constexpr double kUpperArm = 46;
constexpr double kForearm = 42;
constexpr double kTorso = 82;
constexpr double kJumpHeight = 150;
constexpr double kShoeWidth = 24;
constexpr double kSockWidth = 26;
// Limbs sit a little off the body's middle line: the near ones forward, the far ones back.
constexpr double kNearSide = 4;
constexpr double kFarSide = -6;

const Color kInkColor = media::rgb(0x1E1533);
const Color kSkin = media::rgb(0xFFDCC7);
const Color kHair = media::rgb(0x7B5CF0);
const Color kHairLight = media::rgb(0xA996FF);
const Color kHoodie = media::rgb(0xFFC23C);
const Color kHoodieShade = media::rgb(0xE89B1E);
const Color kShorts = media::rgb(0x2E3A59);
const Color kSock = media::rgb(0xF4F4FA);
const Color kStripe = media::rgb(0x2CC9B5);
const Color kShoe = media::rgb(0xFF5A6E);
const Color kSole = media::rgb(0xFFFFFF);
const Color kPhones = media::rgb(0xF7F7FF);
const Color kEye = media::rgb(0x2D1B4E);
const Color kIris = media::rgb(0x2CC9B5);
const Color kBlush = media::rgb(0xFF8FA3, 0.55);

// Limbs on the far side are a little darker.
Color far(Color c) { return media::mix(c, kInkColor, 0.22); }

struct Leg {
  double thigh; // from straight down, forward positive
  double knee;  // bend: the shin turns back by this much
  double foot;  // extra turn of the foot, toe down positive
};

struct Arm {
  double shoulder; // from straight down, forward positive
  double elbow;    // bend: the forearm turns forward by this much
};

struct Pose {
  Leg nearLeg;
  Leg farLeg;
  Arm nearArm;
  Arm farArm;
  double lean = 0.2;      // of the torso, forward positive
  double lift = 0;        // height of the hips above where a planted pose puts them
  bool planted = true;    // the lower foot stands on the ground
  double headTilt = 0;
  double tailSwing = 0;   // the ponytail's turn, up positive
  double hipX = 100;
  bool singing = true;    // mouth open
};

Point along(Point from, double angle, double length) {
  return {from.x + length * std::sin(angle), from.y + length * std::cos(angle)};
}

struct LegShape {
  Point hip;
  Point knee;
  Point ankle;
  double shin;
  double footAngle; // of the sole against the x axis, toe down positive
};

LegShape placeLeg(Point hip, const Leg& leg) {
  LegShape s{hip, along(hip, leg.thigh, kThigh), {}, leg.thigh - leg.knee, 0};
  s.ankle = along(s.knee, s.shin, kShin);
  s.footAngle = -s.shin * 0.8 + leg.foot;
  return s;
}

Point footPoint(const LegShape& leg, double forward, double down) {
  const double c = std::cos(leg.footAngle);
  const double s = std::sin(leg.footAngle);
  return {leg.ankle.x + forward * c - down * s, leg.ankle.y + forward * s + down * c};
}

// The shoe's body is a stroke from the heel to the toe.
Point heel(const LegShape& leg) { return footPoint(leg, -6, 0); }
Point toe(const LegShape& leg) { return footPoint(leg, 24, 2); }

// How far below the hip the shoe's outline reaches, for standing a planted pose on the ground. A
// flat foot lets the sock's rounded end, a little wider than the shoe, dip below the sole.
double soleDepth(const Leg& leg) {
  const LegShape s = placeLeg({0, 0}, leg);
  return std::max({heel(s).y + kShoeWidth / 2, toe(s).y + kShoeWidth / 2, s.ankle.y + kSockWidth / 2}) + kInk;
}

void drawLeg(media::Canvas& canvas, const Leg& leg, Point hip, bool isFar) {
  const LegShape s = placeLeg(hip, leg);
  auto shade = [&](Color c) { return isFar ? far(c) : c; };
  draw(canvas, limb(s.hip, s.knee, 30, kInk), shade(kSkin), kInkColor);
  draw(canvas, limb(s.knee, s.ankle, 25, kInk), shade(kSkin), kInkColor);
  // A long sock from below the knee, with a stripe at its top.
  const Point sockTop = along(s.knee, s.shin, kShin * 0.35);
  draw(canvas, limb(sockTop, s.ankle, kSockWidth, kInk), shade(kSock), kInkColor);
  canvas.fill(Shape::capsule(along(s.knee, s.shin, kShin * 0.4), along(s.knee, s.shin, kShin * 0.47), 22), shade(kStripe));
  // The shoe: a rounded body towards the toe and a white sole.
  draw(canvas, limb(heel(s), toe(s), kShoeWidth, kInk), shade(kShoe), kInkColor);
  canvas.fill(Shape::capsule(footPoint(s, -8, 9), footPoint(s, 27, 9), 7), shade(kSole));
  canvas.fill(Shape::capsule(footPoint(s, 4, -6), footPoint(s, 14, -4), 4), media::rgb(0xFFFFFF, 0.7));
}

void drawArm(media::Canvas& canvas, const Arm& arm, Point shoulder, bool isFar) {
  auto shade = [&](Color c) { return isFar ? far(c) : c; };
  const Point elbow = along(shoulder, arm.shoulder, kUpperArm);
  const Point wrist = along(elbow, arm.shoulder + arm.elbow, kForearm);
  draw(canvas, limb(shoulder, elbow, 25, kInk), shade(kHoodie), kInkColor);
  draw(canvas, limb(elbow, along(elbow, arm.shoulder + arm.elbow, kForearm * 0.55), 23, kInk), shade(kHoodie), kInkColor);
  canvas.fill(Shape::capsule(along(elbow, arm.shoulder + arm.elbow, kForearm * 0.5),
                             along(elbow, arm.shoulder + arm.elbow, kForearm * 0.58), 23),
              shade(kHoodieShade));
  draw(canvas, limb(along(elbow, arm.shoulder + arm.elbow, kForearm * 0.62), wrist, 15, kInk), shade(kSkin), kInkColor);
  draw(canvas, ball(along(wrist, arm.shoulder + arm.elbow, 3), 11, kInk), shade(kSkin), kInkColor);
}

// Points of the ponytail, from the tie backwards, curling down.
std::vector<Point> tailPoints(Point tie, double swing) {
  std::vector<Point> points{tie};
  double angle = kPi * 0.66 - swing; // from straight up, turning back and down
  Point p = tie;
  for (int i = 0; i < 7; ++i) {
    p = {p.x - 13 * std::sin(angle), p.y - 13 * std::cos(angle)};
    points.push_back(p);
    angle += 0.07;
  }
  return points;
}

void drawHead(media::Canvas& canvas, Point centre, double tilt, double swing, bool singing) {
  auto at = [&](double dx, double dy) {
    const double c = std::cos(tilt);
    const double s = std::sin(tilt);
    return Point{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
  };
  // The ponytail and the back of the hair first.
  const Point tie = at(-34, -28);
  draw(canvas, tapered(tailPoints(tie, swing), 34, 10, kInk), kHair, kInkColor);
  const std::vector<Point> tail = tailPoints(tie, swing);
  canvas.fill(Shape::polyline({tail[1], tail[2], tail[3]}, 5), kHairLight);
  draw(canvas, oval(at(-6, -4), 50, 50, 0, kInk), kHair, kInkColor);
  // Face.
  draw(canvas, oval(at(6, 6), 41, 42, tilt, kInk), kSkin, kInkColor);
  // Bangs: a cap over the forehead with three locks hanging into it.
  const Shape cap = ellipse(at(-2, -14), 50, 36, tilt) - ellipse(at(22, 14), 36, 26, tilt);
  const Shape locks = Shape::polygon({at(4, -10), at(18, 12), at(22, -12)}) |
                      Shape::polygon({at(22, -14), at(38, 4), at(40, -16)}) |
                      Shape::polygon({at(-10, -12), at(-2, 14), at(8, -10)});
  const Shape bangs = cap | locks;
  canvas.fill(bangs | Shape::circle(at(-8, -6), 8), kInkColor);
  canvas.fill(ellipse(at(-2, -14), 48, 34, tilt) - ellipse(at(22, 14), 38, 28, tilt), kHair);
  canvas.fill(Shape::polygon({at(6, -8), at(18, 9), at(20, -11)}) | Shape::polygon({at(24, -12), at(36, 1), at(38, -14)}) |
                  Shape::polygon({at(-8, -10), at(-2, 10), at(6, -9)}),
              kHair);
  canvas.fill(Shape::polyline({at(-30, -30), at(-12, -40), at(8, -42)}, 6), kHairLight);
  // Eyes: the near one large, the far one narrower, each with a light.
  for (const auto& [dx, rx] : {std::pair{16.0, 8.5}, std::pair{37.0, 6.0}}) {
    canvas.fill(ellipse(at(dx, 10), rx, 13, tilt), kEye);
    canvas.fill(ellipse(at(dx, 15), rx * 0.72, 7, tilt), kIris);
    canvas.fill(Shape::circle(at(dx + rx * 0.25, 4), rx * 0.45), media::rgb(0xFFFFFF));
    canvas.fill(Shape::circle(at(dx - rx * 0.3, 18), rx * 0.2), media::rgb(0xFFFFFF, 0.8));
  }
  canvas.fill(Shape::capsule(at(8, -7), at(22, -9), 3), kEye);  // brows
  canvas.fill(Shape::capsule(at(32, -9), at(41, -8), 3), kEye);
  canvas.fill(ellipse(at(8, 26), 8, 4.5, tilt), kBlush);
  canvas.fill(ellipse(at(40, 25), 5, 4, tilt), kBlush);
  if (singing) {
    canvas.fill(ellipse(at(28, 32), 6, 5, tilt), kEye);
    canvas.fill(ellipse(at(28, 35), 3.5, 2, tilt), media::rgb(0xFF7A8E));
  } else {
    canvas.fill(Shape::polyline({at(22, 31), at(28, 34), at(34, 31)}, 3), kEye);
  }
  // Headphones: a band over the hair, a cup on the ear and a microphone by the mouth.
  std::vector<Point> band;
  for (int i = 0; i <= 10; ++i) {
    const double a = kPi * (1.08 + 0.62 * i / 10.0);
    band.push_back(at(-8 + 54 * std::cos(a), -2 + 54 * std::sin(a)));
  }
  draw(canvas, {Shape::polyline(band, 9), Shape::polyline(band, 9 + 2 * kInk)}, kPhones, kInkColor);
  draw(canvas, oval(at(-20, 6), 12, 17, tilt, kInk), kShoe, kInkColor);
  canvas.fill(ellipse(at(-18, 6), 6, 10, tilt), kPhones);
  const std::vector<Point> boom{at(-14, 20), at(0, 36), at(16, 42)};
  draw(canvas, {Shape::polyline(boom, 4), Shape::polyline(boom, 4 + 2 * kInk)}, kInkColor, kInkColor);
  draw(canvas, ball(at(18, 42), 5, 2), kShoe, kInkColor);
}

media::Canvas drawPose(const Pose& pose) {
  media::Canvas canvas(kOzmiFrameWidth, kOzmiFrameHeight);
  const double depth = std::max(soleDepth(pose.nearLeg) + kNearSide * std::sin(pose.lean),
                                soleDepth(pose.farLeg) + kFarSide * std::sin(pose.lean));
  const Point hip{pose.hipX, (pose.planted ? kGround - depth : kGround - 150) - pose.lift};
  const Point up{std::sin(pose.lean), -std::cos(pose.lean)};
  const Point across{std::cos(pose.lean), std::sin(pose.lean)};
  const Point shoulder{hip.x + up.x * kTorso, hip.y + up.y * kTorso};
  auto from = [](Point p, Point dir, double length) { return Point{p.x + dir.x * length, p.y + dir.y * length}; };

  drawArm(canvas, pose.farArm, from(shoulder, across, kFarSide), true);
  drawLeg(canvas, pose.farLeg, from(hip, across, kFarSide), true);
  // Shorts, then the hoodie with its hood behind the neck.
  draw(canvas, oval(from(hip, up, 2), 33, 22, pose.lean, kInk), kShorts, kInkColor);
  const Point headCentre = from(shoulder, {std::sin(pose.lean * 0.5 + pose.headTilt), -std::cos(pose.lean * 0.5 + pose.headTilt)}, 50);
  draw(canvas, oval(from(shoulder, across, -16), 20, 16, pose.lean, kInk), kHoodieShade, kInkColor);
  const std::vector<Point> body{from(from(hip, up, 10), across, -30), from(from(hip, up, -6), across, -32),
                                from(from(hip, up, -10), across, 30), from(from(hip, up, 10), across, 28),
                                from(from(shoulder, up, 2), across, 23), from(from(shoulder, up, 8), across, -24)};
  draw(canvas, outlined(Shape::polygon(body), body, kInk), kHoodie, kInkColor);
  // Hem band and a pocket give the hoodie its shape.
  canvas.fill(Shape::capsule(from(from(hip, up, -2), across, -26), from(from(hip, up, -4), across, 24), 8), kHoodieShade);
  const std::vector<Point> pocket{from(from(hip, up, 8), across, -6), from(from(hip, up, 8), across, 20),
                                  from(from(hip, up, 30), across, 14), from(from(hip, up, 30), across, 0)};
  canvas.fill(Shape::polyline({pocket[0], pocket[3], pocket[2], pocket[1]}, 3), kHoodieShade);
  canvas.fill(Shape::capsule(from(from(shoulder, up, -2), across, 10), from(from(shoulder, up, -20), across, 13), 3), kPhones);
  draw(canvas, limb(shoulder, from(shoulder, up, 20), 18, kInk), kSkin, kInkColor);
  drawHead(canvas, headCentre, pose.headTilt + pose.lean * 0.3, pose.tailSwing, pose.singing);
  drawLeg(canvas, pose.nearLeg, from(hip, across, kNearSide), false);
  drawArm(canvas, pose.nearArm, from(shoulder, across, kNearSide), false);
  return canvas;
}

// One leg's stride, keyed through a step. A short stance sweeps the planted foot back from in
// front of her; the swing kicks the heel up, then drives the knee high and forward with the shin
// already swinging through under it and reaches for the next step, so at every moment a shin or
// a foot leads her front as low as a block stands.
struct StrideKey {
  double at; // of the step, 0 at contact
  Leg leg;
};

const StrideKey kStride[] = {
    {0.00, {0.50, 0.25, -0.05}}, // contact, the foot ahead
    {0.15, {0.10, 0.50, -0.35}}, // under the hip, the foot flat
    {0.32, {-0.30, 0.45, 0.15}}, // pushing off from the toe
    {0.45, {0.15, 1.95, 0.20}},  // the heel kicked up
    {0.60, {1.15, 1.45, 0.30}},  // the knee driven high, the shin coming through
    {0.80, {1.00, 1.10, 0.10}},  // the leg reaching out
};

Leg runLeg(double phase) {
  const double q = phase - std::floor(phase);
  const size_t keys = std::size(kStride);
  size_t i = 0;
  while (i + 1 < keys && kStride[i + 1].at <= q) ++i;
  const StrideKey& a = kStride[i];
  const StrideKey& b = kStride[(i + 1) % keys];
  const double span = (i + 1 < keys ? b.at : 1.0) - a.at;
  const double t = (q - a.at) / span;
  const double ease = t * t * (3 - 2 * t);
  auto mixed = [ease](double from, double to) { return from + (to - from) * ease; };
  return {mixed(a.leg.thigh, b.leg.thigh), mixed(a.leg.knee, b.leg.knee), mixed(a.leg.foot, b.leg.foot)};
}

// The elbow bends further as the arm swings forward, so the fist stays inside the frame. Each arm
// swings forward while the leg on its side pushes back.
Arm runArm(double phase) {
  const double turn = 2 * kPi * (phase + 0.35);
  return {0.1 - 0.75 * std::sin(turn), 1.6 - 0.1 * std::sin(turn)};
}

Pose runPose(int frame) {
  const double phase = frame / 9.0;
  Pose pose;
  pose.nearLeg = runLeg(phase);
  pose.farLeg = runLeg(phase + 0.5);
  pose.nearArm = runArm(phase);
  pose.farArm = runArm(phase + 0.5);
  pose.lean = 0.24;
  pose.headTilt = 0.04 * std::sin(4 * kPi * phase);
  pose.tailSwing = 0.22 * std::sin(4 * kPi * phase + 1.2);
  return pose;
}

Pose standPose(bool waving) {
  Pose pose;
  pose.nearLeg = {0.08, 0.12, 0};
  pose.farLeg = {-0.06, 0.1, 0};
  pose.nearArm = waving ? Arm{2.5, 0.6} : Arm{0.12, 0.35};
  pose.farArm = {-0.1, 0.3};
  pose.lean = 0.04;
  pose.singing = waving;
  pose.hipX = 114;
  return pose;
}

// Jump frames 0–11: a crouch, the push, nine frames in the air on a parabola, the landing. No
// block hits her in the air, so there her shoes stay above a block's top: the knees are drawn up
// from take-off to landing, and the arc's ends lie half a frame outside the flight.
Pose jumpPose(int k) {
  Pose pose;
  pose.singing = true;
  if (k == 0) {
    pose.nearLeg = {1.0, 1.9, 0};
    pose.farLeg = {0.8, 1.8, 0};
    pose.nearArm = {-0.9, 0.5};
    pose.farArm = {-1.1, 0.5};
    pose.lean = 0.45;
    pose.tailSwing = 0.3;
    return pose;
  }
  if (k == 1) {
    pose.nearLeg = {0.55, 0.55, 0.5}; // pushing off from a foot forward enough to meet a block
    pose.farLeg = {0.2, 0.4, 0.6};
    pose.nearArm = {0.5, 0.4};
    pose.farArm = {0.2, 0.4};
    pose.lean = 0.26;
    pose.tailSwing = -0.2;
    return pose;
  }
  if (k == 11) {
    pose.nearLeg = {0.9, 1.6, 0};
    pose.farLeg = {0.6, 1.5, 0};
    pose.nearArm = {0.0, 1.8};
    pose.farArm = {-0.5, 0.6};
    pose.lean = 0.4;
    pose.tailSwing = 0.45;
    return pose;
  }
  const double t = (k - 2) / 8.0;
  const double tuck = std::sin(kPi * t);
  const double rise = (k - 6) / 5.5;
  pose.planted = false;
  pose.lift = kJumpHeight * (1 - rise * rise);
  pose.nearLeg = {1.3 + 0.1 * tuck, 1.45 + 0.7 * tuck, 0.3};
  pose.farLeg = {0.1 * (1 - t) + 0.4 * t + 0.45 * tuck, 1.8 + 0.4 * tuck, 0.4};
  pose.nearArm = {0.5 + 0.2 * tuck, 1.6}; // the fist held at the chest, clear of the face and the frame
  pose.farArm = {-1.3 - 0.25 * tuck, 0.5};
  pose.hipX = 96;
  pose.lean = 0.18 + 0.1 * tuck;
  pose.headTilt = -0.06 * tuck;
  pose.tailSwing = -0.5 + 0.4 * t;
  return pose;
}

} // namespace

media::Canvas ozmiFrame(int index) {
  if (index <= 8) return drawPose(runPose(index));
  if (index >= 11 && index <= 22) return drawPose(jumpPose(index - 11));
  return drawPose(standPose(index == 10));
}

media::Canvas ozmiSheet() {
  const int rows = (kOzmiFrames + kOzmiColumns - 1) / kOzmiColumns;
  media::Canvas sheet(kOzmiFrameWidth * kOzmiColumns, kOzmiFrameHeight * rows);
  for (int i = 0; i < kOzmiFrames; ++i)
    paste(sheet, ozmiFrame(i), (i % kOzmiColumns) * kOzmiFrameWidth, (i / kOzmiColumns) * kOzmiFrameHeight);
  return sheet;
}

} // namespace gamemaker
