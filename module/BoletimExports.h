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

#ifdef __cplusplus
extern "C" {
#endif

int DBSync(void *unused1, void *connection, void *unused3);
int Ex_F_BoletimOcorrencia(void *unused, int modal);
int LibExit(void);
const char *BoletimLastError(void);

typedef int (*DBSyncFunction)(void *, void *, void *);
typedef int (*Ex_F_BoletimOcorrenciaFunction)(void *, int);
typedef int (*LibExitFunction)(void);
typedef const char *(*BoletimLastErrorFunction)(void);

#ifdef __cplusplus
}
#endif
