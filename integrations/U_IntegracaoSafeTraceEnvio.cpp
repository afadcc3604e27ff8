// The transmission of the stored traceability documents to the partner, one
// order at a time, the failure e-mail and the export to files.

#include "U_IntegracaoSafeTrace.h"

#include "U_IntegracaoSafeTraceSQL.h"
#include "U_DataModule_Library.h"
#include "U_RotinasBanco.h"

#include "ModuleQuery.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "TDatabase.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace safetrace {

namespace {

// Reads a column as text by its name; the shorthand the queries of the sending code share.
QString Coluna(const TQuery &q, const char *coluna)
{
    return q.FieldByName(QLatin1String(coluna))->AsString();
}

void Define(TQuery &q, const char *parametro, const Variant &valor)
{
    q.ParamByName(QLatin1String(parametro))->SetValue(valor);
}

// The connection the stored documents are read through, for one call: the
// module's parameters with large documents read whole, a sibling session
// when the host handed its connection over without a password, then the
// role, the session's formats and its company. Closed when it goes, also
// after a failure.
class ConexaoSafeTrace
{
public:
    // Only configures the connection and does not open it; Prepara is hooked in to run once it has
    // connected. Without the library module there are no parameters to copy, so that case raises
    // first.
    ConexaoSafeTrace()
    {
        if (!DataModule_Library)
            throw Exception(QStringLiteral("Não foi possível conectar ao banco de dados."));
        // The same name is set on each query in Consulta, which is how the queries find this
        // database inside the private session.
        Banco_.SetDatabaseName(Nome());
        Banco_.LoginPrompt = false;
        const TStrings &modulo = *DataModule_Library->Database1->Params;
        // The parameters are copied one by one, so the changes below do not reach the module's own
        // connection.
        for (int i = 0; i < modulo.Count(); ++i)
            Banco_.Params->Add(modulo.Strings(i));
        // Comes after the copy, so these values replace the ones taken from the module.
        for (const QString &nome : {QStringLiteral("BLOB SIZE"), QStringLiteral("BLOBS TO CACHE")})
            Banco_.Params->SetValues(nome, QStringLiteral("32768"));
        if (modulo.Values(QStringLiteral("PASSWORD")).isEmpty())
            Banco_.Connector = [](const TStrings &) { return DataModule_Library->OpenSiblingSession(); };
        // The callback keeps a pointer to this object, which is why copying the class is disabled
        // below.
        Banco_.AfterConnect = [this](TDatabase *) { Prepara(); };
    }
    ~ConexaoSafeTrace()
    {
        // An exception leaving a destructor while another failure is unwinding would end the
        // program, so one from closing stops here.
        try {
            Banco_.Close();
        } catch (...) {
            // The session goes with the database in any case.
        }
    }
    ConexaoSafeTrace(const ConexaoSafeTrace &) = delete;
    ConexaoSafeTrace &operator=(const ConexaoSafeTrace &) = delete;

    // The query holds the address of this object's session, so it must not outlive the connection;
    // callers declare the connection first and the queries after it.
    std::unique_ptr<TQuery> Consulta(const QString &texto)
    {
        auto q = std::make_unique<TQuery>();
        q->SessionObject = &Sessao_;
        q->DatabaseName = Nome();
        q->SQL->SetText(texto);
        return q;
    }

private:
    static QString Nome() { return QStringLiteral("SafeTrace"); }

    // Runs after connecting, before the query that caused the opening reads anything, so that
    // query already works with the role, formats and company set here.
    void Prepara()
    {
        DataModule_Library->EnableApplicationRole(Banco_);
        Consulta(QStringLiteral("BEGIN TELVO.SET_NLS_PARAMETERS; END;"))->ExecSQL();
        const auto empresa = Consulta(QStringLiteral("BEGIN TELVO.PKG_TELVO.SET_EMPRESA(:empresa); END;"));
        // Taken from the parameters copied in the constructor; a missing or unreadable company
        // becomes 1.
        empresa->ParamByName(QStringLiteral("empresa"))->SetValue(Variant(EmpresaDaConexao(*Banco_.Params)));
        empresa->ExecSQL();
    }

