/* Preloaded into the program by a test: a C library whose iconv has no
   converter for code page 932, as a system without its gconv modules. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <string.h>

iconv_t iconv_open(const char* to, const char* from) {
  if (strcmp(to, "CP932") == 0 || strcmp(from, "CP932") == 0) {
    errno = EINVAL;
    return (iconv_t)-1;
  }
  iconv_t (*real)(const char*, const char*) = (iconv_t(*)(const char*, const char*))dlsym(RTLD_NEXT, "iconv_open");
  return real(to, from);
}
