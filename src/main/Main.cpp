/*
 * Passes the arguments after the program name to RunProgram and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "main/Program.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Tolvar::Composition::RunProgram(args, std::cout, std::cerr);
}
