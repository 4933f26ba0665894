/*
 * Passes the arguments to RollerMain, whose result is the exit status.
 */
#include "cli/roller.h"

int main(int argc, char** argv) { return quendrel::RollerMain(argc, argv); }
