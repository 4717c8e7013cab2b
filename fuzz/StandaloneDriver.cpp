// Runs a fuzz target without libFuzzer, for the short pass of the test suite: every seed
// file, then seeded mutations of them (Mutations.h) for a bounded time. The input under test
// is kept as "<target>.last_input" in the working folder until the run ends well. Usage: <target> <seconds>
// <seed> <seed files...>
#include "Mutations.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The input under test is kept on disk first, so a crash leaves it to reproduce the fault.
void run(const std::string& input, const std::string& keep)
{
    std::ofstream(keep, std::ios::binary | std::ios::trunc) << input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: " << argv[0] << " <seconds> <random seed> <seed files...>\n";
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    std::mt19937 random(unsigned(std::strtoul(argv[2], nullptr, 10)));
    // Targets may change the working directory: every path is taken before the first run.
    const std::string keep =
        (std::filesystem::current_path() /
         (std::string(argv[0]).substr(std::string(argv[0]).rfind('/') + 1) + ".last_input"))
            .string();
    std::vector<std::string> seeds;
    for (int i = 3; i < argc; ++i)
        seeds.push_back(readFile(argv[i]));
    for (const std::string& seed : seeds)
        run(seed, keep);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long executions = long(seeds.size());
    while (std::chrono::steady_clock::now() < end)
    {
        std::string input = seeds[random() % seeds.size()];
        for (unsigned n = 1 + random() % 3; n > 0; --n)
            input = Fuzz::mutate(std::move(input), random);
        run(input, keep);
        ++executions;
    }
    std::remove(keep.c_str());
    std::cout << argv[0] << ": " << executions << " executions, no fault\n";
    return 0;
}
