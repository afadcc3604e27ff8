// The record window's re-invoicing orders: the grid of the report's orders
// (with a row per destination customer still waiting for one), the new,
// change and delete buttons that open the order windows, and the removal of
// an order the order windows call back for.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimDetalheRegras.h"
#include "BoletimPedidosSQL.h"
#include "BoletimRomaneio.h"
#include "JanelasPedidoBoletim.h"
#include "ListaDoDetalhe.h"

#include "ModuleQuery.h"
#include "U_DigitacaoPedido.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

// Font colour of an order row by its "Situação" text; the default for others.
TColor CorCondicaoPedido(const QString &condicao, TColor padrao)
{
    // TColor literals read blue, green, red from the high byte down: 0xFF901E for "Pendente" is
    // red 30, green 144, blue 255, a blue and not the orange an RGB reading would give.
    static const std::pair<const char *, TColor> cores[] = {
        {"Pendente", 0xFF901E}, {"Incompleto", clRed},   {"Em Expedição", 0x71B33C}, {"Expedido", clGreen},
        {"Aprovado", clBlue},   {"Cancelado", 0x8C008C}, {"Faturado", clGray},       {"Reprovado", 0x286FFF},
    };
    // The comparison is exact, accents and case included. The literals hold accented letters, so
    // they are decoded as UTF-8 before comparing; read as Latin-1, "Em Expedição" would never
    // match.
    for (const auto &[texto, cor] : cores)
        if (condicao == QString::fromUtf8(texto))
            return cor;
    return padrao;
}

constexpr TColor CorPedidoSelecionado = 0x6A240A; // red 10, green 36, blue 106

struct ColunaPedidoRefaturamento
{
    const char *campo;
    const char *titulo;
    int largura;
};

// Array order is the order of the columns on the grid. CONDICAO_PEDIDO has a second use: the cell
// painter looks that column up by field name, and without it the rows keep their default colour.
const ColunaPedidoRefaturamento ColunasPedidoRefaturamento[] = {
    {"CONDICAO_PEDIDO", "Situação", 100}, {"SEQUENCIAL_PEDIDO", "Pedido", 80},
    {"CODIGO_CLIENTE", "Cliente", 80},    {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 300},
    {"VALOR_TOTAL", "Valor Total", 110},  {"DESCRICAO_SITUACAO_SEFAZ", "Situação Sefaz", 200},
};

// Clears the order header the order windows handed over once they are gone,
// whichever way they go.
class SoltaCabecalhoPedido
{
public:
    // Keeps a reference to the window's pointer, not its value: the order windows fill the pointer
    // through ApontaPedido after this guard is built, and the destructor has to clear what is
    // there by then.
    explicit SoltaCabecalhoPedido(TDataSet *&cabecalho) : Cabecalho_(cabecalho) {}
    // Runs on a normal return and during an exception alike. It only forgets the dataset and does
    // not delete it, since the window never owned it.
    ~SoltaCabecalhoPedido() { Cabecalho_ = nullptr; }
    // A copy would clear the header as soon as the first of the two died, possibly while an order
    // window still needs it.
    SoltaCabecalhoPedido(const SoltaCabecalhoPedido &) = delete;
    SoltaCabecalhoPedido &operator=(const SoltaCabecalhoPedido &) = delete;

private:
    TDataSet *&Cabecalho_;
};

// The hidden order list, made for one use and released in every case.
class JanelasPedidoLista : public boletim::JanelasPedido
{
public:
    // Prepares the list and then runs its own "new" handler, so the order is entered through the
    // same path as from the list itself. A clienteDestino of 0 means the grid row named no waiting
    // customer.
    void NovoPedido(TF_BoletimOcorrenciaDetalhe &boletim, double clienteDestino) override
    {
        auto lista = CriaLista(boletim);
        lista->CODIGO_CLIENTE_REFATURAMENTO = clienteDestino;
        // Open has no effect on a dataset that is already open, so closing first is what makes it
        // run again.
        lista->MainTable->Close();
        lista->MainTable->Open();
        const double empresa = boletim.MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat();
        lista->setFiltroDigitacaoPedido(FiltroDaEmpresa(*lista, empresa));
        lista->B_NovoClick(lista.get());
    }

