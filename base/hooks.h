// Program-wide hook variables: a procedure variable with a default routine
// that does the ordinary thing. A higher unit stores its routine at start-up;
// a module may replace a hook for one action and put the default back.
#pragma once
#include <functional>
#include <utility>

namespace orb {

template <typename Sig>
class THook {
 public:
  using Fn = std::function<Sig>;
  explicit THook(Fn def) : default_(std::move(def)), current_(default_) {}

  template <typename... A>
  decltype(auto) operator()(A&&... a) const { return current_(std::forward<A>(a)...); }

  void Set(Fn f) { current_ = f ? std::move(f) : default_; }
  void Reset() { current_ = default_; }
  const Fn& Get() const { return current_; }
  const Fn& Default() const { return default_; }
  bool IsDefault() const { return current_.target_type() == default_.target_type(); }

 private:
  Fn default_;
  Fn current_;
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
