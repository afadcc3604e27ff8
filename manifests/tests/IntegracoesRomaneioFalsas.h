/*
 * Puts scripted objects behind the module's two service factories. The objects keep no state of
 * their own beyond a reference to a script struct owned by the test: answers and failures are read
 * from it at call time, and calls are appended to it. A test can therefore change the script
 * midway, and it sees the calls of successive instances in one list. XML goes to the manifest and
 * traceability tables, where the read, status and export methods find it again. The scripts must
 * outlive the factories' registration and the objects made from them.
 */
#pragma once

// Scripted trip-monitoring and traceability services for the manifest
// record window's tabs: the test sets their answers and failures, they
// record every call and keep the documents in the test's database through
// the module's own statements, as the real ones do.

#include "IntegracaoSafeTrace.h"
#include "MonitoramentoViagem.h"

#include "ConsultaModulo.h"
#include "Exceptions.h"
#include "TQuery.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct RoteiroMonitoramento
{
    romaneio::RespostaMonitoramento envio;
    romaneio::RespostaMonitoramento cancelamento;
    // Left empty, GerarXMLViagem writes no file, so neither the hook nor the failure below comes
    // into play.
    QString xmlGerado;                     // what GerarXMLViagem builds
    QString falhaArquivo;                  // a file write raises it when set
    // Runs before falhaArquivo is checked, so it can set or clear the failure of the very write in
    // progress.
    std::function<void()> aoGravarArquivo; // runs while a file is written (the timer's ticks)
    // Reading and storing the monitoring XML leaves no entry here.
    QStringList chamadas; // "Enviar 10 1", "Cancelar 77 10 '' 1", "Gerar <file>", "Salvar <file>"
};

class MonitoramentoFalso : public romaneio::MonitoramentoViagem
{
public:
    explicit MonitoramentoFalso(RoteiroMonitoramento &r) : R(r) {}

    romaneio::RespostaMonitoramento EnviarViagemMonitoramento(bool gravar, double romaneio,
                                                              int empresa) override
    {
        // A bool prints as 1 or 0 and a double in Qt's 'g' format: 10.0 gives "10", but 1000000
        // would give "1e+06", so tests that compare entries need small numbers. The flag is only
        // recorded; no row is written here.
        R.chamadas << QStringLiteral("Enviar %1 %2 %3").arg(gravar).arg(romaneio).arg(empresa);
        return R.envio;
    }
    romaneio::RespostaMonitoramento CancelarViagemMonitoramento(int protocolo, const QString &identificador,
                                                                const QString &complemento, bool gravar,
                                                                int empresa) override
    {
        // Both texts go in one arg call, so a "%3" inside the identifier is not taken for the
        // complement's place. The quotes keep an empty complement visible.
        R.chamadas << QStringLiteral("Cancelar %1 %2 '%3' %4 %5")
                          .arg(protocolo)
                          .arg(identificador, complemento)
                          .arg(gravar)
                          .arg(empresa);
        return R.cancelamento;
    }
    QString GerarXMLViagem(const QString &arquivo, double, int) override
    {
        // Recorded before the write, so a failed write still leaves its entry. The bare file name
        // keeps expectations independent of the test's directory.
        R.chamadas << QStringLiteral("Gerar ") + QFileInfo(arquivo).fileName();
        if (!R.xmlGerado.isEmpty())
            Grava(arquivo, R.xmlGerado);
        return R.xmlGerado;
    }
    QString LerXMLMonitoramento(bool retorno, double romaneio) override
    {
        return consulta::PrimeiroValor(
                   QStringLiteral("SELECT ") + Coluna(retorno) +
                       QStringLiteral(" FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
                   {{"R", Variant(romaneio)}})
            .ToString();
    }
    void GravarXMLMonitoramento(const QString &xml, bool retorno, double romaneio) override
    {
        // An UPDATE adds no row, so the manifest must already exist for the XML to be kept.
        consulta::Executa(QStringLiteral("UPDATE TELVO_VEN.ROMANEIO SET ") + Coluna(retorno) +
                              QStringLiteral(" = :X WHERE SEQUENCIAL_ROMANEIO = :R"),
                          {{"X", Variant(xml)}, {"R", Variant(romaneio)}});
    }
    void SalvarTextoArquivo(const QString &arquivo, const QString &texto) override
    {
        R.chamadas << QStringLiteral("Salvar ") + QFileInfo(arquivo).fileName();
        // The line end is added here but not by GerarXMLViagem: "<a/>" leaves 6 bytes through this
        // method and 4 through the other.
        Grava(arquivo, texto + QStringLiteral("\r\n"));
    }

private:
    // A bind variable can't stand for a column name, so the name is spliced into the SQL; it can
    // only be one of these two literals.
    static QString Coluna(bool retorno)
    {
        return retorno ? QStringLiteral("XML_RETORNO_MONITORAMENTO")
                       : QStringLiteral("XML_ENVIO_MONITORAMENTO");
    }
    void Grava(const QString &arquivo, const QString &texto)
    {
        if (R.aoGravarArquivo)
            R.aoGravarArquivo();
        // Raised before the file is opened, because opening for writing truncates: a scripted
        // failure leaves an existing file as it was.
        if (!R.falhaArquivo.isEmpty())
            throw Exception(R.falhaArquivo);
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0)
            throw Exception(QStringLiteral("Não foi possível gravar ") + arquivo);
    }
    RoteiroMonitoramento &R;
};

