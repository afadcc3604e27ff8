/*
 * Looks a company up in the state taxpayer registry and turns the answer into a small result code
 * plus a filled XMLCadastro. ConsultaCNPJ drives the work: the parameter row is opened, a cached
 * answer is tried, otherwise one is fetched from the manager or the state's service, and the XML
 * is then read into the record. Statuses 111 and 112 lead to separate readers for one entry and
 * for several. The window wraps the same query with a state list and a choice between two
 * addresses. XMLCadastro and _Resultado are shared by these steps, and each new query resets both.
 */
#include "U_SEFAZ.h"

#include "CadastroSefazSQL.h"
#include "ControlesJanela.h"
#include "ConsultaCadastroNFe.h"
#include "U_CEP.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "Rotinas.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TApplication.h"
#include "TQuery.h"

#include <QCoreApplication>

namespace {

const QStringList EstadosSefaz = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                  "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                  "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Longer answers do not fit the cache's column and are not stored.
constexpr qsizetype MaiorRespostaGuardada = 4000;

TButton *NovoBotao(TComponent *dono, TWinControl *pai, const char *nome, const QString &texto, int left,
                   int top)
{
    auto *botao = NovoControle<TButton>(dono, pai, nome, left, top, 110, 27);
    botao->SetCaption(texto);
    return botao;
}

QString TextoDaExcecao(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for a foreign exception type instead of
    // throwing, so those fall through to what(), read as UTF-8.
    if (const auto *propria = dynamic_cast<const Exception *>(&e))
        return propria->Message();
    return QString::fromUtf8(e.what());
}

// The body in the charset its type names; UTF-8 when it names none.
QString TextoDaResposta(const http::Response &resposta)
{
    // Lowercased first because the charset may come in any case: "text/xml; charset=ISO-8859-1"
    // becomes a text that contains "iso-8859-1" and the body is read as Latin-1.
    const QByteArray tipo = resposta.HeaderValue("Content-Type").toLower();
    if (tipo.contains("iso-8859-1") || tipo.contains("latin1") || tipo.contains("windows-1252"))
        return QString::fromLatin1(resposta.body);
    return QString::fromUtf8(resposta.body);
}

// No usable answer: the situations emptied, the reason kept.
void SemResposta(TXMLCadastro &registro, const QString &motivo)
{
    registro.SituacaoCadastro.clear();
    registro.SituacaoRetorno.clear();
    registro.MotivoRetorno = motivo;
}

// Handles pending events so that labels repaint during a blocking query. User input is left out,
// so a click on a button cannot start a second query from inside the first one.
void Repinta()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The parameters and the cache are read for every query (a manifest's check
// asks once per customer): their statements stay prepared after the first.
void AbrePreparada(TQuery &q)
{
    if (!q.Prepared())
        q.Prepare();
    q.Open();
}

} // namespace

// Plain copies of the row's fields. The header only declares the struct, so code outside this unit
// cannot build one.
struct TF_SEFAZ::Parametros
{
    QString cgc, uf, host, porta, grupo, usuario, senha, mensageiro, certificado, senhaCertificado;
};

// Members are initialised in the order the header declares them, not the order written here.
// Panel1 must therefore stay declared before the labels, radio buttons and button that take it as
// their parent. The two queries only receive their SQL here; they are opened for each lookup.
TF_SEFAZ::TF_SEFAZ(TComponent *owner)
    : TForm(owner), Label1(NovoRotulo(this, this, "Label1", QStringLiteral("UF"), 16, 20, 24)),
      cmbUF(NovoControle<TComboBox>(this, this, "cmbUF", 44, 16, 64, 25)),
      LTipoDocumento(NovoRotulo(this, this, "LTipoDocumento", QString(), 128, 20, 44)),
      edDocumento(NovoControle<TEdit>(this, this, "edDocumento", 174, 16, 200, 25)),
      cxButton1(NovoBotao(this, this, "cxButton1", QStringLiteral("&Prosseguir"), 424, 15)),
      Label3(NovoRotulo(this, this, "Label3", QStringLiteral("Progresso da Consulta:"), 16, 56, 200)),
      LProgresso(NovoControle<TLabel>(this, this, "LProgresso", 16, 74, 518, 34)),
      Panel1(NovoControle<TPanel>(this, this, "Panel1", 0, 112, 550, 211)),
      Label4(NovoRotulo(this, Panel1, "Label4", QStringLiteral("Nome:"), 16, 14, 70)),
      L_nome(NovoRotulo(this, Panel1, "L_nome", QString(), 96, 14, 438)),
      Label5(NovoRotulo(this, Panel1, "Label5", QStringLiteral("Endereço:"), 16, 46, 70)),
      R_endereco1(NovoControle<TRadioButton>(this, Panel1, "R_endereco1", 96, 42, 438, 25)),
      Label6(NovoRotulo(this, Panel1, "Label6", QStringLiteral("Endereço referente ao CEP:"), 16, 86, 180)),
      L_cep(NovoRotulo(this, Panel1, "L_cep", QString(), 200, 86, 120)),
      R_endereco2(NovoControle<TRadioButton>(this, Panel1, "R_endereco2", 96, 110, 438, 25)),
      b_confirmar(NovoBotao(this, Panel1, "b_confirmar", QStringLiteral("C&onfirmar"), 424, 164)),
      Q_Parametros_(ModuleQuery(cadastro::SqlParametrosEmpresa())),
      Q_Cache_(ModuleQuery(cadastro::SqlLeCache()))
{
    SetName(QStringLiteral("F_SEFAZ"));
    SetCaption(QStringLiteral("Consulta Cadastro"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetColor(clWhite);
    // The height is the panel's top plus its height, 112 + 211 = 323, so removing the panel's 211
    // leaves exactly the part above it.
    resize(550, 323);

    cmbUF->SetStyle(csDropDownList);
    cmbUF->SetItems(EstadosSefaz);
    cmbUF->SetItemIndex(-1);
    edDocumento->SetReadOnly(true);
    LProgresso->Font()->SetColor(clBlue);
    LProgresso->setWordWrap(true);
    LProgresso->SetCaption(
        QStringLiteral("Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\"."));
    L_nome->Font()->SetStyle(fsBold);
    Panel1->SetColor(clWhite);
    R_endereco1->SetChecked(true);
    Panel1->SetVisible(false);

    // Set once for the client, so each wait on an answer keeps the window painted, whichever of
    // the two routes sends the request.
    IdHTTP1.SetWaitHook(Repinta);
    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnShow = [this](TObject *s) { FormShow(s); };
    OnDestroy = [this](TObject *s) { FormDestroy(s); };
    cmbUF->OnKeyPress = [this](TObject *s, QChar &key) { cmbUFKeyPress(s, key); };
    cxButton1->OnClick = [this](TObject *s) { cxButton1Click(s); };
    b_confirmar->OnClick = [this](TObject *s) { b_confirmarClick(s); };
}

void TF_SEFAZ::FormCreate(TObject *)
{
    // The full height is kept because FormShow shrinks the window and cxButton1Click grows it back
    // to this value.
    v_Height = height();
    _F_CEP = CreateForm<TF_CEP>(&Application);
}

void TF_SEFAZ::FormShow(TObject *)
{
    LTipoDocumento->SetCaption(NomeDocumento());
    edDocumento->SetText(_Documento);
    // Computed from the stored full height, not the current one, so showing the window again gives
    // 323 - 211 = 112 each time instead of shrinking further.
    resize(width(), v_Height - Panel1->height());
    Panel1->SetVisible(false);
}

void TF_SEFAZ::FormDestroy(TObject *)
{
    // The pointer is emptied before Free runs, so a second call finds null and does nothing.
    if (_F_CEP)
        std::exchange(_F_CEP, nullptr)->Free();
}

// The state is picked with the mouse or the arrows, never typed.
void TF_SEFAZ::cmbUFKeyPress(TObject *, QChar &key)
{
    key = QChar();
}

// The document and its type must be set before ShowModal, since FormShow copies them into the
// label and the edit. The address the user settled on is left in XMLCadastro.
int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const QString &CNPJ)
{
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    ShowModal();
    return _Resultado;
}

void TF_SEFAZ::cxButton1Click(TObject *)
{
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->Text());
    // Only a decided answer goes on to the postal-code check. Without a postal code the registry's
    // own 0 or 1 stands.
    if (_Resultado == 0 || _Resultado == 1) {
        MostraProgresso(QStringLiteral("Validando CEP..."));
        if (!XMLCadastro.CEP.isEmpty())
            ValidaCep();
    }
    switch (_Resultado) {
    case 0:
    case 1:
    case 3:
        resize(width(), v_Height);
        Panel1->SetVisible(true);
        R_endereco1->SetChecked(true);
        b_confirmar->SetEnabled(true);
        break;
    case -1:
    case 2:
    case 9:
        // Yes keeps the window open for another state; No closes it with mrCancel and leaves
        // _Resultado as the query set it.
        if (MessageDlg(QStringLiteral("Deseja efetuar nova consulta?"), mtConfirmation, mbYesNo) == mrYes) {
            cmbUF->SetFocus();
            return;
        }
        SetModalResult(mrCancel);
        break;
    default:
        break;
    }
}

// Replaces _Resultado with the outcome of the postal-code service. A registry result of 1 becomes
// 0 when the code is found, so afterwards only XMLCadastro.SituacaoCadastro tells whether the
// taxpayer is enabled.
void TF_SEFAZ::ValidaCep()
{
    switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
    case -1:
        MostraProgresso(QStringLiteral("CEP não encontrado!"));
        // With the second choice disabled, the registry's address, which cxButton1Click selects
        // again, is the one left to confirm.
        R_endereco2->SetEnabled(false);
        R_endereco2->SetCaption(QStringLiteral("CEP não encontrado!"));
        _Resultado = 3;
        break;
    case 0: {
        const TDadosCEP &d = _F_CEP->Dados;
        MostraProgresso(QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
        // A window reused after a code that was not found offers it again.
        R_endereco2->SetEnabled(true);
        R_endereco2->SetCaption(d.Endereco + QLatin1Char(' ') + d.Bairro + QLatin1Char(' ') + d.Municipio +
                                QLatin1Char('-') + d.UF);
        _Resultado = 0;
        break;
    }
    case 9:
        MostraProgresso(
            QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                           "Internet e tente consultar novamente."));
        _Resultado = 9;
        break;
    default:
        break;
    }
}

