/* A DLL that holds nothing but its icon resources (test_icons.rc). */
int TestIconsVersion(void) { return 1; }
