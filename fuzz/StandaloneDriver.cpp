// Runs a fuzz target without libFuzzer, for the short pass of the test suite: every seed file,
// then seeded mutations of them for a bounded time. The mutations are the kinds of damage
// data files meet: flipped and lost bytes, cut files, doubled lines, extreme and non-finite
// numbers, path-like and huge values. The input under test is kept as "<target>.last_input"
// in the working folder until the run ends well. Usage: <target> <seconds> <seed> <seed files...>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

const char* const kReplacements[] = {"nan",
                                     "-nan",
                                     "inf",
                                     "-inf",
                                     "1e39",
                                     "-1e38",
                                     "0",
                                     "-1",
                                     "2147483648",
                                     "-2147483649",
                                     "0 0 0 0",
                                     "",
                                     "../../../outside",
                                     "/etc/passwd",
                                     "C:\\x",
                                     "\xff\xfe",
                                     "&amp;",
                                     "<",
                                     "\"",
                                     "1 2",
                                     "true"};

// One mutation of text.
std::string mutate(std::string text, std::mt19937& random)
{
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
    switch (random() % 8)
    {
    case 0: // flip bits of a few bytes
        for (int i = 0; i < 4 && !text.empty(); ++i)
            text[pick(text.size())] ^= char(1u << (random() % 8));
        break;
    case 1: // cut the file
        text.resize(pick(text.size() + 1));
        break;
    case 2: // lose a span
    {
        const size_t at = pick(text.size());
        text.erase(at, pick(64));
        break;
    }
    case 3: // double a line (an element or attribute given twice)
    {
        const size_t at = pick(text.size());
        const size_t start = text.rfind('\n', at);
        const size_t end = text.find('\n', at);
        if (start != std::string::npos && end != std::string::npos)
            text.insert(end, text.substr(start, end - start));
        break;
    }
    case 4: // replace a quoted value
    case 5:
    {
        const size_t open = text.find('"', pick(text.size()));
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close != std::string::npos)
            text.replace(open + 1, close - open - 1,
                         kReplacements[pick(sizeof kReplacements / sizeof *kReplacements)]);
        break;
    }
    case 6: // a huge value
    {
        const size_t at = pick(text.size());
        text.insert(at, std::string(20000 + pick(50000), "A9.-<"[pick(5)]));
        break;
    }
    default: // a number anywhere becomes an extreme one
    {
        size_t at = pick(text.size());
        while (at < text.size() && !(text[at] >= '0' && text[at] <= '9'))
            ++at;
        size_t end = at;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
            ++end;
        if (at < text.size())
            text.replace(at, end - at, kReplacements[pick(10)]);
        break;
    }
    }
    return text;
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
    const std::string keep = std::string(argv[0]).substr(std::string(argv[0]).rfind('/') + 1) + ".last_input";
    std::vector<std::string> seeds;
    for (int i = 3; i < argc; ++i)
    {
        seeds.push_back(readFile(argv[i]));
        run(seeds.back(), keep);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long executions = long(seeds.size());
    while (std::chrono::steady_clock::now() < end)
    {
        std::string input = seeds[random() % seeds.size()];
        for (unsigned n = 1 + random() % 3; n > 0; --n)
            input = mutate(std::move(input), random);
        run(input, keep);
        ++executions;
    }
    std::remove(keep.c_str());
    std::cout << argv[0] << ": " << executions << " executions, no fault\n";
    return 0;
}
