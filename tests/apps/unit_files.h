// Whole files of the unit by their DOS names, for the program tests.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "records/shell/paths.h"

namespace orb::testing {

inline void WriteUnitFile(const std::string& name, const std::string& bytes) {
  std::ofstream f(shell::NativePath(name), std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string ReadUnitFile(const std::string& name) {
  std::ifstream f(shell::NativePath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace orb::testing
