// Stand-ins that declare themselves. A routine that stands in for a part of
// the program not built yet names the service it stands for and the module
// that is to replace it, where it is defined: a hook through its second
// constructor argument (base/hooks.h), any other stand-in through a
// TStandInNote next to it. Each module's registration declares its key, so
// the list of the stand-ins still in force after the start-up, with the
// modules that are built, can be compared with docs/stand-ins.md.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb {

// The service (the hook's name as docs/stand-ins.md writes it) and the key of
// the module that replaces it ("stock", "vat", "assets", ...).
struct TStandIn {
  const char* service = nullptr;
  const char* replacedBy = nullptr;
};

// One stand-in in force.
struct TStandInInForce {
  std::string service;
  std::string replacedBy;
};

// The stand-ins in force now, one per service, in the order they were
// declared. A hook counts while it runs its default routine.
std::vector<TStandInInForce> StandInsInForce();

// The entry of one declared stand-in: whoever owns it answers whether it is
// still in force.
class TStandInSlot {
 public:
  TStandInSlot() = default;
  // A copy of a hook is not the program's hook: it declares nothing.
  TStandInSlot(const TStandInSlot&) {}
  TStandInSlot& operator=(const TStandInSlot&) { return *this; }
  ~TStandInSlot();
  void Declare(TStandIn standIn, const void* owner, bool (*inForce)(const void* owner));

 private:
  bool declared_ = false;
};

// A stand-in that is not a hook: a plain routine that does the least and
// logs what it did not do, or a setting nothing fills yet. It is in force as
// long as it exists, or while inForce answers true.
class TStandInNote {
 public:
  explicit TStandInNote(TStandIn standIn, bool (*inForce)() = nullptr);
  TStandInNote(const TStandInNote&) = delete;
  TStandInNote& operator=(const TStandInNote&) = delete;

 private:
  static bool InForce(const void* note);
  bool (*inForce_)() = nullptr;
  TStandInSlot slot_;
};

// A module's registration says that the module is built: a stand-in that
// names it as its replacement must have been replaced.
void DeclareBuiltModule(std::string_view key);
bool ModuleBuilt(std::string_view key);
std::vector<std::string> BuiltModules();
void ResetBuiltModules();

}  // namespace orb