void TF_SEFAZ::b_confirmarClick(TObject *)
{
    // The service's record is still the one ValidaCep read. Its address replaces the registry's,
    // and the number is cleared because it belonged to the replaced street. Name, registration and
    // postal code stay as the registry gave them.
    if (R_endereco2->Checked()) {
        const TDadosCEP &d = _F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        XMLCadastro.Numero.clear();
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
    }
    SetModalResult(mrOk);
}

// Defined here, where TQuery is a complete type; the header only declares it, and destroying the
// unique_ptr members needs the full class.
TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::Inicializa(double)
{
    XMLCadastro = TXMLCadastro();
    _Resultado = -1;
}

QString TF_SEFAZ::NomeDocumento() const
{
    return NomeTipoDocumento(_TipoDocumento);
}

bool TF_SEFAZ::FindString(const QString &sSubString, const QString &sString) const
{
    return cadastro::FindString(sSubString, sString);
}

QString TF_SEFAZ::GetValueTag(const QString &sTag, const QString &sXML) const
{
    return cadastro::GetValueTag(sTag, sXML);
}

// Only a text the user can see is worth a repaint: a hidden window (the
// manifest check's own) and an unchanged text skip it.
void TF_SEFAZ::MostraProgresso(const QString &texto)
{
    if (LProgresso->Caption() == texto)
        return;
    LProgresso->SetCaption(texto);
    if (isVisible())
        Repinta();
}

