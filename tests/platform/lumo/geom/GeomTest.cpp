/*
 * Pins down the arithmetic of the geometry types on small numbers that can be worked out by hand:
 * the order in which matrices combine, which rectangle edges stay put when one is moved, and how
 * colour transforms nest. The tests share no state.
 */
#include <gtest/gtest.h>

#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Make.h"

using lumo::geom::ColorTransform;
using lumo::geom::Matrix;
using lumo::geom::Point;
using lumo::geom::Rectangle;

namespace {

void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
  EXPECT_DOUBLE_EQ(m.a, a);
  EXPECT_DOUBLE_EQ(m.b, b);
  EXPECT_DOUBLE_EQ(m.c, c);
  EXPECT_DOUBLE_EQ(m.d, d);
  EXPECT_DOUBLE_EQ(m.tx, tx);
  EXPECT_DOUBLE_EQ(m.ty, ty);
}

TEST(Matrix, MadeWithSomeArgumentsTakesIdentityDefaultsForTheRest) {
  expectMatrix(*runtime::make<Matrix>(), 1, 0, 0, 1, 0, 0);
  expectMatrix(*runtime::make<Matrix>(2.0), 2, 0, 0, 1, 0, 0);
}

TEST(Matrix, ScaleAlsoScalesTheTranslationButTranslateOnlyAdds) {
  Matrix m;
  m.translate(3, 4);
  m.scale(2, 10);
  // The translation is scaled with the rest: 3 * 2 = 6 and 4 * 10 = 40. The later translate adds 1
  // to each, unscaled.
  expectMatrix(m, 2, 0, 0, 10, 6, 40);
  m.translate(1, 1);
  expectMatrix(m, 2, 0, 0, 10, 7, 41);
}

TEST(Matrix, ConcatAppliesTheArgumentAfterThis) {
  Matrix scale(2, 0, 0, 2, 0, 0);
  Matrix move(1, 0, 0, 1, 5, 7);
  Matrix m = scale;
  m.concat(move);  // scale, then move
  // Scaled first, (1, 1) becomes (2, 2) and then moves to (7, 9). In the other order below it
  // moves to (6, 8) and is then doubled to (12, 16).
  Point p = m.transformPoint(Point(1, 1));
  EXPECT_DOUBLE_EQ(p.x, 7);
  EXPECT_DOUBLE_EQ(p.y, 9);
  m = move;
  m.concat(scale);  // move, then scale
  p = m.transformPoint(Point(1, 1));
  EXPECT_DOUBLE_EQ(p.x, 12);
  EXPECT_DOUBLE_EQ(p.y, 16);
}

TEST(Matrix, InvertUndoesTheTransformAndZeroesASingularOne) {
  Matrix m(2, 1, -1, 3, 10, -4);
  Matrix inverse = m;
  inverse.invert();
  Point p = inverse.transformPoint(m.transformPoint(Point(3.5, -2)));
  EXPECT_NEAR(p.x, 3.5, 1e-12);
  EXPECT_NEAR(p.y, -2, 1e-12);
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse; the translation is zeroed too,
  // not kept.
  Matrix singular(1, 2, 2, 4, 5, 5);
  singular.invert();
  expectMatrix(singular, 0, 0, 0, 0, 0, 0);
}

TEST(Matrix, CopyFromSetToAndIdentity) {
  Matrix m;
  m.setTo(1, 2, 3, 4, 5, 6);
  Matrix n;
  n.copyFrom(m);
  expectMatrix(n, 1, 2, 3, 4, 5, 6);
  n.identity();
  expectMatrix(n, 1, 0, 0, 1, 0, 0);
  // The delta leaves out the translation (5, 6): x is a + c = 1 + 3 and y is b + d = 2 + 4.
  Point delta = m.deltaTransformPoint(Point(1, 1));
  EXPECT_DOUBLE_EQ(delta.x, 4);
  EXPECT_DOUBLE_EQ(delta.y, 6);
}

TEST(Rectangle, EdgesMoveOneSideOnly) {
  Rectangle r(10, 20, 30, 40);
  EXPECT_EQ(r.get_right(), 40);
  EXPECT_EQ(r.get_bottom(), 60);
  // Setting the left or top edge changes the size as well, so that the opposite edge stays: left
  // 10 to 0 widens 30 to 40.
  r.set_left(0);
  r.set_top(30);
  EXPECT_EQ(r.width, 40);
  EXPECT_EQ(r.height, 30);
  EXPECT_EQ(r.get_right(), 40);
  EXPECT_EQ(r.get_bottom(), 60);
}

TEST(Rectangle, IntersectionUnionAndContains) {
  Rectangle a(0, 0, 10, 10);
  Rectangle b(5, -5, 10, 10);
  Rectangle i = a.intersection(b);
  EXPECT_EQ(i.x, 5);
  EXPECT_EQ(i.y, 0);
  EXPECT_EQ(i.width, 5);
  EXPECT_EQ(i.height, 5);
  // Rectangles that only share the edge x = 10 do not intersect, just as contains leaves out the
  // right edge below.
  EXPECT_TRUE(a.intersection(Rectangle(10, 0, 5, 5)).isEmpty());
  Rectangle u = a.unionWith(b);
  EXPECT_EQ(u.y, -5);
  EXPECT_EQ(u.get_right(), 15);
  // An empty rectangle adds nothing to a union; counting its origin would give x = 0.
  Rectangle emptyUnion = Rectangle().unionWith(b);
  EXPECT_EQ(emptyUnion.x, 5);
  EXPECT_TRUE(a.contains(0, 0));
  EXPECT_FALSE(a.contains(10, 5));
}

TEST(ColorTransform, ConcatMultipliesAndCarriesTheInnerOffsetThroughTheOuterMultiplier) {
  ColorTransform outer(0.5, 1, 1, 0.5, 10, 0, 0, 20);
  ColorTransform inner(2, 1, 1, 1, 6, 0, 0, 4);
  outer.concat(inner);
  EXPECT_DOUBLE_EQ(outer.redMultiplier, 1);
  // 10 + 0.5 * 6: the inner offset is scaled by the outer multiplier before it is added. Alpha
  // likewise gives 20 + 0.5 * 4 = 22.
  EXPECT_DOUBLE_EQ(outer.redOffset, 13);
  EXPECT_DOUBLE_EQ(outer.alphaMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(outer.alphaOffset, 22);
  EXPECT_FALSE(outer.isIdentity());
  EXPECT_TRUE(runtime::make<ColorTransform>()->isIdentity());
}

} // namespace
