/*
 * Looks up the customers of a manifest's orders at the taxpayer registry again and reports the
 * outcome row by row. gerenciaConsultaClienteSefaz asks whether the manifest needs the check and,
 * if so, shows the window modally; its first activation runs executaConsultaSefaz, which walks the
 * rows. A row is settled from local data or sent to the registry through Consulta_, which
 * FormCreate or UsaConsultaRegistro must have supplied by then. Outcomes go to the database
 * through four statements kept prepared, and to the caller through bloqueado, sMsg and
 * qtdeNaoConsultado.
 */
#include "U_ExpedicaoNovoConsultaClienteSefaz.h"

#include "ExpedicaoConsultaSefazSQL.h"
#include "U_ExpedicaoLogin.h"
#include "U_SEFAZ.h"

#include "PedidoValidacaoSQL.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDateTime.h"
#include "TField.h"
#include "TQuery.h"
#include "TStrings.h"

#include <QCoreApplication>
#include <QFontDatabase>

using consulta::PrimeiroValor;

namespace {

// The columns are 8, 31, 17 and 12 characters wide between the bars. Cabeca fills the first two
// (31 is 8 of customer number, a dash and 22 of name) and a tail fills the last two, so a changed
// text has to keep its width, as "UF sem Webservice" does with exactly 17.
const QString Separador =
    QStringLiteral("+--------+-------------------------------+-----------------+------------+");
const QString Titulos =
    QStringLiteral("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |");
const QString CaudaHabilitado = QStringLiteral(" HABILITADO      |     NÃO    |");
const QString CaudaJaBloqueado = QStringLiteral(" NAO CONSULTADO  |     SIM    |");
const QString HistoricoConsulta = QStringLiteral("Consulta Automática Sefaz");
const QString HistoricoSemConexao = QStringLiteral(
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão "
    "na Internet.");

// What one registry answer means for the customer's line and records.
struct Desfecho
{
    // Text of the customer occurrence.
    QString historico;
    // Letter stored on the order: H, B or N.
    QString situacao;
    // The last two report columns, appended to Linha::Cabeca.
    QString cauda;
    TColor cor;
    // Both flags stay false when an initialiser stops at the colour.
    bool bloqueia = false;
    bool naoConsultado = false;
};

// A query that got no answer at all (-1 without a status) could not look
// the customer up: it is counted as such, never passed as exempt.
Desfecho PeloResultado(int resultado, bool semResposta)
{
    // 9 has no case of its own and lands in default: -1 with an empty status is stored as N, while
    // -1 with a status stays exempt and is stored as H.
    if (resultado == -1 && semResposta)
        resultado = 9;
    switch (resultado) {
    case 0:
        return {HistoricoConsulta, QStringLiteral("H"), CaudaHabilitado, clGreen};
    case 1:
        return {HistoricoConsulta, QStringLiteral("B"), QStringLiteral(" BLOQUEADO       |     SIM    |"),
                clRed, true};
    case -1:
        return {HistoricoConsulta, QStringLiteral("H"), QStringLiteral(" ISENTO          |     NÃO    |"),
                clGreen};
    case 2:
        return {HistoricoConsulta, QStringLiteral("H"), QStringLiteral("UF sem Webservice|     NÃO    |"),
                clGreen};
    // Codes not listed above count as not consulted, never as enabled. The customer is not
    // blocked, but the caller's count goes up.
    default:
        return {HistoricoSemConexao,
                QStringLiteral("N"),
                QStringLiteral(" NAO CONSULTADO  |     NÃO    |"),
                clBlack,
                false,
                true};
    }
}

QString Inteiro8(double valor)
{
    // The cast drops a fraction, and the padding never cuts: 1234 gets four blanks in front, while
    // a nine-digit number stays whole and pushes the bars to the right.
    return QString::number(static_cast<qint64>(valor)).rightJustified(8, QLatin1Char(' '));
}

// The real lookup: a hidden registry window of the check's own.
class ConsultaJanelaSefaz : public expedicao::ConsultaRegistro
{
public:
    int ConsultaCNPJ(double codigoEmpresa, const QString &cnpj, const QString &uf) override
    {
        return Janela->ConsultaCNPJ(codigoEmpresa, cnpj, uf);
    }
    // This and the status below describe the window's last lookup, so ConsultaEmpresa reads them
    // straight after ConsultaCNPJ.
    QString XMLCadastro() const override { return Janela->XMLCadastro.XML; }
    QString SituacaoRetorno() const override { return Janela->XMLCadastro.SituacaoRetorno; }

