// Where a test finds the source tree (its fixtures and oracle scripts) and
// the build tree (the programs it runs). ctest passes them as ORB_SOURCE_DIR
// and ORB_BINARY_DIR; a test program run by hand from its build folder falls
// back on the folders CMake compiled in, so that it runs alone.
#pragma once

namespace orb::test_folders {

const char* SourceDir();
const char* BinaryDir();

}  // namespace orb::test_folders
