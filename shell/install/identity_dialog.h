// The identity-settings dialog of the user record (records/shell/user_record.h).
#pragma once

namespace orb::shell {

// The identity-settings dialog: one entry screen with every value above;
// confirmation stores them (StoreIdentitySettings), Escape leaves
// everything unchanged. True when confirmed.
bool IdentitySettingsDialog();

}  // namespace orb::shell
