// A bench run's own scratch folder: a fresh <ORB_BENCH_DIR or /tmp>/<prefix>XXXXXX
// made by mkdtemp, never one shared name, so that benches run at once never
// meet in one folder. The run removes it at the end.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orb::bench {

// The folder, as a whole path; where that is longer than `longest` (the
// program's file names have a limit), a fresh folder under /tmp instead.
// Empty when none could be made.
inline std::string FreshBenchFolder(const std::string& prefix, size_t longest = std::string::npos) {
  const char* base = std::getenv("ORB_BENCH_DIR");
  std::string own = std::filesystem::absolute(std::string(base && *base ? base : "/tmp")).string() + "/" + prefix;
  if (own.size() + 6 > longest) {
    std::printf("(%s is too long a folder for the program's file names: one under /tmp is used)\n",
                (own + "XXXXXX").c_str());
    own = "/tmp/" + prefix;
  }
  own += "XXXXXX";
  if (!mkdtemp(own.data())) {
    std::perror(("mkdtemp " + own).c_str());
    return {};
  }
  return own;
}

}  // namespace orb::bench
