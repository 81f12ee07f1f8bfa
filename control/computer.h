// The computer's turn: a book move or a searched one.
#pragma once

namespace zamu {

void ComputerMove();

}  // namespace zamu
