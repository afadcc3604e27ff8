#pragma once

// How the module identifies itself to the system's own server-side web
// services: the installation's identity (database and company), the hash of
// such a text that a service checks, and a line describing the connection
// for the service's records. Both queries run on the module's database; a
// database error reaches the caller.

#include "ShellSettings.h"

#include <QString>

// The frames around the hashed text and the postal-code service's code, as
// the settings give them (set at load; tests set their own).
void DefineIdentidadeCliente(const ClientIdentitySettings &identidade);
const ClientIdentitySettings &IdentidadeCliente();

// MD5 of prefix + texto + suffix, each character one byte, as 32
// upper-case hexadecimal digits.
QString GeraHashCliente(const QString &texto);
// The database name in upper case followed by the digits of the current
// company's CGC; empty without a company row.
QString RetornaIdentificacaoEmpresa();
// "SR:<server host> CL:<host> DB:<db name> U:<os user> UC:<session user>";
// empty without a row.
QString RetornaContextoSessao();
