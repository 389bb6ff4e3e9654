#pragma once

namespace tesvane::app {

// The whole program: reads the command line, opens the database, creates the
// windows and runs until the main window closes. Returns the exit code.
int runProgram(int argc, char **argv);

} // namespace tesvane::app
