// Placeholder definitions until the book is written. Delete as implemented.
#include "book/book.h"

namespace zamu {
BookTables Books;
void LoadBook() {}
void ShuffleBook() {}
bool ProbeBook(Square&, Square&) { return false; }
void ResetBookState() {}
}  // namespace zamu