    // Narrows the list to one order, by issue date and order key, before running its "change"
    // handler, because no user is there to pick a row. The list form lives until that handler
    // returns.
    void AlteraPedido(TF_BoletimOcorrenciaDetalhe &boletim, const boletim::PedidoParaAlterar &pedido) override
    {
        auto lista = CriaLista(boletim);
        TQuery *principal = lista->MainTable;
        principal->Close();
        // Both markers are replaced before any value is bound: the inserted conditions name :DATA
        // and :SEQUENCIAL_PEDIDO, which are bound further down.
        SubstituiNoSQL(*principal, QStringLiteral("/*FILTRO_DATA*/"),
                       QStringLiteral(" AND PEDIDO.DATA_EMISSAO = :DATA "));
        SubstituiNoSQL(*principal, QStringLiteral("/*FILTRO_PEDIDO*/"),
                       QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "));
        for (const char *zero :
             {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
            principal->ParamByName(QString::fromLatin1(zero))->SetAsFloat(0);
        principal->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(pedido.CodigoEmpresa);
        principal->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido.SequencialPedido);
        // The inserted condition compares the date for equality, so the time of day is dropped: an
        // issue date read as 15:20 is bound as 00:00 of the same day, here and for DATA_FINAL.
        principal->ParamByName(QStringLiteral("DATA"))->SetAsDateTime(pedido.DataEmissao.DatePart());
        principal->ParamByName(QStringLiteral("DATA_FINAL"))->SetAsDateTime(pedido.DataEmissao.DatePart());
        principal->Open();
        const double empresa = boletim.MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat();
        // Called only to leave Q_Parametros open for the report's company. The filter it returns
        // is ignored, because the order being changed brings its own on the next line.
        FiltroDaEmpresa(*lista, empresa);
        lista->setFiltroDigitacaoPedido(pedido.FiltroDigitacaoPedido);
        lista->B_AlteraClick(lista.get());
    }

private:
    // The returned FormPtr owns the form; the global F_DigitacaoPedido merely points to it. The
    // origin and the link back to the report are set here, before either caller opens a query or
    // runs a button handler.
    static FormPtr<TF_DigitacaoPedido> CriaLista(TF_BoletimOcorrenciaDetalhe &boletim)
    {
        FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>(&boletim));
        F_DigitacaoPedido = lista.get();
        lista->origem = QStringLiteral("BO");
        lista->Boletim = &boletim;
        return lista;
    }

    // Opens the list's parameters for the company; its way of listing orders.
    static QString FiltroDaEmpresa(TF_DigitacaoPedido &lista, double empresa)
    {
        // Closed before the company is bound, so that Open fetches that company's row. The query
        // is left open on return.
        lista.Q_Parametros->Close();
        lista.Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetAsFloat(empresa);
        lista.Q_Parametros->Open();
        return lista.Q_Parametros->FieldByName(QStringLiteral("filtro_digitacao_pedido"))->AsString();
    }
};

} // namespace

// The object keeps no state between calls, as each call builds and releases its own list form, so
// one instance can serve any number of clicks.
std::unique_ptr<boletim::JanelasPedido> boletim::JanelasPedidoPadrao()
{
    return std::make_unique<JanelasPedidoLista>();
}

// Meant to run once per window: columns and menu items are added to what exists, so a second call
// would show them twice.
void TF_BoletimOcorrenciaDetalhe::CriaGradePedidos()
{
    TcxGridDBTableView *v = cxGridDBTableView1;
    // Between BeginUpdate and EndUpdate the view holds back its redrawing, so the columns appear
    // together.
    v->BeginUpdate();
    for (const ColunaPedidoRefaturamento &coluna : ColunasPedidoRefaturamento) {
        TcxGridDBColumn *c = v->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
    }
    // Cells cannot be edited in place; a double click goes to the change handler instead.
    v->SetEditing(false);
    v->OnCustomDrawCell = [this](TcxGridDBTableView *view, TcxCustomDrawCellArgs &args) {
        cxGridDBTableView1CustomDrawCell(view, args);
    };
    v->OnDblClick = [this](TObject *s) { SpeedButton5Click(s); };
    v->EndUpdate();

    SpeedButton4->SetHint(QStringLiteral("Inclui Item"));
    SpeedButton5->SetHint(QStringLiteral("Altera Item"));
    SpeedButton7->SetHint(QStringLiteral("Exclui Item"));
    SpeedButton4->OnClick = [this](TObject *s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](TObject *s) { SpeedButton5Click(s); };
    SpeedButton7->OnClick = [this](TObject *s) { SpeedButton7Click(s); };
    // The popup menu calls the same handlers as the buttons, but directly. A disabled button
    // therefore does not stop the menu, which is why the handlers test Enabled themselves.
    const std::pair<const char *, void (TF_BoletimOcorrenciaDetalhe::*)(TObject *)> itens[] = {
        {"Inclui Item", &TF_BoletimOcorrenciaDetalhe::SpeedButton4Click},
        {"Altera Item", &TF_BoletimOcorrenciaDetalhe::SpeedButton5Click},
        {"Exclui Item", &TF_BoletimOcorrenciaDetalhe::SpeedButton7Click},
    };
    for (const auto &[titulo, acao] : itens) {
        auto *item = new TMenuItem(this, PopupPedidos);
        item->SetCaption(QString::fromUtf8(titulo));
        // The member pointer is copied into the lambda under its own name, because C++17 does not
        // let a lambda capture a structured binding directly, and the table is gone by the time
        // the item is clicked.
        item->OnClick = [this, acao = acao](TObject *s) { (this->*acao)(s); };
    }
    Q_Pedido->AfterOpen = [this](TDataSet *d) { Q_PedidoAfterOpen(d); };
}

