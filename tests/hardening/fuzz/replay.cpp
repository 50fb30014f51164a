// Feeds every file of the given folders to a fuzz harness once, so that the
// corpus, with every input that ever broke something, is an ordinary test.

#include "fuzzing.h"

#include <QDir>
#include <QFile>

#include <cstdio>

#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLORY_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELLORY_ASAN
#endif

#ifndef PELLORY_ASAN
// What libFuzzer's -malloc_limit_mb catches (scripts/fuzz): a single request
// this large means a hostile size got past the decoder's limits. With glibc it
// would succeed untouched and go unnoticed. AddressSanitizer has its own malloc.
extern "C" void *__libc_malloc(size_t size);

extern "C" void *malloc(size_t size)
{
    constexpr size_t limit = 256u << 20;
    if (size > limit) {
        fprintf(stderr, "allocation of %zu bytes, over the limit of %zu\n", size, limit);
        abort();
    }
    return __libc_malloc(size);
}

// And what its -rss_limit_mb catches: many allocations that each pass but add up.
// Here an allocation over the limit fails, and the harness sees what the
// decoders do when memory runs out.
void limitAddressSpace()
{
    const rlimit limit{1ul << 30, 1ul << 30};
    setrlimit(RLIMIT_AS, &limit);
}
#else
// The same two limits, set the sanitizer's way.
extern "C" const char *__asan_default_options()
{
    return "max_allocation_size_mb=256:hard_rss_limit_mb=1024";
}

void limitAddressSpace() { }
#endif

int main(int argc, char *argv[])
{
    LLVMFuzzerInitialize(&argc, &argv);
    limitAddressSpace();
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        if (!folder.exists()) {
            fprintf(stderr, "no such folder: %s\n", argv[i]);
            return 2;
        }
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 2;
            }
            const QByteArray data = file.readAll();
            // Named first, so that a crash shows which input caused it.
            fprintf(stderr, "%s\n", qPrintable(name));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(data.constData()),
                                   size_t(data.size()));
            ++inputs;
        }
    }
    printf("%d inputs replayed\n", inputs);
    // What the application holds is released with it, as in the program, and not reported
    // as leaked.
    delete QCoreApplication::instance();
    return inputs > 0 ? 0 : 2;
}
