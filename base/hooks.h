// Program-wide hook variables: a procedure variable with a default routine
// that does the ordinary thing. A higher unit stores its routine at start-up;
// a module may replace a hook for one action and put the default back.
#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "base/stand_ins.h"

namespace orb {

template <typename Sig>
class THook {
 public:
  using Fn = std::function<Sig>;
  // The default routine given as a function or a lambda is kept with its
  // type, so that IsDefault knows it again by identity (two functions of one
  // signature share the std::function target type).
  template <typename F>
  requires(std::is_constructible_v<Fn, F> && !std::is_same_v<std::decay_t<F>, Fn> &&
           !std::is_same_v<std::decay_t<F>, std::nullptr_t>) explicit THook(F def)
      : default_(std::move(def)), current_(default_), same_(&SameTarget<std::decay_t<F>>) {}
  explicit THook(Fn def) : default_(std::move(def)), current_(default_), same_(&SameType) {}
  // A default that stands in for a part not built yet declares itself
  // (base/stand_ins.h): the hook counts as a stand-in while it runs it.
  template <typename F>
  THook(F def, TStandIn standIn) : THook(std::move(def)) {
    slot_.Declare(standIn, this, &StandInInForce);
  }

  template <typename... A>
  decltype(auto) operator()(A&&... a) const {
    return current_(std::forward<A>(a)...);
  }

  void Set(Fn f) { current_ = f ? std::move(f) : default_; }
  void Reset() { current_ = default_; }
  const Fn& Get() const { return current_; }
  const Fn& Default() const { return default_; }
  bool IsDefault() const { return same_(current_, default_); }

 private:
  template <typename F>
  static bool SameTarget(const Fn& now, const Fn& def) {
    const F* a = now.template target<F>();
    const F* b = def.template target<F>();
    if (!a || !b) return false;
    if constexpr (std::is_pointer_v<F>) return *a == *b;
    else return true;  // a lambda's type is its own
  }
  static bool SameType(const Fn& now, const Fn& def) { return now.target_type() == def.target_type(); }
  static bool StandInInForce(const void* hook) { return static_cast<const THook*>(hook)->IsDefault(); }

  Fn default_;
  Fn current_;
  bool (*same_)(const Fn&, const Fn&);
  TStandInSlot slot_;
};

// Sets a hook for one scope and puts back what was there.
template <typename Sig>
class THookScope {
 public:
  THookScope(THook<Sig>& h, typename THook<Sig>::Fn f) : hook_(h), saved_(h.Get()) { h.Set(std::move(f)); }
  ~THookScope() { hook_.Set(saved_); }
  THookScope(const THookScope&) = delete;
  THookScope& operator=(const THookScope&) = delete;

 private:
  THook<Sig>& hook_;
  typename THook<Sig>::Fn saved_;
};

}  // namespace orb
