// The steps of the pieces in the order the generator proposes them.  This order is the order
// of every move list, so both generators (the plain one and the quick one) take it from here.
#pragma once

namespace zamu {

constexpr int QueenSteps[8] = {-1, -9, -10, -11, 1, 9, 10, 11};
constexpr int RookSteps[4] = {-1, -10, 1, 10};
constexpr int BishopSteps[4] = {-9, -11, 9, 11};
constexpr int WhiteKnightJumps[8] = {21, 19, 12, 8, -21, -19, -12, -8};
constexpr int BlackKnightJumps[8] = {-21, -19, -12, -8, 21, 19, 12, 8};

}  // namespace zamu
