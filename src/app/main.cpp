/*
 * Gives runHost the arguments without the program name; returns its result.
 */
#include <string>
#include <vector>

#include "app/Host.h"

int main(int argc, char** argv) { return app::runHost(std::vector<std::string>(argv + 1, argv + argc)); }