// Returns 0 or 1 only for status 111 or 112; any other status gives -1 with its reason kept in
// XMLCadastro. A failure caught by the inner handler clears the status, so neither comparison
// matches and it also ends in -1. The outer handler covers the later database lookups for the city
// and the state registration.
int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString &CNPJ, const QString &UF)
{
    try {
        MostraProgresso(QStringLiteral("Incializando variáveis de ambiente"));
        Inicializa(CodigoEmpresa);
        _TipoDocumento = tdCNPJ;
        _Documento = CNPJ;
        MostraProgresso(QStringLiteral("Manager eDoc Consultando Sefaz"));
        // Parsed into a separate record, so that XMLCadastro receives just the XML, status and
        // reason until the status shows how the entries are to be read.
        TXMLCadastro lido;
        try {
            ExecutaConsultaCadastro(_Documento, UF, lido);
            XMLCadastro.XML = lido.XML;
            MostraProgresso(QStringLiteral("Analisando retorno"));
            XMLCadastro.SituacaoRetorno = lido.SituacaoRetorno;
            XMLCadastro.MotivoRetorno = lido.MotivoRetorno;
            MostraProgresso(QStringLiteral("Retorno: ") + XMLCadastro.SituacaoRetorno +
                            QStringLiteral(" - ") + XMLCadastro.MotivoRetorno);
        } catch (const std::exception &e) {
            Falhou(TextoDaExcecao(e));
        }
        if (XMLCadastro.SituacaoRetorno == QLatin1String("111"))
            return ResultadoUmaEntrada(std::move(lido));
        if (XMLCadastro.SituacaoRetorno == QLatin1String("112"))
            return ResultadoVariasEntradas(CNPJ);
    } catch (const std::exception &e) {
        // What the answer's own walk needs from the database failed.
        Falhou(TextoDaExcecao(e));
    } catch (...) {
        Falhou(QStringLiteral("Falha desconhecida na consulta de cadastro."));
    }
    return -1;
}

