/* A host as small as it gets, built against an installed TAVLEK: it links the
 * library, calls it, and checks what a library without a host table answers. */
#include <stdio.h>

#include <tavlek.h>

int main(void) {
  if (WEP(0) != 1) {
    puts("WEP did not answer 1");
    return 1;
  }
  if (TavlekCreateGroupEx(0, "Acme", "") != 0) {
    puts("a group was made before TavlekSetup");
    return 1;
  }
  if (TavlekSetup(NULL, 1) != 0) {
    puts("TavlekSetup took no host table");
    return 1;
  }
  puts("consumer: the installed library answers");
  return 0;
}
