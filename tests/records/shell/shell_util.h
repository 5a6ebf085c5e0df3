// Helpers of the shell tests: a temporary working folder, and the program
// orb_32 started as a process (posix_spawn, its own working folder, standard
// input fed from a text, a bounded wait).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_tree.h"
#include "base/eventually.h"

extern char** environ;

namespace orb::shell::test {

class TTempFolder {
 public:
  TTempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orb_shell_XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TTempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The station's user record that the installation leaves in a unit: a blank
// record (its byte sum, at offset 508, is 0) under the name of station 00
// ("ORB.$NS") and of every station 01..50, so a started program gets past
// the records whatever station its switches name.
inline void WriteBlankUserRecords(const std::string& dir) {
  const std::string blank(512, '\0');
  WriteFile(dir + "/ORB.$NS", blank);
  for (int st = 1; st <= 50; ++st) {
    char name[16];
    std::snprintf(name, sizeof name, "/ORB.$%02d", st);
    WriteFile(dir + name, blank);
  }
}

struct TRunResult {
  bool started = false;
  bool timedOut = false;
  int status = -1;  // the process exit status
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string Orb32Path() {
  const char* bin = orb::test_folders::BinaryDir();
  return std::string(bin) + "/apps/orb_32";
}

// Runs orb_32 with the arguments in the folder cwd; stdinText is all the
// keyboard it gets (its end reads as Enter). A run that does not end within
// the tests' generous wait is killed (timedOut).
inline TRunResult RunOrb32(const std::vector<std::string>& args, const std::string& cwd,
                           const std::string& stdinText = "\r") {
  TRunResult r;
  TTempFolder io;
  std::string inPath = io / "stdin", outPath = io / "stdout", errPath = io / "stderr";
  WriteFile(inPath, stdinText);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  std::string program = Orb32Path();
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The program's key store in the run's own folder: runs side by side do
  // not queue on the user's one store.
  std::vector<std::string> env{"XDG_CONFIG_HOME=" + (io / ".config")};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    return r;
  }
  posix_spawn_file_actions_destroy(&fa);
  r.started = true;
  int status = 0;
  if (!orb::test_waits::Eventually("the end of orb_32", [&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    r.timedOut = true;
  }
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  return r;
}

}  // namespace orb::shell::test
