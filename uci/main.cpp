// zamu-uci: the engine for chess GUIs and match tools.
#include "uci/uci.h"

int main(int argc, char** argv) { return zamu::RunUci(argc, argv); }
