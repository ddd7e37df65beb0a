#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// What can still be read of a damaged JSON object: every top-level member whose key and value
// parse on their own and stand between the object's separators. A damaged byte costs the member
// it sits in (and, when it breaks a separator or a string's quote, the member next to it), never
// the members before or after. Values nested deeper than `maxDepth` are left out. Later copies
// of a key win, as in a parse of the whole text.
nlohmann::json RecoverJsonObjectMembers(std::string_view text, int maxDepth);

}  // namespace engine
