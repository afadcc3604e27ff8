#pragma once

// The functions libboletim.so exports, as the host calls them (C linkage).
//
// Each returns 1 on success and 0 on failure; after a failure
// BoletimLastError() gives the reason as UTF-8 text (empty after a success).
// No exception leaves them, and the module stays usable after a failure.
//
//   DBSync(unused, connection, unused): `connection` is a pointer to the
//     host's std::shared_ptr<dbserver::Connection> (the host's open session;
//     the module shares it and never closes it). The host writes its
//     connection parameters as rows "*BDE*" + name of telvo.telvo_session
//     first; the module reads and deletes them.
//   Ex_F_BoletimOcorrencia(unused, modal): opens the incident-report list,
//     modally (returns when it closes) or not (returns at once).
//   LibExit(): frees the module's windows and data module before unload.
//
// Not a part of the module's contract with its host: a developer's door that
// the test host (boletim-host --window) and the module's tests use.
//
//   BoletimOpenWindow(window, modal): opens the list window named by
//     `window` (UTF-8 "NAME" or "NAME=KEY": boletim, pedido, pedido=N,
//     liberacao, limite...; the failure of an unknown name lists the names)
//     as a window of its own, as Ex_F_BoletimOcorrencia opens the main
//     window; a key makes that record the window's current one.

#ifdef __cplusplus
extern "C" {
#endif

int DBSync(void *unused1, void *connection, void *unused3);
int Ex_F_BoletimOcorrencia(void *unused, int modal);
int LibExit(void);
const char *BoletimLastError(void);
int BoletimOpenWindow(const char *window, int modal);

typedef int (*DBSyncFunction)(void *, void *, void *);
typedef int (*Ex_F_BoletimOcorrenciaFunction)(void *, int);
typedef int (*LibExitFunction)(void);
typedef const char *(*BoletimLastErrorFunction)(void);
typedef int (*BoletimOpenWindowFunction)(const char *, int);

#ifdef __cplusplus
}
#endif
