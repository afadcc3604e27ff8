/*
 * Keeps the identity settings that the module's load provides and derives from them, and from the
 * database session, the texts that identify this installation. A start-up unit copies the settings
 * into one shared object, which the hash reads at each call, so a hash made before that unit has
 * run uses default-constructed settings. The two session texts come from queries and don't depend
 * on the settings.
 */
#include "IdentificacaoCliente.h"

#include "ConsultaModulo.h"
#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

#include <QCryptographicHash>

namespace {

ClientIdentitySettings &Identidade()
{
    // Being local to the function, the object is built on first use, whatever order the units
    // initialise in.
    static ClientIdentitySettings identidade;
    return identidade;
}

const bool IdentidadeClienteNaCarga = [] {
    shell::RegisterStartupUnit([] { DefineIdentidadeCliente(shell::LoadingSettings().ClientIdentity); });
    return true;
}();

QString SqlIdentificacaoEmpresa()
{
    return QStringLiteral("SELECT SUBSTR(UPPER(SYS_CONTEXT('USERENV', 'DB_NAME')), 1, 100) || "
                          "SUBSTR(TELVO.SO_NUMERO(CGC), 1, 100) AS IDENTIFICACAO "
                          "FROM TELVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = TELVO.PKG_TELVO.GET_EMPRESA");
}

QString SqlContextoSessao()
{
    return QStringLiteral("SELECT 'SR:' || SYS_CONTEXT('USERENV', 'SERVER_HOST') || ' CL:' || "
                          "SYS_CONTEXT('USERENV', 'HOST') || ' DB:' || SYS_CONTEXT('USERENV', 'DB_NAME') || "
                          "' U:' || SYS_CONTEXT('USERENV', 'OS_USER') || ' UC:' || "
                          "SYS_CONTEXT('USERENV', 'SESSION_USER') AS CONTEXTO FROM DUAL");
}

} // namespace

void DefineIdentidadeCliente(const ClientIdentitySettings &identidade)
{
    Identidade() = identidade;
}

const ClientIdentitySettings &IdentidadeCliente()
{
    return Identidade();
}

QString GeraHashCliente(const QString &texto)
{
    const ClientIdentitySettings &identidade = Identidade();
    // The conversion to Latin-1 decides the hash: "é" counts as the single byte E9, not as the two
    // bytes of UTF-8.
    const QByteArray bytes = (identidade.HashPrefix + texto + identidade.HashSuffix).toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString RetornaIdentificacaoEmpresa()
{
    return consulta::PrimeiroValor(SqlIdentificacaoEmpresa(), {}).ToString();
}

QString RetornaContextoSessao()
{
    return consulta::PrimeiroValor(SqlContextoSessao(), {}).ToString();
}