    // The session is declared before the database because the database is built with its address;
    // members are destroyed in reverse order, so the database goes first.
    TSession Sessao_{Nome()};
    TDatabase Banco_{&Sessao_};
};

// The stored documents of the manifest's orders that `texto` selects by
// :SEQUENCIAL_PEDIDO, prepared for opening again with another order.
std::unique_ptr<TQuery> Documentos(ConexaoSafeTrace &conexao, const QString &texto, double sequencialRomaneio)
{
    // Binds the manifest only. The order is bound by Reabre, which has to be called before any row
    // is read.
    auto q = conexao.Consulta(texto);
    Define(*q, "SEQUENCIAL_ROMANEIO", Variant(sequencialRomaneio));
    q->Prepare();
    return q;
}

// `documentos` open again at the first stored document of `sequencialPedido`.
TQuery &Reabre(TQuery &documentos, double sequencialPedido)
{
    // Parameters are changed on a closed query. The same query is returned, so a call can stand
    // directly inside a condition or a loop header.
    documentos.Close();
    Define(documentos, "SEQUENCIAL_PEDIDO", Variant(sequencialPedido));
    documentos.Open();
    return documentos;
}

// Whether the order lacks its stored document.
bool SemDocumento(TQuery &consulta, double sequencialPedido)
{
    consulta.Close();
    Define(consulta, "SEQUENCIAL_PEDIDO", Variant(sequencialPedido));
    consulta.Open();
    // The statement counts what is missing, so a positive number means the order has no document.
    return consulta.Fields(0)->AsInteger() > 0;
}

// Returns the command bound but not yet run: EnviaPedidos keeps one and executes it after each
// order, while MudaSituacao runs it once and drops it.
std::unique_ptr<TQuery> MudancaDeSituacao(const QString &comando, const QString &situacao,
                                          double sequencialRomaneio)
{
    auto q = ModuleQuery(comando);
    Define(*q, "SITUACAO", Variant(situacao));
    Define(*q, "SEQUENCIAL_ROMANEIO", Variant(sequencialRomaneio));
    return q;
}

void MudaSituacao(const QString &comando, const QString &situacao, double sequencialRomaneio)
{
    MudancaDeSituacao(comando, situacao, sequencialRomaneio)->ExecSQL();
}

// Only the last extension is set apart: "carga.v1.xml" with order 25 gives "carga.v1_PED25.xml",
// and "carga" gives "carga_PED25", both in the chosen file's folder.
QString NomeExportado(const QFileInfo &escolhido, const QString &pedido)
{
    const QString sufixo = escolhido.suffix().isEmpty() ? QString() : QLatin1Char('.') + escolhido.suffix();
    return escolhido.dir().filePath(escolhido.completeBaseName() + QStringLiteral("_PED") + pedido + sufixo);
}

// Replaces an existing file. The native separators are for the message alone; the path is opened
// as given.
void EscreveArquivo(const QString &caminho, const QString &texto)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto.toUtf8()) < 0)
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
}

// The answer counts as a refusal when it says "FALHA" in any letter case.
bool RespostaDeFalha(const QString &resposta)
{
    // EnviaPedidos passes the joined answers of an order, so one refusal among several documents
    // fails the whole order.
    return resposta.toUpper().contains(QStringLiteral("FALHA"));
}

// Keeps the message of the program's own Exception as it is and reads the text of any other
// exception as UTF-8.
QString MotivoDaFalha(const std::exception &e)
{
    const auto *propria = dynamic_cast<const Exception *>(&e);
    return propria ? propria->Message() : QString::fromUtf8(e.what());
}

// Fixed notation without decimals, because the default format would turn 1234567 into
// "1.23457e+06".
QString ChaveNumero(double valor)
{
    return QString::number(valor, 'f', 0);
}

