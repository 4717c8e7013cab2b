/* Preloaded into the game by scripts/soak.sh: a thread that writes the heap's memory in use
 * and its free bytes (glibc's mallinfo2) to $ZELVANE_HEAP_OUT once a second, replacing the
 * file each time, so the soak can tell memory the game holds from pages the allocator keeps. */
#define _GNU_SOURCE
#include <malloc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void* sample(void* path)
{
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.tmp", (const char*)path);
    for (;;)
    {
        sleep(1);
        struct mallinfo2 info = mallinfo2();
        FILE* file = fopen(temporary, "w");
        if (!file)
            return NULL;
        fprintf(file, "%zu %zu\n", (info.uordblks + info.hblkhd) / 1024, info.fordblks / 1024);
        fclose(file);
        rename(temporary, (const char*)path);
    }
    return NULL;
}

__attribute__((constructor)) static void startSampling(void)
{
    const char* path = getenv("ZELVANE_HEAP_OUT");
    pthread_t thread;
    if (path && pthread_create(&thread, NULL, sample, (void*)path) == 0)
        pthread_detach(thread);
}
