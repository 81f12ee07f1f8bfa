#include "control/program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    int code = zamu::ParseOptions(argc, argv);
    if (code >= 0) return code;
    return zamu::RunProgram();
}
