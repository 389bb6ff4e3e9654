#include "app/Program.h"

int main(int argc, char **argv)
{
    return tesvane::app::runProgram(argc, argv);
}
