/*
 * Runs the viewer on the standard streams and returns its result as the exit status.
 */
#include <iostream>

#include "view/view_run.h"

int main(int argc, char** argv) { return karvo::view::RunView(argc, argv, std::cout, std::cerr); }
