#pragma once
// The contest's bands, as the operator may type them.
#include <string_view>

namespace sslog {

// 160, 80, 40, 20, 15 or 10, with or without the metres' m (in either case) and with
// blanks around it: what the exports can place. "2m", "30" or "80 m" are not.
bool isContestBand(std::string_view typed);

}  // namespace sslog
