// Feeds every file of the given folders to a fuzz harness once, so that the
// corpus, with every input that ever broke something, is an ordinary test.

#include "fuzzing.h"
#include "platform/application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLORY_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELLORY_ASAN
#endif

#if defined(PELLORY_ASAN)
// What libFuzzer's -malloc_limit_mb and -rss_limit_mb catch (scripts/fuzz),
// set the sanitizer's way: a single request this large means a hostile size got
// past the decoder's limits, and many that add up are as bad.
extern "C" const char *__asan_default_options()
{
    return "max_allocation_size_mb=256:hard_rss_limit_mb=1024";
}

void limitAddressSpace() { }
#elif defined(__GLIBC__)
#include <sys/resource.h>

// The same two limits with glibc, where a request that large would succeed
// untouched and go unnoticed.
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

// An allocation over the limit fails, and the harness sees what the decoders
// do when memory runs out.
void limitAddressSpace()
{
    const rlimit limit{1ul << 30, 1ul << 30};
    setrlimit(RLIMIT_AS, &limit);
}
#else
// Elsewhere the corpus is replayed without the limits.
void limitAddressSpace() { }
#endif

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char *argv[])
{
    LLVMFuzzerInitialize(&argc, &argv);
    limitAddressSpace();
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) {
            fprintf(stderr, "no such folder: %s\n", argv[i]);
            return 2;
        }
        for (const std::filesystem::path &path : filesIn(argv[i])) {
            std::ifstream file(path, std::ios::binary);
            const std::string data(std::istreambuf_iterator<char>(file), {});
            if (!file) {
                fprintf(stderr, "cannot read %s\n", path.string().c_str());
                return 2;
            }
            // Named first, so that a crash shows which input caused it.
            fprintf(stderr, "%s\n", path.filename().string().c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(data.data()),
                                   data.size());
            ++inputs;
        }
    }
    printf("%d inputs replayed\n", inputs);
    delete fuzzing::application();
    return inputs > 0 ? 0 : 2;
}
