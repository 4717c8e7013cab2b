// Entry point. The game itself lives in the core library.
#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("zelvane");
    return 0;
}