// The manifest's participating orders, read whole before any is sent.
std::vector<double> PedidosDoRomaneio(double sequencialRomaneio)
{
    const auto q = ModuleQuery(sql::Pedidos());
    Define(*q, "SEQUENCIAL_ROMANEIO", Variant(sequencialRomaneio));
    // 0 asks for all participating orders instead of a single one.
    Define(*q, "SEQUENCIAL_PEDIDO", Variant(0.0));
    q->Open();
    std::vector<double> pedidos;
    for (; !q->Eof(); q->Next())
        pedidos.push_back(q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
    return pedidos;
}

// The stored documents `documentos` is open at, sent in row order; their
// answers joined with ", ".
QString EnviaDocumentos(TQuery &documentos, const QString &url, const QString &usuario, const QString &senha)
{
    // Stays empty when the query has no rows, and the function then returns an empty text without
    // calling the partner.
    QStringList respostas;
    for (; !documentos.Eof(); documentos.Next()) {
        QString documento = Coluna(documentos, "XML_REMESSA");
        // A text already ending in a line feed is left alone; otherwise CR LF is added, as happens
        // to documents written by GerarXMLSafeTrace, which end in a closing tag.
        if (!documento.endsWith(QLatin1Char('\n')))
            documento += QStringLiteral("\r\n");
        respostas << ChamarDLLSafeTrace(url, documento, usuario, senha);
    }
    return respostas.join(QStringLiteral(", "));
}

// One connection for the whole action: made ready once, released at its
// end, also when an order fails. The per-order statements are made once
// and run again for each order.
void EnviaPedidos(const ParametrosSafeTrace &parametros, QString &xml, double sequencialRomaneio,
                  QString &ultimaResposta)
{
    // Declared before its query so that it is destroyed after it. Only the stored documents are
    // read through it; the other statements run on the module's connection.
    ConexaoSafeTrace conexao;
    const auto documentos = Documentos(conexao, sql::DocumentosDoPedido(), sequencialRomaneio);
    const auto semDocumento = ModuleQuery(sql::PedidoSemDocumento());
    const auto enviado = MudancaDeSituacao(sql::RegistraEnvio(), QStringLiteral("E"), sequencialRomaneio);
    // ValidaParametrosSafeTrace judges the settings trimmed but does not change them, so the
    // blanks are removed here.
    const QString usuario = parametros.usuario.trimmed();
    const QString senha = parametros.senha.trimmed();
    for (const double pedido : PedidosDoRomaneio(sequencialRomaneio)) {
        // An order with a stored document is not missing one: it is only
        // looked for when the order shows none.
        if (!xml.isEmpty() && Reabre(*documentos, pedido).Eof() && SemDocumento(*semDocumento, pedido))
            xml.clear();
        // What is generated is stored before it is sent: the send reads the
        // stored document, so an unstored one would go out as nothing.
        if (xml.isEmpty()) {
            // Generates this order alone. xml is only emptied in this loop and never filled, so
            // once it is empty each following order is generated again as well.
            const auto dados = GerarDadosSafeTrace(pedido, sequencialRomaneio);
            GravarXMLSafeTrace(*dados, sequencialRomaneio);
            // The document was stored through the module's connection and is read through another
            // session, so the query is opened again after the storing. When xml was empty from the
            // start, this is also the first opening for the order.
            Reabre(*documentos, pedido);
        }
        // On either path the query now stands at this order's first document. The answer goes into
        // the caller's variable so that it survives the exception raised below and can be put in
        // the e-mail.
        ultimaResposta = EnviaDocumentos(*documentos, parametros.url, usuario, senha);
        if (RespostaDeFalha(ultimaResposta))
            throw Exception(ultimaResposta + QStringLiteral(" Pedido: ") + ChaveNumero(pedido));
        // Reached only when the order was not refused. If a later order fails, EnviarSafeTrace
        // sets the manifest back to "P".
        enviado->ExecSQL();
    }
}

} // namespace

