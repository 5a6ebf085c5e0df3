// The hints on the message line of the movement editor's fields, by the
// field's number in its pane.
#pragma once
#include <string>
#include <string_view>

namespace orb::stock {

// The hint of header field n (none for the fields without one).
std::string_view HeaderFieldHint(int n);
// The hint of line field n; the side costs' field tells whether the line
// is blocked.
std::string LineFieldHint(int n, bool blocked);

}  // namespace orb::stock