void TF_SEFAZ::Falhou(const QString &motivo)
{
    XMLCadastro.SituacaoRetorno.clear();
    XMLCadastro.MotivoRetorno = motivo;
    MostraProgresso(QStringLiteral("Conexão com eDoc falhou"));
}

// The answer, its status and reason are in `lido` already as in XMLCadastro:
// the parsed record moves in whole instead of being copied twice.
int TF_SEFAZ::ResultadoUmaEntrada(TXMLCadastro &&lido)
{
    // LeResposta left only the digits of the postal code, so the hyphen is put in before the
    // record moves. After the move `lido` must not be read.
    lido.CEP = cadastro::CepComHifen(lido.CEP);
    XMLCadastro = std::move(lido);
    MostraEndereco();
    // Only the exact text "1" counts as enabled; an empty situation gives 1, not enabled.
    return XMLCadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
}

// Several entries: the first enabled one decides, or the one that bears
// the customer's state registration, else the last.
int TF_SEFAZ::ResultadoVariasEntradas(const QString &cnpj)
{
    const QString inscricao =
        consulta::PrimeiroValor(cadastro::SqlInscricaoCliente(), {{"CNPJ", Variant(cnpj)}}).ToString();
    int resultado = -1; // no entry: nothing to decide on
    // Each entry overwrites the previous one's fields in XMLCadastro, so the record ends up
    // describing the entry where the loop stops. With situations 0, 1, 0 and registrations A, B,
    // C, a customer holding C stops at B with 0, while one holding A stops at once with 1.
    for (const QString &texto : cadastro::EntradasDoCadastro(XMLCadastro.XML)) {
        const cadastro::TagsDoTexto entrada(texto);
        cadastro::PreencheEntrada(entrada, XMLCadastro);
        if (entrada.Tem(u"ender")) {
            cadastro::PreencheEndereco(entrada, XMLCadastro);
            CompletaCidade(entrada, XMLCadastro);
            XMLCadastro.CEP = cadastro::CepComHifen(entrada.Valor(u"CEP"));
            MostraEndereco();
        }
        resultado = XMLCadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
        if (resultado == 0 || XMLCadastro.IE == inscricao)
            break;
    }
    return resultado;
}