    FormPtr<TF_SEFAZ> Janela{CreateForm<TF_SEFAZ>()};
};

// Binds a statement kept prepared across the manifest's lines.
TQuery &Vinculada(TQuery &q, consulta::Parametros parametros)
{
    // The previous row may have left the query open, and it has to be closed before new values are
    // bound. Preparing happens on the first use only. The same query is returned, so a caller can
    // chain ExecSQL or Open.
    q.Close();
    if (!q.Prepared())
        q.Prepare();
    for (const auto &[nome, valor] : parametros)
        q.ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    return q;
}

TPanel *NovoPainel(TForm &form, TWinControl *parent, const char *name, TAlign align)
{
    auto *painel = new TPanel(&form, parent);
    painel->SetName(QString::fromLatin1(name));
    painel->SetBevelOuter(bvNone);
    painel->SetAlign(align);
    return painel;
}

} // namespace

// One row of the manifest's query, copied out of its fields, so it no longer depends on where the
// query stands.
struct TF_ExpedicaoNovoConsultaClienteSefaz::Linha
{
    explicit Linha(const TQuery &q)
        : pedido(q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat()),
          tipo(q.FieldByName(QStringLiteral("TIPO_CONSULTA"))->AsInteger()),
          empresa(q.FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat()),
          cliente(q.FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat()),
          cgc(q.FieldByName(QStringLiteral("CGC"))->AsString()),
          uf(q.FieldByName(QStringLiteral("UF"))->AsString()),
          fantasia(q.FieldByName(QStringLiteral("NOME_FANTASIA"))->AsString()),
          tipoPessoa(q.FieldByName(QStringLiteral("TIPO_PESSOA"))->AsString())
    {}

    // Order 1234 of customer 56 gives "|    1234|      56-", then the name cut or padded to 22
    // characters and a closing bar.
    QString Cabeca() const
    {
        // The trade name comes padded to 22; a null one is a single blank.
        return QStringLiteral("|") + Inteiro8(pedido) + QStringLiteral("|") + Inteiro8(cliente) +
               QStringLiteral("-") + fantasia.leftJustified(22, QLatin1Char(' '), true) + QStringLiteral("|");
    }

    double pedido;
    // Goes back as TIPO, together with the order number, when the outcome is stored.
    int tipo;
    double empresa;
    double cliente;
    QString cgc;
    QString uf;
    QString fantasia;
    QString tipoPessoa;
};

