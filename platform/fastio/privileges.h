// Giving up raised privileges once port access has been obtained, so that the
// configuration file, the pictures and the editor are the user's own.
#pragma once

#include <string>

namespace fastio {

// A set-user-ID or set-group-ID start takes the real ids for all three ids;
// a user other than root loses any capabilities. A real root user stays
// root. False, with the reason, when the ids or capabilities did not change.
bool give_up_raised_privileges(std::string* failure);

}  // namespace fastio
