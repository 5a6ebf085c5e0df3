// Running an outside tool (an oracle: iconv, recode, the Free Pascal
// compiler) from a test: argument vector, no shell, standard input from a
// string, standard output and error collected through temporary files.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace orb::testing {

struct TToolResult {
  bool started = false;  // false: the program could not be started (missing)
  int status = -1;       // exit status when started
  std::string out;
  std::string err;
};

// A private temporary folder, removed with the object.
class TTempDir {
 public:
  TTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/orb_test_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TTempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool ToolOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Debian's jlha runs on Java, whose machine writes its performance data
// under /tmp/hsperfdata_<user> whatever TMPDIR says. A test that runs jlha
// (itself or through the program) turns that data off for every program it
// starts, so that nothing is left in the system's temporary folder.
inline void KeepJavaOutOfTmp() {
  static const std::string off = "-XX:-UsePerfData";
  const char* old = std::getenv("JAVA_TOOL_OPTIONS");
  std::string options = old ? old : "";
  if (options.find(off) != std::string::npos) return;
  options += (options.empty() ? "" : " ") + off;
  setenv("JAVA_TOOL_OPTIONS", options.c_str(), 1);
}

// Runs argv[0] (looked up on PATH) with the given standard input. extraEnv
// entries ("NAME=value") are added to the environment.
inline TToolResult RunTool(const std::vector<std::string>& argv, const std::string& input,
                           const std::vector<std::string>& extraEnv = {}) {
  TToolResult r;
  if (argv.empty() || !ToolOnPath(argv[0])) return r;
  TTempDir dir;
  if (!dir.ok()) return r;
  std::string inName = dir.path() + "/in", outName = dir.path() + "/out", errName = dir.path() + "/err";
  {
    std::ofstream f(inName, std::ios::binary);
    f << input;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, inName.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& e : extraEnv) env.push_back(e);
  std::vector<char*> cargv, cenv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
  cenv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return r;
  int st = 0;
  while (waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR) return r;
  }
  r.started = true;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  r.out = ReadWholeFile(outName);
  r.err = ReadWholeFile(errName);
  return r;
}

}  // namespace orb::testing
