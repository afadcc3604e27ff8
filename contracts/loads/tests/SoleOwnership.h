#pragma once

// One object in two places would be freed twice: every message setter takes
// sole ownership, so such a message cannot be built; a caller gives each
// place its own object and is handed back what a place held.

#include <memory>
#include <type_traits>

template <class Setter, class Holder, class Held>
constexpr bool TakesSoleOwnership = std::is_invocable_v<Setter, Holder &, std::unique_ptr<Held>> &&
                                    !std::is_invocable_v<Setter, Holder &, Held *> &&
                                    !std::is_invocable_v<Setter, Holder &, const std::unique_ptr<Held> &>;