void TF_BoletimOcorrenciaDetalhe::cxGridDBTableView1CustomDrawCell(TcxGridDBTableView *sender,
                                                                   TcxCustomDrawCellArgs &args)
{
    // The selected row returns early, so that its white text on dark blue is not replaced by the
    // status colour.
    if (args.Selected) {
        args.Canvas.BrushColor = CorPedidoSelecionado;
        args.Canvas.FontColor = clWhite;
        return;
    }
    // Found by field name and not by position, so the colour does not depend on the order of the
    // columns.
    TcxGridDBColumn *situacao = sender->GetColumnByFieldName(QStringLiteral("CONDICAO_PEDIDO"));
    if (situacao)
        args.Canvas.FontColor = CorCondicaoPedido(args.Value(situacao).ToString(), args.Canvas.FontColor);
}

void TF_BoletimOcorrenciaDetalhe::Q_PedidoAfterOpen(TDataSet *dataSet)
{
    // FindField gives null for a column the query lacks, where FieldByName would raise, so each
    // format is applied only if its column exists. With ",0.00", 1234.5 shows as 1,234.50, using
    // the separators of the locale.
    for (const auto &[campo, mascara] :
         {std::pair{"VALOR_TOTAL", ",0.00"}, std::pair{"VALOR_TOTAL_GERAL", ",0.00"},
          std::pair{"TOTAL_PESO", ",0.000"}})
        if (TField *f = dataSet->FindField(QString::fromLatin1(campo)))
            f->DisplayFormat = QString::fromLatin1(mascara);
    // Without the report's dataset there is no report to take button states from, so only the
    // formats above are applied.
    if (!MainTable)
        return;
    // The release button being visible stands for the tag release being in use; when it is hidden,
    // the shipment query is not run at all.
    if (b_Liberar_Expedicao->Visible())
        FaceLiberacao(existe_expedicao(IdBoletim()));
    Habilita_Desabilita_Controles();
    AtualizaTravas();
}

// Tells an order row from a row for a customer still waiting, whose order key is null. The query
// must be open and not empty before the field is read, hence the order of the tests.
bool TF_BoletimOcorrenciaDetalhe::LinhaTemPedido() const
{
    return Q_Pedido->Active() && !Q_Pedido->IsEmpty() &&
           !Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->IsNull();
}

// The counterpart of validaRecepcao: this one applies when xRastreabilidade_Refaturamento is 0,
// that one when it is 1, so at most one of them queries the database. Orders marked
// xPedidoSemLeitor skip both.
void TF_BoletimOcorrenciaDetalhe::validaNotaEntrada()
{
    if (!Lista_ || Lista_->xRastreabilidade_Refaturamento() != 0 || xPedidoSemLeitor)
        return;
    auto nota = ModuleQuery(boletim::SqlNotaEntradaFechadaDoBoletim());
    nota->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(IdBoletim());
    nota->Open();
    if (nota->IsEmpty()) {
        MessageDlg(
            QStringLiteral("Atenção! Somente é permitido gerar o pedido após Lançar e Fechar a Nota de "
                           "Entrada. Por favor, verifique!"),
            mtError, mbOKOnly);
        // Abort raises a silent exception that unwinds the whole click, so callers need no result
        // to test.
        Abort();
    }
}

// Rereads the pending flag and its description after an order was added or removed. If the report
// is not being edited, or the query finds no row, the fields are left as they are.
void TF_BoletimOcorrenciaDetalhe::atualizaPendenteRefaturamento()
{
    if (!MainTable || !Editando())
        return;
    auto q = ModuleQuery(boletim::SqlPendenteRefaturamento());
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(IdBoletim());
    q->Open();
    if (q->IsEmpty())
        return;
    MostraGravado(*q, {"PENDENTE_REFATURAMENTO", "DESC_RAFATURAMENTO"});
}

