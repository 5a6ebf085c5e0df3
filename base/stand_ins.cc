#include "base/stand_ins.h"

#include <algorithm>

namespace orb {
namespace {

struct TEntry {
  TStandIn standIn;
  const TStandInSlot* slot;
  const void* owner;
  bool (*inForce)(const void*);
};

// Built on first use, so constructors of static objects may declare in any order; a static owner
// declaring in its constructor is destroyed before the list.
std::vector<TEntry>& Entries() {
  static std::vector<TEntry> entries;
  return entries;
}

std::vector<std::string>& Built() {
  static std::vector<std::string> built;
  return built;
}

}  // namespace

void TStandInSlot::Declare(TStandIn standIn, const void* owner, bool (*inForce)(const void*)) {
  // A later call on a declared slot is ignored: the first declaration stays.
  if (declared_ || !standIn.service) return;
  Entries().push_back({standIn, this, owner, inForce});
  declared_ = true;
}

TStandInSlot::~TStandInSlot() {
  if (!declared_) return;
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [this](const TEntry& x) { return x.slot == this; }), e.end());
}

std::vector<TStandInInForce> StandInsInForce() {
  std::vector<TStandInInForce> out;
  for (const TEntry& e : Entries()) {
    if (!e.inForce(e.owner)) continue;
    const std::string service = e.standIn.service;
    // Checked after inForce, so an entry out of force does not hide a later one for the same
    // service.
    if (std::any_of(out.begin(), out.end(), [&](const TStandInInForce& s) { return s.service == service; })) continue;
    out.push_back({service, e.standIn.replacedBy ? e.standIn.replacedBy : ""});
  }
  return out;
}

TStandInNote::TStandInNote(TStandIn standIn, bool (*inForce)()) : inForce_(inForce) {
  slot_.Declare(standIn, this, &TStandInNote::InForce);
}

bool TStandInNote::InForce(const void* note) {
  const auto* n = static_cast<const TStandInNote*>(note);
  return !n->inForce_ || n->inForce_();
}

void DeclareBuiltModule(std::string_view key) {
  if (!ModuleBuilt(key)) Built().emplace_back(key);
}

bool ModuleBuilt(std::string_view key) {
  const auto& b = Built();
  return std::find(b.begin(), b.end(), key) != b.end();
}

std::vector<std::string> BuiltModules() { return Built(); }

void ResetBuiltModules() { Built().clear(); }

}  // namespace orb
