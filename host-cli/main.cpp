/*
 * Passes the process's arguments to RunHost and returns its result.
 */
#include "cli/main_program.h"

int main(int argc, char** argv) {
  return tavlek::cli::RunHost(argc, argv);
}
