// The scan codes of the four arrow keys, as the keyboard gives them after the extended-key 0.
#pragma once

namespace zamu {

constexpr int UpArrowKey = 72;
constexpr int DownArrowKey = 80;
constexpr int LeftArrowKey = 75;
constexpr int RightArrowKey = 77;

}  // namespace zamu