// Blanks around the number are ignored: " 12 " gives 12, while "abc" gives 1.
double EmpresaDaConexao(const TStrings &parametros)
{
    bool ok = false;
    const double empresa = parametros.Values(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    return ok ? empresa : 1;
}

ParametrosSafeTrace LeParametrosSafeTrace(int codigoEmpresa)
{
    const auto q = ModuleQuery(sql::ParametrosSafeTrace());
    Define(*q, "CODIGO_EMPRESA", Variant(codigoEmpresa));
    q->Open();
    ParametrosSafeTrace p;
    // The default object has integra false, which makes EnviarSafeTrace return without doing
    // anything.
    if (q->IsEmpty())
        return p;
    // Only the value 1 turns the integration on.
    p.integra = q->FieldByName(QStringLiteral("INTEGRA_SAFE_TRACE"))->AsInteger() == 1;
    p.url = Coluna(*q, "URL_SAFE_TRACE");
    p.usuario = Coluna(*q, "USUARIO_SAFE_TRACE");
    p.senha = Coluna(*q, "SENHA_SAFE_TRACE");
    p.destinatario = Coluna(*q, "DESTINATARIO_SAFE_TRACE");
    p.idAutoTexto = q->FieldByName(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE"))->AsFloat();
    p.host = Coluna(*q, "HOST_SAFE_TRACE");
    return p;
}

void ValidaParametrosSafeTrace(const ParametrosSafeTrace &p)
{
    // The order of this table is the order in which missing settings are reported. A setting made
    // only of blanks counts as empty, and the automatic text and the host are not required.
    const std::pair<const QString *, const char *> exigidos[] = {
        {&p.url, "URL do webservice não está parametrizado!"},
        {&p.usuario, "O Usuário do webservice não está parametrizado!"},
        {&p.senha, "A Senha do webservice não está parametrizado!"},
        {&p.destinatario, "O email do destinatário de Notificação em caso de falha de envio/estrutura não "
                          "está parametrizado!"}};
    for (const auto &[valor, mensagem] : exigidos)
        if (valor->trimmed().isEmpty())
            throw Exception(QString::fromUtf8(mensagem));
}

// Runs the command once; EnviaPedidos executes the same statement through a query it keeps for the
// whole manifest.
void RegistraEnvioSafeTrace(const QString &situacao, double sequencialRomaneio)
{
    MudaSituacao(sql::RegistraEnvio(), situacao, sequencialRomaneio);
}

void AtualizaSituacaoSafeTrace(const QString &situacao, double sequencialRomaneio)
{
    MudaSituacao(sql::AtualizaSituacao(), situacao, sequencialRomaneio);
}

QString ExportarXMLSafeTrace(const QString &nomeArquivo, double sequencialRomaneio)
{
    const QFileInfo escolhido(nomeArquivo);
    QString arquivos;
    ConexaoSafeTrace conexao;
    // Uses the statement of EnviarPedidosSafeTrace, opened below with 0 in place of one order's
    // number.
    const auto documentos = Documentos(conexao, sql::DocumentosPedidos(), sequencialRomaneio);
    // Files are written row by row, so those already written remain if a later one raises. Without
    // stored documents nothing is written and the returned list is empty.
    for (TQuery &q = Reabre(*documentos, 0); !q.Eof(); q.Next()) {
        const QString caminho = NomeExportado(escolhido, Coluna(q, "SEQUENCIAL_PEDIDO"));
        EscreveArquivo(caminho, Coluna(q, "XML_REMESSA"));
        arquivos += QDir::toNativeSeparators(caminho) + QStringLiteral("\r\n");
    }
    return arquivos;
}

namespace {

// Built on first use, so the settings can be defined while other parts are still loading, whatever
// the order of static initialisation. Until then the options hold their default values.
soap::TransportOptions &Transporte()
{
    static soap::TransportOptions transporte;
    return transporte;
}

} // namespace

void DefineTransporteSafeTrace(const soap::TransportOptions &opcoes)
{
    Transporte() = opcoes;
}

// Returns the live object and not a copy, so a reference kept by a caller shows later changes.
const soap::TransportOptions &TransporteSafeTrace()
{
    return Transporte();
}

QString ChamarDLLSafeTrace(const QString &url, const QString &xml, const QString &usuario,
                           const QString &senha)
{
    try {
        return LeitorCarnesWS(url, Transporte()).xml(xml, usuario, senha);
    } catch (const std::exception &e) {
        // The password goes in the request only; a transport text that
        // echoed it would not reach the user.
        QString texto = MotivoDaFalha(e);
        // The test is needed because replacing an empty text would insert the asterisks between
        // all characters of the message.
        if (!senha.isEmpty())
            texto.replace(senha, QStringLiteral("***"));
        // When this passes through EnviarSafeTrace the user sees both prefixes: "Falha no envio do
        // XML. Erro: " and then the communication one.
        throw Exception(QString::fromUtf8(PrefixoComunicacao) + texto);
    }
}

// Opens a connection of its own and returns the answers as they are. Unlike EnviaPedidos, it
// neither looks for "FALHA" nor changes the manifest's situation, which is left to the caller.
QString EnviarPedidosSafeTrace(const QString &url, const QString &usuario, const QString &senha,
                               double sequencialRomaneio, double sequencialPedido)
{
    ConexaoSafeTrace conexao;
    const auto documentos = Documentos(conexao, sql::DocumentosPedidos(), sequencialRomaneio);
    return EnviaDocumentos(Reabre(*documentos, sequencialPedido), url, usuario, senha);
}

void NotificaFalhaSafeTrace(const QString &destinatario, const QString &resposta, double sequencialRomaneio,
                            double idAutoTexto, int codigoEmpresa)
{
    try {
        const auto texto = ModuleQuery(sql::TextoNotificacao());
        Define(*texto, "ID_AUTO_TEXTO", Variant(idAutoTexto));
        texto->Open();
        const auto chave = ModuleQuery(sql::ChaveSafeTrace());
        Define(*chave, "SEQUENCIAL_ROMANEIO", Variant(sequencialRomaneio));
        chave->Open();

        QString mensagem = Coluna(*texto, "MENSAGEM");
        // The fallback text carries the same placeholder as a configured one, so the replacement
        // below serves both.
        if (mensagem.isEmpty())
            mensagem = QStringLiteral(
                "Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.");
        // Appended before the replacement, so a placeholder inside the answer would be filled in
        // too.
        mensagem += resposta;
        // Matches the placeholder in any letter case and puts in the manifest's number without
        // decimals.
        mensagem.replace(QRegularExpression(QStringLiteral("<SEQUENCIAL_ROMANEIO>"),
                                            QRegularExpression::CaseInsensitiveOption),
                         ChaveNumero(sequencialRomaneio));
        QString assunto = Coluna(*texto, "ASSUNTO");
        if (assunto.isEmpty())
            assunto = QStringLiteral("Falha envio/estrutura Integração Safe Trace");

        const auto insere = ModuleQuery(sql::InsereNotificacao());
        Define(*insere, "ID_NOTIFICACAO", Variant(ProximoSequencial(QStringLiteral("TELVO.SQ_NOTIFICACAO"))));
        Define(*insere, "ID_PROCESSO_NOTIFICACAO",
               texto->FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO"))->Value());
        Define(*insere, "REMETENTE", Variant(Coluna(*texto, "REMETENTE_DEFAULT")));
        Define(*insere, "DESTINATARIO", Variant(destinatario));
        Define(*insere, "ASSUNTO", Variant(assunto));
        Define(*insere, "MENSAGEM", Variant(mensagem));
        Define(*insere, "CHAVE", Variant(Coluna(*chave, "ID_SAFETRACE")));
        Define(*insere, "CODIGO_EMPRESA", Variant(codigoEmpresa));
        insere->ExecSQL();
    } catch (const std::exception &e) {
        // Shown and not raised, so that EnviarSafeTrace can go on and raise the failure of the
        // sending itself, which would otherwise be hidden by this one.
        MessageDlg(QStringLiteral("Erro ao gerar Notificação. Erro: ") + MotivoDaFalha(e), mtError, mbOKOnly);
    }
}

void EnviarSafeTrace(QString &xml, bool grava, int codigoEmpresa, double sequencialRomaneio)
{
    Q_UNUSED(grava); // what is generated is always stored, see EnviaPedidos
    const ParametrosSafeTrace parametros = LeParametrosSafeTrace(codigoEmpresa);
    if (!parametros.integra)
        return;
    // Stands outside the try block: a missing setting raises its own message, without the sending
    // prefix, and neither changes the situation nor queues an e-mail.
    ValidaParametrosSafeTrace(parametros);
    // Declared outside the try block so that the handler can still read the answer EnviaPedidos
    // left in it.
    QString ultimaResposta;
    try {
        EnviaPedidos(parametros, xml, sequencialRomaneio, ultimaResposta);
    } catch (const std::exception &e) {
        const QString motivo = MotivoDaFalha(e);
        // Set before the e-mail is queued. It applies to the whole manifest, also when some of its
        // orders had already been sent and marked "E".
        AtualizaSituacaoSafeTrace(QStringLiteral("P"), sequencialRomaneio);
        NotificaFalhaSafeTrace(parametros.destinatario, ultimaResposta, sequencialRomaneio,
                               parametros.idAutoTexto, codigoEmpresa);
        throw Exception(QString::fromUtf8(PrefixoFalhaEnvio) + motivo);
    }
}

} // namespace safetrace
