/*
 * Registers a global GoogleTest environment during static initialisation, so it is in place before
 * the tests run.
 */
#include "platform/support/StorageForTheRun.h"

namespace {

[[maybe_unused]] testing::Environment* const storage =
    testing::AddGlobalTestEnvironment(new test_support::StorageForTheRun);

} // namespace
