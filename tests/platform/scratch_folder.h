// A fresh folder under /tmp for one test, removed afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace orb::testing {

class TScratchFolder {
 public:
  TScratchFolder() {
    char tmpl[] = "/tmp/orb_h1_XXXXXX";
    // mkdtemp overwrites the X's in place, so the template must be a writable array. If it fails,
    // path_ stays empty, and the destructor then removes nothing.
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  ~TScratchFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the original still uses it.
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  void Put(std::string_view name, std::string_view bytes) const {
    // The parent folder must exist already: the stream doesn't create it, and a failed open goes
    // unreported.
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }
  std::string Get(std::string_view name) const {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(*this / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(std::string_view name) const { return std::filesystem::exists(*this / name); }
  void MakeFolder(std::string_view name) const { std::filesystem::create_directories(*this / name); }

 private:
  std::string path_;
};

}  // namespace orb::testing
