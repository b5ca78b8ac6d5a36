#pragma once
// Points the shared-object store at a temporary folder for a whole test run,
// so tests that never think of saving cannot write to the user's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/support/TemporaryStorage.h"

namespace test_support {

class StorageForTheRun : public testing::Environment {
public:
  // A death test's child started again on its own (the "threadsafe" style) ends without tidying
  // up: it saves into the folder of the run that started it, which removes it.
  void SetUp() override {
    const char* runs = std::getenv(kRunsFolder);
    if (runs && !GTEST_FLAG_GET(internal_run_death_test).empty()) {
      storage_ = std::make_unique<TemporaryStorage>(TemporaryStorage::MadeElsewhere{runs});
      return;
    }
    storage_ = std::make_unique<TemporaryStorage>();
    setenv(kRunsFolder, storage_->folder().c_str(), 1);
  }
  void TearDown() override { storage_ = nullptr; }

private:
  static constexpr const char* kRunsFolder = "OZMIRA_TEST_RUN_STORAGE";
  std::unique_ptr<TemporaryStorage> storage_;
};

} // namespace test_support
