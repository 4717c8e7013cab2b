// zelvane_mutate <random seed> <file>: damages the file in place with one to three seeded
// mutations, for the whole-game mutation runner (scripts/mutate_game.sh).
#include "Mutations.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " <random seed> <file>\n";
        return 2;
    }
    std::mt19937 random(unsigned(std::strtoul(argv[1], nullptr, 10)));
    std::stringstream text;
    {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in)
        {
            std::cerr << argv[0] << ": cannot read " << argv[2] << "\n";
            return 1;
        }
        text << in.rdbuf();
    }
    std::string damaged = text.str();
    for (unsigned n = 1 + random() % 3; n > 0; --n)
        damaged = Fuzz::mutate(std::move(damaged), random);
    std::ofstream(argv[2], std::ios::binary | std::ios::trunc) << damaged;
    return 0;
}