void TF_SEFAZ::MostraEndereco()
{
    const TXMLCadastro &c = XMLCadastro;
    L_nome->SetCaption(c.Nome);
    R_endereco1->SetCaption(c.Endereco + QLatin1Char(' ') + c.Numero + QLatin1Char(' ') + c.Bairro +
                            QLatin1Char(' ') + c.Cidade + QLatin1Char('-') + c.UF);
    L_cep->SetCaption(c.CEP);
}

// The parameters are checked before the cache, so a company without them gets no answer even where
// one is stored. A cached text skips the request, the answer check and the store, but is parsed
// like a fresh one. Exceptions raised while fetching or reading become a reason in the record;
// those from the two steps before the try go up to ConsultaCNPJ.
void TF_SEFAZ::ExecutaConsultaCadastro(const QString &Documento, const QString &UF, TXMLCadastro &Cadastro)
{
    if (!AbreParametros(Cadastro))
        return;
    const QString guardada = LeCache(Documento, UF);
    try {
        const bool daCache = !guardada.isEmpty();
        Cadastro.XML = daCache ? guardada : ObtemResposta(LeParametros(), Documento, UF);
        const QString problema = daCache ? QString() : cadastro::ProblemaNaResposta(Cadastro.XML);
        // Only a fresh answer without a problem is stored. One of exactly 4000 characters still
        // is, one of 4001 is not.
        if (!daCache && problema.isEmpty() && Cadastro.XML.size() <= MaiorRespostaGuardada)
            GravaCache(Documento, UF, Cadastro.XML);
        // Tested before `problema`, so when both apply the reason taken from the failure text
        // wins.
        if (cadastro::TextoDeFalha(Cadastro.XML)) {
            SemResposta(Cadastro, cadastro::MotivoDaFalha(Cadastro.XML));
            return;
        }
        if (!problema.isEmpty()) {
            SemResposta(Cadastro, problema);
            return;
        }
        LeResposta(Cadastro.XML, Cadastro);
    } catch (const std::exception &e) {
        SemResposta(Cadastro, TextoDaExcecao(e));
    }
}

// Closing first makes Open run the statement again. On success the query is left open, because
// LeParametros reads its current row.
bool TF_SEFAZ::AbreParametros(TXMLCadastro &cadastro)
{
    TQuery *q = Q_Parametros_.get();
    q->Close();
    AbrePreparada(*q);
    if (!q->IsEmpty())
        return true;
    SemResposta(cadastro, QStringLiteral("Parametros NFE não configurado para a empresa"));
    return false;
}

// Needs Q_Parametros_ open on a row, that is, AbreParametros must have returned true.
TF_SEFAZ::Parametros TF_SEFAZ::LeParametros() const
{
    const TQuery *q = Q_Parametros_.get();
    const auto campo = [&q](const char *nome) {
        return q->FieldByName(QString::fromLatin1(nome))->AsString();
    };
    Parametros p;
    p.cgc = campo("CGC");
    p.uf = campo("UF");
    p.host = campo("EDOC_HOST");
    p.porta = campo("EDOC_PORTA");
    p.grupo = campo("EDOC_GRUPO");
    p.usuario = campo("EDOC_USUARIO");
    p.senha = campo("EDOC_SENHA");
    p.mensageiro = campo("MENSAGEIRO");
    p.certificado = campo("CAMINHO_CERTIFICADO");
    p.senhaCertificado = campo("SENHA_CERTIFICADO");
    return p;
}

