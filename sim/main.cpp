#include "sim/progress.h"
#include "sim/sim_main.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return marovel::sim::simMain(argc, argv, std::cout, std::cerr,
                                 marovel::sim::stderrIsTerminal());
}
