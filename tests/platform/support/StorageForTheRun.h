#pragma once
// Points the shared-object store at a temporary folder for a whole test run,
// so tests that never think of saving cannot write to the user's folder.
#include <gtest/gtest.h>

#include <memory>

#include "platform/support/TemporaryStorage.h"

namespace test_support {

class StorageForTheRun : public testing::Environment {
public:
  void SetUp() override { storage_ = std::make_unique<TemporaryStorage>(); }
  void TearDown() override { storage_ = nullptr; }

private:
  std::unique_ptr<TemporaryStorage> storage_;
};

} // namespace test_support