// The two checks come first because they end the click by exception, before anything is saved or
// reopened.
void TF_BoletimOcorrenciaDetalhe::SpeedButton4Click(TObject *sender)
{
    validaRecepcao();
    validaNotaEntrada();
    if (!SpeedButton4->Enabled())
        return;
    const bool temPedido = LinhaTemPedido();
    // Read before the orders are reopened, which may move the current row. A waiting row for
    // customer 57 gives 57; a row with an order, or an empty grid, gives 0.
    const double cliente = !temPedido && Q_Pedido->Active() && !Q_Pedido->IsEmpty()
                               ? Q_Pedido->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat()
                               : 0;
    // Each destination customer has one order: its row opens it.
    if (temPedido && Lista_ && Lista_->xRastreabilidade_Refaturamento() == 1) {
        SpeedButton5Click(sender);
        return;
    }
    GravaAutomatico();
    ReabrePedidos();
    {
        // The inner block ends the guard before the grid is reopened, so the header pointer is
        // already null when the steps after it run.
        SoltaCabecalhoPedido solta(CabecalhoPedido_);
        JanelasPedido->NovoPedido(*this, cliente);
    }
    // Reopened a second time so that the grid picks up what the order window saved.
    ReabrePedidos();
    atualizaPendenteRefaturamento();
    Habilita_Desabilita_Controles();
}

// The gate shared by change and delete. It returns true only when the current row has an order. A
// disabled button gives false without a message, a missing order gives false with one, and a
// missing reception leaves by exception. `acao` is the verb placed in the message, such as
// "alterar".
bool TF_BoletimOcorrenciaDetalhe::PedidoDaLinha(TSpeedButton *botao, const QString &acao)
{
    validaRecepcao();
    if (!botao->Enabled())
        return false;
    // Runs before the row is tested, so it has already been called even when the click ends in the
    // message below.
    GravaAutomatico();
    if (LinhaTemPedido())
        return true;
    MessageDlg(QStringLiteral("Não é possível ") + acao +
                   QStringLiteral(", pois o pedido ainda não foi cadastrado!"),
               mtError, mbOKOnly);
    return false;
}

void TF_BoletimOcorrenciaDetalhe::SpeedButton5Click(TObject *)
{
    // Type "A" is tested before the gate, because this route does not work on an order row.
    if (DBChkRefaturamento->isChecked() &&
        Campo(QStringLiteral("TIPO_REFATURAMENTO")) == QLatin1String("A")) {
        AlteraRemessaArmazem();
        return;
    }
    if (!PedidoDaLinha(SpeedButton5, QStringLiteral("alterar")))
        return;
    // The key, date and filter are copied out of the current row first, so the order window does
    // not depend on where the grid's cursor stands while it is open.
    boletim::PedidoParaAlterar pedido;
    pedido.CodigoEmpresa = Q_Pedido->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat();
    pedido.SequencialPedido = Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
    pedido.DataEmissao = Q_Pedido->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsDateTime();
    pedido.FiltroDigitacaoPedido =
        Q_Pedido->FieldByName(QStringLiteral("FILTRO_DIGITACAO_PEDIDO"))->AsString();
    {
        SoltaCabecalhoPedido solta(CabecalhoPedido_);
        JanelasPedido->AlteraPedido(*this, pedido);
    }
    ReabrePedidos();
    Habilita_Desabilita_Controles();
}

void TF_BoletimOcorrenciaDetalhe::SpeedButton7Click(TObject *)
{
    if (!PedidoDaLinha(SpeedButton7, QStringLiteral("excluir")))
        return;
    // Taken once, before any message box, so the invoiced check and the removal act on the same
    // order.
    const double pedido = Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
    // An invoiced order keeps its invoice's order.
    if (romaneioRefaturamentoPedidoFaturado(pedido))
        return;
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), mtConfirmation, mbYesNo) == mrYes)
        romaneioRefaturamentoExcluiPedidoRefaturamento(pedido);
    // Reached after a "No" as well, so the grid is refreshed either way.
    ReabrePedidos();
    Habilita_Desabilita_Controles();
}

// Called back by the order windows to lend their header dataset. The window does not own it, and
// SoltaCabecalhoPedido clears the pointer when the order window call ends.
void TF_BoletimOcorrenciaDetalhe::ApontaPedido(TDataSet *cabecalhoPedido)
{
    CabecalhoPedido_ = cabecalhoPedido;
}

