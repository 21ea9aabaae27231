/*
 * TAVLEK: Start menu program groups and their shortcuts, for setup programs.
 *
 * A group is a folder below the user's Start menu "Programs" folder; an item is
 * a shell link file (".lnk") in such a folder. A setup program (the host) loads
 * the library, binds it once with TavlekSetup and a table of 35 host services,
 * and then calls the group and item operations below. The library keeps no
 * files or settings of its own: it makes folders and shell link files, shows
 * Explorer windows and calls back into the host.
 *
 * Rules that hold for every operation:
 *  - Texts are NUL-terminated single-byte texts in the ANSI code page.
 *  - 0 means failure, refusal, or that TavlekSetup has not been called yet;
 *    success is 1 unless an operation says it passes a host or file-system
 *    value on unchanged.
 *  - Every group and item operation returns 0 and calls no host service before
 *    TavlekSetup has bound a table.
 *  - Calls must not overlap: the library takes no locks.
 *  - No operation shows a message, writes a log or lets an exception escape.
 *
 * Windows: TAVLEK.dll, i686, the standard Windows calling convention, exports
 * by undecorated name at the ordinals given below. Linux: libtavlek.so with the
 * same C names, managing the Start menu of a Wine prefix.
 */
#ifndef TAVLEK_H
#define TAVLEK_H

#include <stdint.h>

#ifdef _WIN32
#define TAVLEK_CALL __stdcall
#else
#define TAVLEK_CALL
#endif

#ifndef TAVLEK_API
#if defined(_WIN32)
#define TAVLEK_API
#else
#define TAVLEK_API __attribute__((visibility("default")))
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A pointer-sized handle of the host's (listings, scratch blocks, string
 * lists, windows). 32 bits on Windows. */
typedef intptr_t TavlekHandle;

/* Event codes given to RecordEvent. */
enum {
  TAVLEK_EVENT_GROUP_CREATED = 6, /* group, item = NULL */
  TAVLEK_EVENT_ITEM_ADDED = 7,    /* group, item */
  TAVLEK_EVENT_ITEM_REPLACED = 8  /* group, the item's previous name */
};

/* Sizes of the buffers that host services are given to write into. */
enum {
  TAVLEK_PATH_BUFFER = 264,     /* a folder or link path */
  TAVLEK_REGISTRY_BUFFER = 262, /* ReadRegistryString's output */
  TAVLEK_LISTING_BUFFER = 532,  /* ListingFirst / ListingNext entry name */
  TAVLEK_PIECE_BUFFER = 1024,   /* TakePiece output */
  TAVLEK_EXTENSION_BUFFER = 132 /* FileExtension output */
};

/* The host service table: 35 pointer-sized slots, in this order. Every routine
 * uses TAVLEK_CALL. TavlekSetup copies the table; the host's own copy may go
 * away after the call. Each line: what the library relies on. */
typedef struct TavlekHostServices {
  /*  0 */ int32_t(TAVLEK_CALL* RemoveFolderTree)(const char* folder, int32_t one); /* 0 = removed */
  /*  1 */ TavlekHandle(TAVLEK_CALL* ListingOpen)(TavlekHandle scratch, const char* pattern,
                                                  int32_t kind); /* 0 = failed; kind is 4 */
  /*  2 */ int32_t(TAVLEK_CALL* ListingClose)(TavlekHandle listing);
  /*  3 */ const char*(TAVLEK_CALL* ListingFirst)(TavlekHandle listing, char* entry /* 532 bytes */); /* NULL = none */
  /*  4 */ const char*(TAVLEK_CALL* ListingNext)(TavlekHandle listing, char* entry /* 532 bytes */);  /* NULL = end */
  /*  5 */ intptr_t ProbeValueB; /* a value, never called: 2nd argument of RegistryAvailable */
  /*  6 */ intptr_t ProbeValueA; /* a value, never called: 1st argument of RegistryAvailable */
  /*  7 */ TavlekHandle(TAVLEK_CALL* WindowForHandle)(TavlekHandle caller); /* owner window for link resolution */
  /*  8 */ TavlekHandle(TAVLEK_CALL* StringListCreate)(int32_t zero);       /* 0 = failed */
  /*  9 */ const char*(TAVLEK_CALL* StringListCurrent)(TavlekHandle list);  /* text of the current entry */
  /* 10 */ int32_t(TAVLEK_CALL* StringListDestroy)(TavlekHandle list);
  /* 11 */ int32_t(TAVLEK_CALL* StringListRewind)(TavlekHandle list);                   /* first entry current */
  /* 12 */ int32_t(TAVLEK_CALL* StringListAppend)(TavlekHandle list, const char* text); /* keeps a copy; 0 = failed */
  /* 13 */ int32_t(TAVLEK_CALL* StringListAdvance)(TavlekHandle list); /* 0 = there was no next entry */
  /* 14 */ int32_t(TAVLEK_CALL* RecordEvent)(int32_t code, const char* group, const char* item, int32_t zero1,
                                             int32_t zero2);
  /* 15 */ void* Unused15; /* never called */
  /* 16 */ int32_t(TAVLEK_CALL* JoinPath)(char* link /* 264 bytes */, const char* folder, const char* item);
  /* 17 */ int32_t(TAVLEK_CALL* CreateFolder)(const char* folder); /* non-zero = created or present */
  /* 18 */ int32_t(TAVLEK_CALL* LastPathComponent)(const char* folder, char* out /* 264 bytes */);
  /* 19 */ int32_t(TAVLEK_CALL* SetTrailingBackslash)(char* path, int32_t one); /* in place */
  /* 20 */ const char*(TAVLEK_CALL* TakePiece)(const char* text, char* piece /* 1024 bytes */, const char* delimiters);
  /* piece = text up to the first delimiter; returns the place of that delimiter or of the final NUL */
  /* 21 */ int32_t(TAVLEK_CALL* FileExtension)(const char* item, char* out /* 132 bytes */); /* without the dot */
  /* 22 */ int32_t(TAVLEK_CALL* HasDrive)(const char* group);             /* non-zero = has a drive */
  /* 23 */ int32_t(TAVLEK_CALL* FolderIsEmpty)(const char* folder);       /* non-zero = empty */
  /* 24 */ int32_t(TAVLEK_CALL* FolderExists)(const char* folder);        /* non-zero = exists */
  /* 25 */ int32_t(TAVLEK_CALL* DeletionVeto)(const char* groupOrFolder); /* non-zero = refuse */
  /* 26 */ int32_t(TAVLEK_CALL* CommandLineForm)(
      char* folder /* 264 bytes, in place */);                          /* form to follow "explorer.exe " */
  /* 27 */ int32_t(TAVLEK_CALL* RemoveFolder)(const char* folder);      /* non-zero = removed */
  /* 28 */ int32_t(TAVLEK_CALL* RemoveTrailingBackslash)(char* folder); /* in place */
  /* 29 */ int32_t(TAVLEK_CALL* NormalizeCommandText)(char* command /* 264 bytes, in place */);
  /* 30 */ int32_t(TAVLEK_CALL* SetHostOption)(int32_t option, int32_t value); /* returns the previous value */
  /* 31 */ int32_t(TAVLEK_CALL* ReadRegistryString)(uint32_t rootKey, const char* keyPath, const char* valueName,
                                                    int32_t* ignored1, int32_t* ignored2, char* out /* 262 bytes */);
  /* non-zero = read */
  /* 32 */ int32_t(TAVLEK_CALL* RegistryAvailable)(intptr_t probeA, intptr_t probeB); /* 0 = skip the registry */
  /* 33 */ TavlekHandle(TAVLEK_CALL* ScratchCreate)(int32_t size, int32_t flags);     /* for ListingOpen */
  /* 34 */ int32_t(TAVLEK_CALL* ScratchRelease)(TavlekHandle scratch);
} TavlekHostServices;

