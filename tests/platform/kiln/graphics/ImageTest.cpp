/*
 * Builds a small filled image, encodes it as PNG and decodes it again, expecting the same size and
 * pixels, then feeds in input that is no PNG and expects no image. The static fromBytes returns a
 * new image or null, while _fromBytes fills an existing one and answers with a bool.
 */
#include <gtest/gtest.h>

#include "kiln/graphics/Image.h"
#include "runtime/Make.h"

namespace {

using kiln::graphics::Image;

TEST(Image, FromBytesDecodesAndEncodeRoundTrips) {
  auto source = runtime::make<Image>(nullptr, 0, 0, 3, 2, runtime::Dyn(int32_t(0x11223380)));
  ASSERT_TRUE(source->buffer);
  EXPECT_EQ(source->buffer->data.size(), 3u * 2u * 4u);
  // The fill colour 0x11223380 is stored as red, green, blue, alpha, with the colour bytes not
  // multiplied by the alpha 0x80.
  EXPECT_EQ((std::vector<uint8_t>(source->buffer->data.begin(), source->buffer->data.begin() + 4)),
            (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x80}));
  auto png = source->encode();
  ASSERT_TRUE(png);

  auto image = Image::fromBytes(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->buffer->data, source->buffer->data);
  EXPECT_EQ(Image::lastError(), "");

  std::shared_ptr<Image> completed;
  auto target = runtime::make<Image>();
  EXPECT_TRUE(target->_fromBytes(png, [&](std::shared_ptr<Image> done) { completed = done; }));
  // The callback must have run before _fromBytes returned, since nothing here waits for it.
  EXPECT_EQ(completed, target);
}

TEST(Image, BadBytesLeaveNoImage) {
  EXPECT_EQ(Image::fromBytes(nullptr), nullptr);
  EXPECT_EQ(Image::fromBytes(std::make_shared<runtime::Bytes>(runtime::Bytes{1, 2, 3})), nullptr);
  EXPECT_EQ(Image::lastError(), "not a PNG file");

  auto image = runtime::make<Image>();
  EXPECT_FALSE(image->_fromBytes(std::make_shared<runtime::Bytes>()));
  EXPECT_EQ(image->buffer, nullptr);
  EXPECT_EQ(image->width, 0);
  EXPECT_EQ(image->encode(), nullptr);
}

} // namespace
