// Loaded before the C library into the file identity tests (LD_PRELOAD): while
// KELDA_REFUSE_FALLOCATE holds an error number, every reservation of room is
// refused with it, as a sandbox or a file system that reserves nothing does.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

namespace {

using Fallocate = int (*)(int, int, off_t, off_t);

int refusal()
{
    const char *code = std::getenv("KELDA_REFUSE_FALLOCATE");
    return code && *code ? std::atoi(code) : 0;
}

int forward(const char *name, int fd, int mode, off_t offset, off_t length)
{
    if (const int code = refusal()) {
        errno = code;
        return -1;
    }
    const auto real = reinterpret_cast<Fallocate>(dlsym(RTLD_NEXT, name));
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd, mode, offset, length);
}

} // namespace

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    return forward("fallocate", fd, mode, offset, length);
}

extern "C" int fallocate64(int fd, int mode, off_t offset, off_t length)
{
    return forward("fallocate64", fd, mode, offset, length);
}