struct RoteiroSafeTrace
{
    // Matched by exact double equality, which holds for whole order numbers.
    QSet<double> pedidosComFalha; // GerarDadosSafeTrace raises for them
    QString falhaEnvio;           // EnviarSafeTrace raises it when set
    QStringList chamadas; // "Gerar 100", "Gravar 100", "Enviar <xml?> 1", "Situacao E", "Exportar <file>"
};

// Carries only the order number from GerarDadosSafeTrace to GravarXMLSafeTrace, which builds the
// XML from it.
class DadosSafeTraceFalsos : public romaneio::DadosSafeTrace
{
public:
    explicit DadosSafeTraceFalsos(double p) : pedido(p) {}
    double pedido;
};

class SafeTraceFalso : public romaneio::IntegracaoSafeTrace
{
public:
    explicit SafeTraceFalso(RoteiroSafeTrace &r) : R(r) {}

    std::unique_ptr<romaneio::DadosSafeTrace> GerarDadosSafeTrace(double pedido, double) override
    {
        R.chamadas << QStringLiteral("Gerar %1").arg(pedido);
        if (R.pedidosComFalha.contains(pedido))
            throw Exception(
                QStringLiteral("Erro na geração dos dados de Integração Safe Trace: pedido %1 sem caixas")
                    .arg(pedido));
        return std::make_unique<DadosSafeTraceFalsos>(pedido);
    }
    // The manifest's row and the order's, each its own statement.
    void GravarXMLSafeTrace(const romaneio::DadosSafeTrace &dados, double romaneio) override
    {
        // The reference cast throws std::bad_cast for data that another implementation made.
        const double pedido = dynamic_cast<const DadosSafeTraceFalsos &>(dados).pedido;
        R.chamadas << QStringLiteral("Gravar %1").arg(pedido);
        const QString xml = QStringLiteral("<romaneio><pedido>%1</pedido></romaneio>").arg(pedido);
        const Variant r(romaneio), p(pedido), x(xml);
        // One row serves the whole manifest. Storing orders 100 and then 101 inserts the row and
        // then updates it, so its XML ends up as order 101's alone. The update leaves SITUACAO
        // unchanged.
        if (consulta::PrimeiroValor(
                QStringLiteral("SELECT COUNT(1) FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :R"),
                {{"R", r}})
                .ToInt() == 0)
            consulta::Executa(
                QStringLiteral("INSERT INTO TELVO_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, "
                               "XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) "
                               "VALUES (TELVO_VEN.SQ_SAFETRACE.NEXTVAL, :R, :X, SYSDATE, USER, 'E', 0)"),
                {{"R", r}, {"X", x}});
        else
            consulta::Executa(
                QStringLiteral("UPDATE TELVO_VEN.SAFETRACE SET XML_REMESSA = :X, DATA_GERACAO = SYSDATE, "
                               "USUARIO_GERACAO = USER WHERE SEQUENCIAL_ROMANEIO = :R"),
                {{"R", r}, {"X", x}});
        // Deleting first keeps one row per order when it is generated again. The key is the order
        // alone, whatever manifest it was generated for.
        consulta::Executa(
            QStringLiteral("DELETE FROM TELVO_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"),
            {{"P", p}});
        consulta::Executa(
            QStringLiteral("INSERT INTO TELVO_VEN.SAFETRACE_PEDIDO (ID_SAFETRACE_PEDIDO, "
                           "SEQUENCIAL_PEDIDO, XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO) VALUES "
                           "(TELVO_VEN.SQ_SAFETRACE_PEDIDO.NEXTVAL, :P, :X, SYSDATE, USER)"),
            {{"P", p}, {"X", x}});
    }
    QString LerXMLSafeTrace(double romaneio) override
    {
        return consulta::PrimeiroValor(
                   QStringLiteral(
                       "SELECT XML_REMESSA FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :R"),
                   {{"R", Variant(romaneio)}})
            .ToString();
    }
    void EnviarSafeTrace(const QString &xml, bool gravar, double, int empresa) override
    {
        // Notes only whether there was XML, then the flag and the company, as in "Enviar com-xml 1
        // 1". SITUACAO stays as it is until AtualizaSituacaoSafeTrace is called.
        R.chamadas << QStringLiteral("Enviar %1 %2 %3")
                          .arg(xml.isEmpty() ? "sem-xml" : "com-xml")
                          .arg(gravar)
                          .arg(empresa);
        if (!R.falhaEnvio.isEmpty())
            throw Exception(R.falhaEnvio);
    }
    void AtualizaSituacaoSafeTrace(const QString &situacao, double romaneio) override
    {
        R.chamadas << QStringLiteral("Situacao ") + situacao;
        // Stamps the sending date and user whatever the situation passed.
        consulta::Executa(
            QStringLiteral("UPDATE TELVO_VEN.SAFETRACE SET SITUACAO = :S, DATA_ENVIO = SYSDATE, "
                           "USUARIO_ENVIO = USER WHERE SEQUENCIAL_ROMANEIO = :R"),
            {{"S", Variant(situacao)}, {"R", Variant(romaneio)}});
    }
    QString ExportarXMLSafeTrace(const QString &arquivo, double romaneio) override
    {
        R.chamadas << QStringLiteral("Exportar ") + QFileInfo(arquivo).fileName();
        // The join goes by the order's current manifest, so an order since taken off it is not
        // exported.
        const auto linhas = consulta::ConsultaAberta(
            QStringLiteral(
                "SELECT SP.SEQUENCIAL_PEDIDO, SP.XML_REMESSA FROM TELVO_VEN.SAFETRACE_PEDIDO SP JOIN "
                "TELVO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = SP.SEQUENCIAL_PEDIDO WHERE "
                "PD.SEQUENCIAL_ROMANEIO = :R ORDER BY SP.SEQUENCIAL_PEDIDO"),
            {{"R", Variant(romaneio)}});
        const QFileInfo info(arquivo);
        QString nomes;
        for (linhas->First(); !linhas->Eof(); linhas->Next()) {
            // Writes one file per order beside the requested name, not that file itself:
            // "lote.xml" with order 100 becomes "lote_PED100.xml".
            const QString nome = info.path() + QStringLiteral("/") + info.completeBaseName() +
                                 QStringLiteral("_PED") + linhas->Fields(0)->AsString() +
                                 QStringLiteral(".") + info.suffix();
            QFile f(nome);
            if (!f.open(QIODevice::WriteOnly))
                throw Exception(QStringLiteral("Não foi possível gravar ") + nome);
            f.write(linhas->Fields(1)->AsString().toUtf8());
            nomes += nome + QStringLiteral("\r\n");
        }
        // Full paths, each ended by a line break; empty when the manifest has no stored order XML.
        return nomes;
    }

private:
    RoteiroSafeTrace &R;
};

// Both scripted services installed as the factories' for the test's life.
class FabricasIntegracoesFalsas
{
public:
    FabricasIntegracoesFalsas(RoteiroMonitoramento &m, RoteiroSafeTrace &s)
    {
        // The lambdas capture the scripts by reference, so declare the scripts before this object
        // in the test.
        romaneio::RegistraFabricaMonitoramentoViagem(
            [&m] { return std::make_unique<MonitoramentoFalso>(m); });
        romaneio::RegistraFabricaIntegracaoSafeTrace([&s] { return std::make_unique<SafeTraceFalso>(s); });
    }
    ~FabricasIntegracoesFalsas()
    {
        // Clears the registration instead of restoring an earlier one, so two of these objects
        // must not overlap.
        romaneio::RegistraFabricaMonitoramentoViagem({});
        romaneio::RegistraFabricaIntegracaoSafeTrace({});
    }
    // A copy's destructor would clear the factories while the original is still in use.
    FabricasIntegracoesFalsas(const FabricasIntegracoesFalsas &) = delete;
    FabricasIntegracoesFalsas &operator=(const FabricasIntegracoesFalsas &) = delete;
};
