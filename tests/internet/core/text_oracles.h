// Helpers of the internet tests: the bytes iconv makes of a UTF-8 text in
// another code page (the oracle of the Windows code page), and a file's
// bytes.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orb::internet::test {

inline std::string Iconv(const std::string& utf8, const char* codePage = "WINDOWS-1250") {
  static int calls = 0;
  const std::string in =
      ::testing::TempDir() + "/internet_iconv_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".txt";
  std::ofstream(in, std::ios::binary) << utf8;
  const std::string command = std::string("iconv -f UTF-8 -t ") + codePage + " " + in;
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  for (size_t n; p != nullptr && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  if (p == nullptr || pclose(p) != 0) ADD_FAILURE() << "iconv failed: " << command;
  std::filesystem::remove(in);
  return out;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace orb::internet::test
