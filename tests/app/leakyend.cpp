// Ends through ImmediateProcessEnd with the status given as its first
// argument; with "leak" as its second it first loses some memory. Lets the
// tests see whether a leak still fails a sanitizer build's run although the
// process ends on the spot.
#include "app/ImmediateProcessEnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: leakyend <status> [leak]\n", stderr);
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[2], "leak") == 0) {
        // Each block's only pointer is overwritten by the next one's, so at
        // most the last could still look reachable.
        void *volatile block = nullptr;
        for (int i = 0; i < 16; ++i)
            block = std::malloc(1000 + std::size_t(i));
        std::fprintf(stderr, "last block at %p\n", static_cast<void *>(block));
        block = nullptr;
    }
    // Written but not flushed: the end must flush it.
    std::fputs("running\n", stdout);

    ImmediateProcessEnd end;
    end.beforeEnd = [] { std::fputs("before end\n", stdout); };
    end.end(std::atoi(argv[1]));
}