// Members are initialised in the order of their declaration, which puts each panel before the
// controls that take it as parent. Keep that order when adding controls.
TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(TComponent *owner)
    : TF_Single_Form5(owner), pnlTop(NovoPainel(*this, nullptr, "pnlTop", alTop)),
      lblConsultandoRomaneio(new TLabel(this, pnlTop)),
      barraProgressoConsulta(new TProgressBar(this, pnlTop)),
      pnlCenter(NovoPainel(*this, nullptr, "pnlCenter", alClient)),
      redtResultado(new TRichEdit(this, pnlCenter)),
      Q_UltimoBloqueio_(ModuleQuery(pedido::SqlUltimoBloqueio())),
      Q_Ocorrencia_(ModuleQuery(expedicao::SqlInsereOcorrenciaExpedicao())),
      Q_Bloqueio_(ModuleQuery(pedido::SqlInsereBloqueioSefaz())),
      Q_SituacaoPedido_(ModuleQuery(expedicao::SqlAtualizaSituacaoSefazPedido()))
{
    SetName(QStringLiteral("F_ExpedicaoNovoConsultaClienteSefaz"));
    SetCaption(QStringLiteral("Consulta Cliente Sefaz"));
    SetBorderStyle(bsDialog);
    resize(547, 253);

    pnlTop->SetHeight(46);
    lblConsultandoRomaneio->SetName(QStringLiteral("lblConsultandoRomaneio"));
    lblConsultandoRomaneio->SetCaption(QStringLiteral("Consultando Romaneio..."));
    lblConsultandoRomaneio->SetBounds(15, 4, 517, 16);
    barraProgressoConsulta->SetName(QStringLiteral("barraProgressoConsulta"));
    barraProgressoConsulta->SetBounds(15, 22, 517, 18);

    redtResultado->SetName(QStringLiteral("redtResultado"));
    redtResultado->SetReadOnly(true);
    redtResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redtResultado->setLineWrapMode(QTextEdit::NoWrap);
    // The report's columns line up only in a fixed-width font.
    redtResultado->Font()->SetName(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    redtResultado->Font()->SetSize(8);

    OnActivate = [this](TObject *s) { FormActivate(s); };
}

// Defined here because the header only forward-declares TQuery, and the unique_ptr members need
// the complete type to delete it.
TF_ExpedicaoNovoConsultaClienteSefaz::~TF_ExpedicaoNovoConsultaClienteSefaz() = default;

void TF_ExpedicaoNovoConsultaClienteSefaz::FormCreate(TObject *sender)
{
    TF_Single_Form5::FormCreate(sender);
    // A lookup set earlier through UsaConsultaRegistro is kept; the real window is built only when
    // there is none.
    if (!Consulta_) {
        auto janela = std::make_unique<ConsultaJanelaSefaz>();
        // Sefaz_ does not own the window. It is taken before the move, which hands over the object
        // and leaves the window where it is.
        Sefaz_ = janela->Janela.get();
        Consulta_ = std::move(janela);
    }
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    LimpaTela();
    // Lets the activation that follows this showing run the check.
    JaConsultou_ = false;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormActivate(TObject *)
{
    if (JaConsultou_)
        return;
    // The report sits inside a 15-pixel border of its panel; the dialog
    // border keeps the size.
    redtResultado->SetBounds(15, 15, pnlCenter->Width() - 30, pnlCenter->Height() - 30);
    executaConsultaSefaz();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::UsaConsultaRegistro(
    std::unique_ptr<expedicao::ConsultaRegistro> consulta)
{
    // The assignment destroys the former lookup and, with the real one, the window Sefaz_ points
    // to, so the alias has to be cleared with it.
    Consulta_ = std::move(consulta);
    Sefaz_ = nullptr;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio)
{
    // Stored before the window opens, because the activation handler gets no argument and takes
    // the manifest from here.
    romaneioConsulta = romaneio;
    if (RomaneioExigeConsulta(romaneio)) {
        ShowModal();
        return;
    }
    bloqueado = false;
    qtdeNaoConsultado = 0;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::executaConsultaSefaz()
{
    // The lookups let events run: an activation arriving meanwhile must not
    // start a second check inside this one.
    if (Consultando_)
        return;
    // Consultando_ has to come down on an error too, or no later check could start. JaConsultou_
    // stays up after an error, so the next activation of the same showing does not repeat a failed
    // run.
    Consultando_ = true;
    JaConsultou_ = true;
    try {
        ConsultaClientesRomaneio(romaneioConsulta);
    } catch (...) {
        Consultando_ = false;
        throw;
    }
    Consultando_ = false;
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::RomaneioExigeConsulta(double romaneio)
{
    return PrimeiroValor(expedicao::SqlRomaneioExigeConsulta(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}})
               .ToDouble() > 0;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::LimpaTela()
{
    barraProgressoConsulta->SetPosition(0);
    lblConsultandoRomaneio->SetCaption(QString());
    redtResultado->Clear();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::AdicionaLinhaResultado(const QString &texto, TColor cor, int)
{
    redtResultado->AddLine(texto, cor);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::ConsultaClientesRomaneio(double romaneio)
{
    // A second run must not add to the blocked customers and the count of the first.
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();
    const std::unique_ptr<TQuery> pedidos = ModuleQuery(expedicao::SqlPedidosConsultaSefaz());
    pedidos->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(romaneio));
    pedidos->Open();
    // Tested before TOTAL is read, since an empty result has no row to take it from.
    if (pedidos->IsEmpty()) {
        redtResultado->Clear();
        AdicionaLinhaResultado(MsgSemPedidosConsulta, clBlack);
        return;
    }
    // The loop advances the bar one step per row, so TOTAL has to be the number of rows for the
    // bar to end full.
    barraProgressoConsulta->SetMax(pedidos->FieldByName(QStringLiteral("TOTAL"))->AsInteger());
    lblConsultandoRomaneio->SetCaption(QStringLiteral("Consultando o Romaneio... ") + FloatToStr(romaneio));
    AdicionaLinhaResultado(Separador, clBlack);
    AdicionaLinhaResultado(Titulos, clBlack);
    AdicionaLinhaResultado(Separador, clBlack);
    for (; !pedidos->Eof(); pedidos->Next()) {
        barraProgressoConsulta->SetPosition(barraProgressoConsulta->Position() + 1);
        ConsultaLinha(Linha(*pedidos));
        // Each line shows as soon as its row is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    AdicionaLinhaResultado(Separador, clBlack);
}

// Settles a row by the first rule that fits: customer already blocked, person type other than J,
// and only then the registry. The block test has to come first, or a blocked customer of another
// person type would be stored as H.
void TF_ExpedicaoNovoConsultaClienteSefaz::ConsultaLinha(const Linha &linha)
{
    const QString cabeca = linha.Cabeca();
    QString situacao;
    SituacaoBloqueioCliente(situacao, linha.cliente);
    if (situacao == QLatin1String("B")) {
        // An existing block is shown and passed to the caller, but this row writes no occurrence,
        // no new block and no outcome on the order.
        AdicionaLinhaResultado(cabeca + CaudaJaBloqueado, clRed);
        AnotaBloqueado(linha.cliente);
        return;
    }
    if (linha.tipoPessoa != QLatin1String("J")) {
        AtualizaSituacaoSefazPedido(QStringLiteral("H"), linha.tipo, linha.pedido);
        AdicionaLinhaResultado(cabeca + CaudaHabilitado, clGreen);
        return;
    }
    // An error in one row must not end the walk: it becomes a line of the report and the loop goes
    // on. What ConsultaEmpresa had already written stays recorded.
    try {
        ConsultaEmpresa(linha, cabeca);
    } catch (const std::exception &) {
        AdicionaLinhaResultado(MsgErroConsultaSefaz, clRed);
    }
}

void TF_ExpedicaoNovoConsultaClienteSefaz::ConsultaEmpresa(const Linha &linha, const QString &cabeca)
{
    // Code 1, for example, writes an occurrence, a block and the letter B on the order, then adds
    // a red line and puts the customer into sMsg. Code 0 writes the occurrence and H, and adds a
    // green line.
    const int resultado = Consulta_->ConsultaCNPJ(linha.empresa, linha.cgc, linha.uf);
    const Desfecho desfecho = PeloResultado(resultado, Consulta_->SituacaoRetorno().isEmpty());
    GravaOcorrenciaCliente(linha.cgc, desfecho.historico, Consulta_->XMLCadastro(), linha.cliente);
    if (desfecho.bloqueia)
        GravaHistoricoBloqueio(linha.cliente);
    AtualizaSituacaoSefazPedido(desfecho.situacao, linha.tipo, linha.pedido);
    AdicionaLinhaResultado(cabeca + desfecho.cauda, desfecho.cor);
    if (desfecho.bloqueia)
        AnotaBloqueado(linha.cliente);
    if (desfecho.naoConsultado)
        qtdeNaoConsultado += 1;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::AnotaBloqueado(double cliente)
{
    bloqueado = true;
    // Numbers are parted by a carriage return, with none at the ends: 12 and then 40 give
    // "12\r40". Repeats are not filtered, so a blocked customer with two rows is listed twice.
    if (!sMsg.isEmpty())
        sMsg += QLatin1Char('\r');
    sMsg += FloatToStr(cliente);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::SituacaoBloqueioCliente(QString &situacao, double cliente)
{
    // Read afresh for each row, so a block written for an earlier row of the same customer is
    // found here and the registry is not asked again.
    TQuery &q = Vinculada(*Q_UltimoBloqueio_, {{"CODIGO_CLIENTE", Variant(cliente)}});
    q.Open();
    // The value is copied out before the query closes. No row and a null type both end as N.
    const Variant tipo = q.IsEmpty() ? Variant() : q.Fields(0)->AsVariant();
    q.Close();
    situacao = tipo.IsNull() ? QStringLiteral("N") : tipo.ToString();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::GravaOcorrenciaCliente(const QString &documento,
                                                                  const QString &historico,
                                                                  const QString &resposta, double cliente)
{
    TStrings linhas;
    linhas.SetText(resposta);
    // The text stored is the one TStrings gives back, and the test for an empty answer looks at
    // that. Without an answer the occurrence gets no file name; otherwise the name is the document
    // number followed by day, month and four-digit year.
    const QString arquivo = linhas.Text();
    const QString nome = arquivo.isEmpty()
                             ? QString()
                             : documento + FormatDateTime(QStringLiteral("ddmmyyyy"), TDateTime::Now()) +
                                   QStringLiteral(".xml");
    Vinculada(*Q_Ocorrencia_, {{"CODIGO_CLIENTE", Variant(cliente)},
                               {"HISTORICO", Variant(historico)},
                               {"NOME_ARQUIVO", Variant(nome)},
                               {"ARQUIVO", Variant(arquivo)}})
        .ExecSQL();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::GravaHistoricoBloqueio(double cliente)
{
    Vinculada(*Q_Bloqueio_, {{"CODIGO_CLIENTE", Variant(cliente)}}).ExecSQL();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::AtualizaSituacaoSefazPedido(const QString &situacao, int tipo,
                                                                       double pedido)
{
    Vinculada(
        *Q_SituacaoPedido_,
        {{"SITUACAO", Variant(situacao)}, {"TIPO", Variant(tipo)}, {"SEQUENCIAL_PEDIDO", Variant(pedido)}})
        .ExecSQL();
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::validarPedidosSemConsulta()
{
    // The right of the module's own user comes first. Abort raises, so the login does not show
    // without it, and AutorizaLiberacao relies on this test when the same user is typed there.
    if (!expedicao::LiberaSemConsulta(UsuarioBanco())) {
        MessageDlg(MsgSemPermissaoLiberar, mtWarning, mbOKOnly);
        Abort();
    }
    return expedicao::AutorizaLiberacao(this);
}
