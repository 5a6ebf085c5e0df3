/*
 * Finds the test folders: a non-empty environment variable wins, otherwise the path defined at
 * compile time is returned.
 */
#include "base/source_tree.h"

#include <cstdlib>

namespace orb::test_folders {

namespace {

// The result may point into the environment itself, so a later setenv of that name can invalidate
// it.
const char* FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

const char* SourceDir() { return FromEnvironment("ORB_SOURCE_DIR", ORB_TEST_SOURCE_DIR); }

const char* BinaryDir() { return FromEnvironment("ORB_BINARY_DIR", ORB_TEST_BINARY_DIR); }

}  // namespace orb::test_folders