// Asks the order table itself and not the grid, so an order invoiced after the grid was opened is
// noticed. True means refused, with the message already shown; a status other than "F" passes.
bool TF_BoletimOcorrenciaDetalhe::romaneioRefaturamentoPedidoFaturado(double sequencialPedido)
{
    const Variant situacao = BuscaValor(QStringLiteral("TELVO_VEN.PEDIDO"), QStringLiteral("SITUACAO"),
                                        QStringLiteral("SEQUENCIAL_PEDIDO"), {}, Variant(sequencialPedido));
    if (situacao.ToString() != QLatin1String("F"))
        return false;
    MessageDlg(QStringLiteral("Alteração não permitida! O Pedido já foi faturado!"), mtError, mbOKOnly);
    return true;
}

// Neither asks for confirmation nor tests for an invoice; SpeedButton7Click does both before
// calling it.
void TF_BoletimOcorrenciaDetalhe::romaneioRefaturamentoExcluiPedidoRefaturamento(double sequencialPedido)
{
    auto bloco = ModuleQuery(boletim::SqlExcluiPedidoRefaturamento());
    // Without the tag release the report goes back to pending at once; with
    // it the release and its undo keep the flag.
    bloco->ParamByName(QStringLiteral("ZERA_PENDENTE"))->SetAsFloat(b_Liberar_Expedicao->Visible() ? 0 : 1);
    bloco->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(IdBoletim());
    bloco->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(sequencialPedido);
    bloco->ExecSQL();
    // The block may have reset the pending flag, so the fields on screen are reread.
    atualizaPendenteRefaturamento();
}

// ---- the re-invoicing manifest

namespace {

// A missing column, an empty text and a text of blanks alike become null, while " AB12 " becomes
// "AB12".
Variant TextoOuNulo(const TField *campo)
{
    const QString texto = campo ? campo->AsString().trimmed() : QString();
    return texto.isEmpty() ? Variant() : Variant(texto);
}

} // namespace

double TF_BoletimOcorrenciaDetalhe::romaneioRefaturamentoBuscarSequencial(double idBoletim)
{
    return boletim::RomaneioReaproveitado(idBoletim);
}

void TF_BoletimOcorrenciaDetalhe::romaneioRefaturamentoGeraBoletimPedidoRefaturamento(
    double sequencialRomaneio, double sequencialPedido, double idBoletim)
{
    boletim::VinculaPedidoAoRomaneio(sequencialRomaneio, sequencialPedido, idBoletim);
}

// Builds the manifest's column values from the order header and, for vehicle and carrier, from the
// manifest already there. The list has eleven entries in every case: four from the order and the
// session, four texts and three plates.
boletim::ColunasRomaneio TF_BoletimOcorrenciaDetalhe::ColunasRomaneioRefaturamento()
{
    // The header is set only while an order window is at work, so a call at another moment stops
    // here and not on a null pointer.
    if (!CabecalhoPedido_)
        throw Exception(QStringLiteral("O pedido não foi informado."));
    ReabreRomaneio();
    // The order's columns are required, so a missing one raises; the manifest's are looked up with
    // FindField and may be absent.
    auto doPedido = [this](const char *n) {
        return CabecalhoPedido_->FieldByName(QString::fromLatin1(n))->Value();
    };
    auto doRomaneio = [this](const char *n) { return Q_Romaneio->FindField(QString::fromLatin1(n)); };
    const bool temRomaneio = !Q_Romaneio->IsEmpty();
    boletim::ColunasRomaneio colunas{{"CODIGO_EMPRESA", doPedido("CODIGO_EMPRESA")},
                                     {"DATA_SAIDA", doPedido("DATA_EMISSAO")},
                                     {"SEQUENCIAL_REGIAO_VENDA", doPedido("SEQUENCIAL_REGIAO_VENDA")},
                                     {"USUARIO_VISTO", Variant(UsuarioBanco())}};
    // Without a manifest the columns are still listed, with null values.
    for (const char *n : {"UF_PLACA", "CODIGO_VEICULO", "SEQUENCIAL_TRANSPORTADORA", "NUMERO_LACRE"})
        colunas.emplace_back(n, temRomaneio ? TextoOuNulo(doRomaneio(n)) : Variant());
    for (const char *n : {"PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"})
        colunas.emplace_back(
            n, temRomaneio && doRomaneio(n) ? boletim::PlacaRomaneio(doRomaneio(n)->AsString()) : Variant());
    return colunas;
}

void TF_BoletimOcorrenciaDetalhe::romaneioRefaturamentoGerarRomaneio(double sequencialPedido,
                                                                     double idBoletim)
{
    // The columns are passed as a function and not as a finished list, so the order header is
    // needed only if and when ColocaPedidoNoRomaneio calls it.
    boletim::ColocaPedidoNoRomaneio(sequencialPedido, idBoletim,
                                    [this] { return ColunasRomaneioRefaturamento(); });
}
