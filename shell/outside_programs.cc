/*
 * Finds an outside program and starts it directly with posix_spawn. RunOutsideProgram resolves
 * argv[0] through FindProgramOnPath, which accepts only what Runnable confirms, and then either
 * returns at once or turns the wait status into one number.
 */
#include "shell/outside_programs.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/kamenicky.h"
#include "shell/paths.h"

extern char** environ;

namespace orb::shell {

THook<std::string()> OutsideProgramsFolderHook([] { return std::string(); });

namespace {

// The regular file test matters because folders usually carry the execute bit too and would pass
// access alone.
bool Runnable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgramOnPath(std::string_view program) {
  if (program.empty()) return {};
  // A name with a separator is tried at that one place; if it is not runnable there, PATH is not
  // searched for it.
  if (program.find_first_of("\\/") != std::string_view::npos) {
    std::string p = NativePath(program);
    return Runnable(p) ? p : std::string();
  }
  std::string name(program);
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!rest.empty()) {
    size_t c = rest.find(':');
    // For the last entry c is npos, and substr then takes the whole rest.
    std::string_view dir = rest.substr(0, c);
    rest = c == std::string_view::npos ? std::string_view() : rest.substr(c + 1);
    if (dir.empty() || dir[0] != '/') continue;  // never the current folder
    std::string candidate = std::string(dir) + "/" + name;
    if (Runnable(candidate)) return candidate;
  }
  std::string folder = OutsideProgramsFolderHook();
  if (!folder.empty()) {
    std::string sep = (folder.back() == '\\' || folder.back() == '/') ? "" : "\\";
    std::string candidate = NativePath(folder + sep + std::string(program));
    if (Runnable(candidate)) return candidate;
  }
  return {};
}

int RunOutsideProgram(const std::vector<std::string>& argv, bool wait) {
  if (argv.empty()) return -1;
  std::string program = FindProgramOnPath(argv[0]);
  if (program.empty()) return -1;
  std::vector<std::string> args;
  args.reserve(argv.size());
  // posix_spawn wants writable char pointers, so the strings are copied. The copies must be
  // complete before their addresses are taken, since a growing vector may move them.
  for (const auto& a : argv) args.push_back(a);
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  pid_t pid;
  // The program sees argv[0] as the caller wrote it, while the found path decides which file is
  // run.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, cargs.data(), environ) != 0) return -1;
  if (!wait) return 0;
  int status = 0;
  // A signal can interrupt the wait; only then is it repeated, as the child is still running.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // For example, an end by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace orb::shell
