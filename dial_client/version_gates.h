// The engine major versions that the exports need: each gated operation's
// lowest major version (admitHandle refuses older engines), and the one from
// which the normal state's list goes to the list-view server.
#pragma once

#include <cstdint>

namespace quordakit {

inline constexpr uint32_t kShiftGuideMajor = 2;
inline constexpr uint32_t kListViewMajor = 2;
inline constexpr uint32_t kLauncherMajor = 3;
inline constexpr uint32_t kDefaultItemMajor = 3;
inline constexpr uint32_t kModalDlgEmulationMajor = 3;
inline constexpr uint32_t kCancelButtonEventMajor = 5;

inline constexpr uint32_t kServerFormMajor = 4;

} // namespace quordakit
