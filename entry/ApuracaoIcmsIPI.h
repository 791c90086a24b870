#pragma once
// The module's exports, in the order the host calls them. Each returns 0 when it did its work;
// an error never crosses into the host as an exception: it is written to standard error and the
// export returns non-zero (DBSync, LibExit).

#ifdef __cplusplus
extern "C" {
#endif

#define APURACAO_EXPORT __attribute__((visibility("default")))

// Hands over the host's open connection (a PGconn*); the first and third arguments are unused.
APURACAO_EXPORT int DBSync(void* application, void* DatabaseHandle, void* reserved);
// Opens the assessment list, modally when Modal is non-zero.
APURACAO_EXPORT void Ex_F_ApuracaoIcmsIPI(void* application, unsigned char Modal);
// Frees the module's shared objects; the host calls it before unloading.
APURACAO_EXPORT int LibExit(void);

#ifdef __cplusplus
}
#endif