/* Binding. */
TAVLEK_API int32_t TAVLEK_CALL WEP(int32_t ignored); /* ordinal 1: always 1 */
TAVLEK_API int32_t TAVLEK_CALL TavlekSetup(const TavlekHostServices* services, int32_t useRegistry);
/* ordinal 21: 1 bound; 0 for NULL */
TAVLEK_API int32_t TAVLEK_CALL TavlekDefGroupType(int32_t groupType);              /* ordinal 15: 1 stored */
TAVLEK_API int32_t TAVLEK_CALL TavlekGetGroupItemNames(int32_t, int32_t, int32_t); /* ordinal 18: always 0 */

/* Groups. A group name is empty or "Programs" (any case) for the Programs
 * folder itself, a full folder path when it has a drive or starts with a
 * backslash, and otherwise a path below the Programs folder ("Games\Arcade"). */
TAVLEK_API int32_t TAVLEK_CALL TavlekCreateGroupEx(TavlekHandle caller, const char* group, const char* reserved);
/* ordinal 14: CreateFolder's value */
TAVLEK_API int32_t TAVLEK_CALL TavlekDeleteGroup(TavlekHandle caller, const char* group); /* ordinal 16 */
/* `name` receives one whole group name with no size given: it must hold the
 * longest entry the host's listing yields (TAVLEK_LISTING_BUFFER bytes). */
TAVLEK_API int32_t TAVLEK_CALL TavlekGetGroupNames(TavlekHandle caller, char* name, int32_t mode);
/* ordinal 19: mode 1 starts a walk */
TAVLEK_API int32_t TAVLEK_CALL TavlekShow(TavlekHandle caller, const char* group, int32_t showType); /* ordinal 22 */

/* Items. The hotkey text ("CTRL+ALT+F5") is upper-cased in place; a text that
 * does not parse just leaves the shortcut without a new hotkey. A command line
 * longer than 263 characters, or a link path of 260 characters or more, is
 * refused with 0 before any link is loaded or saved. A replace under a new name
 * removes the old link file before the save and writes it back, byte for byte,
 * when the save fails. */
TAVLEK_API int32_t TAVLEK_CALL TavlekAddItemEx(TavlekHandle caller, const char* group, const char* item,
                                               const char* commandLine, const char* workingDirectory,
                                               const char* iconFile, int32_t iconIndex, char* hotkey,
                                               int32_t showCommand, int32_t reserved); /* ordinal 12 */
TAVLEK_API int32_t TAVLEK_CALL TavlekReplaceItem(TavlekHandle caller, const char* group, const char* oldItem,
                                                 const char* newItem, const char* commandLine,
                                                 const char* workingDirectory, const char* iconFile, int32_t iconIndex,
                                                 char* hotkey, int32_t showCommand, int32_t reserved); /* ordinal 20 */
TAVLEK_API int32_t TAVLEK_CALL TavlekDeleteItem(TavlekHandle caller, const char* group, const char* item,
                                                int32_t reserved); /* ordinal 17: the file system's value */

#ifdef __cplusplus
}
#endif

#endif /* TAVLEK_H */
