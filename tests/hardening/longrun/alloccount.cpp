// Counts the heap blocks a process holds: loaded with LD_PRELOAD, it stands in
// for glibc's allocation functions, passes each call on to glibc, and keeps
// one count of blocks allocated and not yet freed. Every allocation goes
// through here, C++'s new, Qt's, fontconfig's and glibc's own.

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <unistd.h>

extern "C" {

void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *block);

namespace {
std::atomic<long> live{0};

void *counted(void *block)
{
    if (block)
        live.fetch_add(1, std::memory_order_relaxed);
    return block;
}
} // namespace

// Read by the long run through dlsym().
long pellory_live_allocations()
{
    return live.load();
}

void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}

void free(void *block)
{
    if (block)
        live.fetch_sub(1, std::memory_order_relaxed);
    __libc_free(block);
}

// Growing a block keeps the count; a new block adds one; size 0 frees the block.
void *realloc(void *block, size_t size)
{
    void *result = __libc_realloc(block, size);
    if (!block && result)
        live.fetch_add(1, std::memory_order_relaxed);
    else if (block && size == 0)
        live.fetch_sub(1, std::memory_order_relaxed);
    return result;
}

void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void **result, size_t alignment, size_t size)
{
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *result = counted(__libc_memalign(alignment, size));
    return *result ? 0 : ENOMEM;
}

void *valloc(size_t size)
{
    return counted(__libc_memalign(size_t(getpagesize()), size));
}

void *pvalloc(size_t size)
{
    const size_t page = size_t(getpagesize());
    return counted(__libc_memalign(page, (size + page - 1) / page * page));
}
}
