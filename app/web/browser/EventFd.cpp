// This Emscripten declares eventfd but its C library has none. The browser has no time server
// to wait for, so asking for one fails as on a system without it.
#include <sys/eventfd.h>

#include <cerrno>

extern "C" int eventfd(unsigned int /*count*/, int /*flags*/) {
    errno = ENOSYS;
    return -1;
}
