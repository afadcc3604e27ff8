#pragma once

// The module's own configuration, read from a settings file rather than
// written in the code: the parameters Database1 connects with when no host
// hands a connection over, the password of the application role, and the
// files the module opens and reads.

#include "FileLauncher.h"

#include <QString>
#include <QStringList>

// The roots of the partner services' addresses and namespaces, each taken
// from its partner's published service description; a contract follows its
// root with the literal path of its service. Kept without a trailing "/".
struct ServiceRoots
{
    QString TripMonitoring;
    QString PostalCode;
    QString Traceability;
    QString RiskManagement;
    QString FreightCard;
};

// What the module identifies itself with to the system's own services: the
// two digit frames around the hashed identity and the postal-code service's
// code. Shared with those services; kept like the passwords.
struct ClientIdentitySettings
{
    QString HashPrefix;
    QString HashSuffix;
    QString PostalCodeService;
};

struct ShellSettings
{
    // "NAME=value" lines, in file order (SERVER NAME, USER NAME, PASSWORD,
    // DEFAULT COMPANY, ...).
    QStringList DatabaseParams;
    // Password of the role TELVO_USER, enabled after a connection of our own.
    QString RolePassword;
    // The types of stored file the module opens, and the largest file it
    // reads into memory.
    FileRules Files;
    // The authorities (a PEM file) that the servers of outside services
    // must chain to; empty: the system's store.
    QString HttpCaFile;
    // How long an e-mail may take to connect, and to be sent whole.
    int MailConnectTimeoutMs = 15000;
    int MailSendTimeoutMs = 120000;
    // How long the traceability partner may take to connect, and to answer
    // one document.
    int TraceabilityConnectTimeoutMs = 10000;
    int TraceabilityAnswerTimeoutMs = 30000;
    // Read by the start-up units that register the partner contracts.
    ServiceRoots Roots;
    ClientIdentitySettings ClientIdentity;
};

// Reads the settings file: section [Database1] holds the parameter lines as
// they are, key RolePassword of section [Roles] the role's password, section
// [Files] the keys OpenTypes (suffixes, comma-separated) and MaxSizeMiB,
// section [Http] the key CaFile, section [Mail] the keys ConnectTimeoutMs and
// SendTimeoutMs, section [Traceability] the keys ConnectTimeoutMs and
// AnswerTimeoutMs, section [ServiceRoots] the keys
// TripMonitoring, PostalCode, Traceability, RiskManagement and FreightCard,
// section [ClientIdentity] the keys HashPrefix, HashSuffix and
// PostalCodeService. The environment variables BOLETIM_DB_PASSWORD,
// BOLETIM_ROLE_PASSWORD, BOLETIM_HASH_PREFIX, BOLETIM_HASH_SUFFIX and
// BOLETIM_POSTAL_CODE_SERVICE, when set, replace those secrets, so that they
// need not be kept in the file.
// A missing file gives empty settings; an unreadable one raises Exception.
ShellSettings ReadShellSettings(const QString &fileName);

// The file named by BOLETIM_SETTINGS, else "boletim.ini" in the folder of
// the host's executable.
QString ShellSettingsFile();

// The file rules of the module's settings (the defaults before it loads).
FileRules ModuleFileRules();
