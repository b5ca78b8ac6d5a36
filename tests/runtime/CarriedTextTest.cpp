#include "runtime/CarriedText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/DirectionMarks.h"

namespace {

using namespace testsupport;
using runtime::carried;
using runtime::withCarriedIsolated;

const std::string kStarts = "\uFDD0", kEnds = "\uFDD1";

// Each case: the piece a message carries, and how the box reads it between the message's words.
TEST(CarriedText, EachPieceIsIsolatedAndKeepsItsDirectionsToItself) {
  const struct {
    const char* what;
    std::string piece, isolated;
  } cases[] = {
      {"plain", "block.png", kFsi + "block.png" + kPdi},
      {"an override left open", kRlo + "gnp.kcolb", kFsi + kRlo + "gnp.kcolb" + kPdf + kPdi},
      {"a thousand left open", times(kRlo, 1000) + "x", kFsi + times(kRlo, 1000) + "x" + times(kPdf, 1000) + kPdi},
      {"nested, ended innermost first", kRle + kLri + "x", kFsi + kRle + kLri + "x" + kPdi + kPdf + kPdi},
      {"its own pairs", kLri + "x" + kPdi + kRle + "y" + kPdf, kFsi + kLri + "x" + kPdi + kRle + "y" + kPdf + kPdi},
      // Endings of nothing in the piece would end the isolate around it, or what is outside.
      {"a PDI of nothing", "x" + kPdi + "y", kFsi + "xy" + kPdi},
      {"a PDI of nothing after its own embedding", kRle + "x" + kPdi + "y", kFsi + kRle + "xy" + kPdf + kPdi},
      {"a PDF of nothing", kPdf + "x", kFsi + "x" + kPdi},
      {"a PDF inside its own isolate", kRle + kLri + kPdf + "x", kFsi + kRle + kLri + "x" + kPdi + kPdf + kPdi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(withCarriedIsolated("Cannot load \"" + carried(c.piece) + "\": file not found"),
              "Cannot load \"" + c.isolated + "\": file not found");
  }
}

// The message's own words stay as they are; a mark in the piece cannot end it early, and marks
// that are not paired (a message cut in two) still leave the rest of the message alone.
TEST(CarriedText, MarksThatAreNotPairedLeaveTheRestAlone) {
  EXPECT_EQ(carried("a" + kEnds + "b" + kStarts), kStarts + "a\uFFFDb\uFFFD" + kEnds);
  EXPECT_EQ(withCarriedIsolated(kRle + "words" + kPdf), kRle + "words" + kPdf);
  EXPECT_EQ(withCarriedIsolated("a" + kStarts + kRlo + "x"), "a" + kFsi + kRlo + "x" + kPdf + kPdi);
  EXPECT_EQ(withCarriedIsolated("x" + kEnds + "y"), "xy");
  EXPECT_EQ(withCarriedIsolated(kStarts + "a" + kStarts + kRlo + "b" + kEnds + "c" + kEnds),
            kFsi + "a" + kFsi + kRlo + "b" + kPdf + kPdi + "c" + kPdi);
}

} // namespace