// A cached answer without a status counts as none.
QString TF_SEFAZ::LeCache(const QString &documento, const QString &uf)
{
    TQuery *q = Q_Cache_.get();
    q->Close();
    q->ParamByName(QStringLiteral("CNPJ"))->SetValue(Variant(documento));
    q->ParamByName(QStringLiteral("UF"))->SetValue(Variant(uf));
    AbrePreparada(*q);
    // The text is taken out before Close, which gives up the row.
    const QString xml = q->IsEmpty() ? QString() : q->Fields(0)->AsString();
    q->Close();
    return cadastro::GetValueTag(QStringLiteral("cStat"), xml).isEmpty() ? QString() : xml;
}

// Two documents travel here: "cnpj" is the asking company's own number, "CNPJConsCad" the one
// being looked up. The extra headers and the basic credentials are added only for "M".
http::Request TF_SEFAZ::RequisicaoManager(const Parametros &p, const QString &documento,
                                          const QString &uf) const
{
    http::Request pedido;
    pedido.url = http::WithQuery(cadastro::EnderecoManager(p.host, p.porta) +
                                     QStringLiteral("/ManagerAPIWeb/nfe/conscad"),
                                 {{QStringLiteral("grupo"), p.grupo},
                                  {QStringLiteral("cnpj"), p.cgc},
                                  {QStringLiteral("CNPJConsCad"), documento},
                                  {QStringLiteral("UF"), uf}});
    pedido.answerTimeoutMs = TempoRespostaManagerMs;
    if (p.mensageiro == QLatin1String("M")) {
        pedido.AddHeader("encode", "true");
        pedido.AddHeader("cnpj", p.cgc.toUtf8());
        pedido.AddHeader("grupo", p.grupo.toUtf8());
        pedido.basicUser = p.usuario;
        pedido.basicPassword = p.senha;
    }
    return pedido;
}

QString TF_SEFAZ::ObtemResposta(const Parametros &p, const QString &documento, const QString &uf)
{
    if (p.mensageiro != QLatin1String("N"))
        return TextoDaResposta(IdHTTP1.SendExpectingSuccess(RequisicaoManager(p, documento, uf)));
    // The direct service is given the same client, so its calls share the wait hook set in the
    // constructor.
    const nfe::ConsultaCadastroNFe servico(IdHTTP1, {p.certificado, p.senhaCertificado});
    return servico.ConsultarCadastro(documento, QStringLiteral("CNPJ"), uf);
}

void TF_SEFAZ::GravaCache(const QString &documento, const QString &uf, const QString &resposta)
{
    consulta::Executa(cadastro::SqlGravaCache(),
                      {{"CNPJ", Variant(documento)}, {"UF", Variant(uf)}, {"XML", Variant(resposta)}});
}

// The status and reason come from the whole answer, the rest from its infCad part. CompletaCidade
// runs last because it needs the city and state that the address step has filled in.
void TF_SEFAZ::LeResposta(const QString &resposta, TXMLCadastro &c)
{
    // Three tags of the whole answer are read straight; the entry's many
    // through its own index.
    const cadastro::TagsDoTexto entrada(cadastro::GetValueTag(QStringLiteral("infCad"), resposta));
    cadastro::PreencheEntrada(entrada, c);
    c.SituacaoRetorno = cadastro::GetValueTag(QStringLiteral("cStat"), resposta);
    c.MotivoRetorno = cadastro::GetValueTag(QStringLiteral("xMotivo"), resposta);
    cadastro::PreencheEndereco(entrada, c);
    c.CEP = SomenteNumeros(entrada.Valor(u"CEP"));
    CompletaCidade(entrada, c);
}

// Looks the city's name up by its municipality code and state when CidadePorCodigo asks for it;
// otherwise the answer's own text is kept.
void TF_SEFAZ::CompletaCidade(const cadastro::TagsDoTexto &entrada, TXMLCadastro &c)
{
    if (!cadastro::CidadePorCodigo(c.Cidade, entrada))
        return;
    c.Cidade =
        consulta::PrimeiroValor(
            cadastro::SqlCidadePorCodigo(),
            {{"CODIGO_MUNICIPIO_IBGE", Variant(cadastro::CodigoMunicipio(entrada))}, {"UF", Variant(c.UF)}})
            .ToString();
}
