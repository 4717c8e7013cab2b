// The kinds of damage data files meet, as seeded mutations of a file's text: flipped and
// lost bytes, cut files, doubled lines (an element or attribute given twice), deleted and
// duplicated elements and attributes, extreme and non-finite numbers, path-like and huge
// values. Shared by the fuzz targets' short pass and the whole-game mutation runner.
#pragma once
#include <random>
#include <string>

namespace Fuzz
{

inline const char* const kReplacements[] = {"nan",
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
inline std::string mutate(std::string text, std::mt19937& random)
{
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
    switch (random() % 10)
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
    case 7: // lose a whole line (in our files, an element or a property)
    {
        const size_t at = pick(text.size());
        const size_t start = text.rfind('\n', at);
        const size_t end = text.find('\n', at);
        if (start != std::string::npos && end != std::string::npos)
            text.erase(start, end - start);
        break;
    }
    case 8: // lose an attribute with its value
    {
        const size_t equals = text.find("=\"", pick(text.size()));
        const size_t space = equals == std::string::npos ? equals : text.rfind(' ', equals);
        const size_t close = equals == std::string::npos ? equals : text.find('"', equals + 2);
        if (space != std::string::npos && close != std::string::npos)
            text.erase(space, close + 1 - space);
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

} // namespace Fuzz
