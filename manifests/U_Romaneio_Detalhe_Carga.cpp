// The manifest record window's "&Carga" tab: the load's orders (its own and
// its transshipments', and those that left it for re-delivery) with the
// expedition place each ships from, the weights against the truck's
// capacity, the removal ticks, the consultation of an order, the
// loading-order moves and the load-assembly hook.

#include "U_Romaneio_Detalhe.h"

#include "RomaneioCargaSQL.h"
#include "RomaneioRegras.h"
#include "U_Romaneio.h"

#include "CamposLeitura.h"
#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

namespace {

// Builds the load tab from two constant tables, one for the grid columns and one for the weight
// figures, and then handles its actions. CriaCarga has to run before LigaCarga, which attaches
// handlers to the controls it creates. Q_Pedido is the shared state: it works with cached updates,
// so ticks live in memory while a changed expedition place is written as soon as its row is
// posted. Actions first pass the refusal methods, then run their SQL or open another window, and
// those that can change the load reopen the list.
struct ColunaCarga
{
    const char *campo;
    const char *titulo;
    int largura;
};

// The order here is the order of the grid's columns. CriaGradeCarga looks up MARCAR,
// LOCAL_EXPEDICAO and REENTREGA_PEDIDO by field name, so these entries may move but must stay. The
// last one has no title or width because it is hidden and only feeds the row colour.
const ColunaCarga ColunasCarga[] = {
    {"MARCAR", "Remover", 60},
    {"LOCAL_EXPEDICAO", "Expedir", 80},
    {"ORDEM_CARREGAMENTO", "Ordem", 70},
    {"SEQUENCIAL_ROMANEIO", "Romaneio", 70},
    {"NUMERO_PEDIDO", "Pedido", 70},
    {"DESCRICAO_REENTREGA", "Reentrega", 70},
    {"CGC", "CNPJ", 120},
    {"NOME_FANTAZIA", "Fantasia", 150},
    {"RAZAO_SOCIAL", "Cliente", 220},
    {"VALOR_PEDIDO", "Valor Total", 100},
    {"CODIGO_REPRESENTANTE", "Agente", 60},
    {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110},
    {"HORARIO_RECEBIMENTO", "Horário Recebimento", 130},
    {"CIDADE", "Cidade", 130},
    {"REENTREGA_PEDIDO", "", 0},
};

// The weight panel: a caption, the figure and its unit, in rows of three.
struct FiguraPeso
{
    const char *legenda;
    const char *campo;
    // More than a label: CriaCamposPeso compares it with "Kg" to choose the number format.
    const char *unidade;
};

// Position decides the place on the panel: the first three entries form the upper row and the last
// three the lower one. CriaPainelPeso loops over exactly six, so a change in the number of entries
// needs a change there too.
const FiguraPeso FigurasPeso[] = {
    {"Bruto", "PESO_BRUTO", "Kg"},
    {"Capacidade", "CAPACIDADE_CARGA", "Kg"},
    {"Disponível", "CAPACIDADE_DISPONIVEL", "Kg"},
    {"Volume", "VOLUME", "m³"},
    {"Capacidade", "CAPACIDADE_M3", "m³"},
    {"Disponível", "CAPACIDADE_DISPONIVEL_M3", "m³"},
};

const QString MsgRomaneioCancelado =
    QStringLiteral("Não é possível fazer alterações de carga em Romaneios cancelados!");

} // namespace

// ---- creation

void TF_Romaneio_Detalhe::CriaCarga()
{
    auto *aba = new TTabSheet(this, PageControl1);
    aba->SetName(QStringLiteral("TabSheet2"));
    aba->SetCaption(QStringLiteral("&Carga"));
    TabSheet2 = aba;
    // With cached updates a post stays in memory until ApplyUpdates. Q_PedidoAfterPost depends on
    // this to keep a tick without running the update SQL.
    Q_Pedido->CachedUpdates = true;
    uptPedido->Name = QStringLiteral("uptPedido");
    uptPedido->ModifySQL->SetText(romaneio::SqlAlteraLocalExpedicao());
    Q_Pedido->SetUpdateObject(uptPedido);
    Q_Pedido->CreateField(ftFloat, QStringLiteral("VALOR_PEDIDO"), fkData)->DisplayFormat =
        QStringLiteral("#,###,###,##0.00");
    romaneio::CriaCamposPeso(*Q_Peso);
    // The button panel takes the top and the weight panel the bottom; the grid, aligned to the
    // client area, fills what remains.
    CriaBotoesCarga(aba);
    CriaPesoCarga(aba);
    CriaGradeCarga(aba);
}

void TF_Romaneio_Detalhe::CriaBotoesCarga(TTabSheet *aba)
{
    using romaneio::BotaoDaAba;
    auto *botoes = CriaControle<TPanel>(this, aba, "pnBotoesCarga", 0, 0, 990, 38);
    botoes->SetAlign(alTop);
    B_MontagemCarga = BotaoDaAba(this, botoes, "B_MontagemCarga", "&Montagem", "Montagem", 6, 110);
    B_DetalhesCarga =
        BotaoDaAba(this, botoes, "B_DetalhesCarga", "&Detalhes", "Detalhes do Pedido", 120, 110);
    B_RemoverPedido =
        BotaoDaAba(this, botoes, "B_RemoverPedido", "&Remover", "Remover Pedido do Romaneio", 234, 110);
    B_AdiantarOrdemCarregamento = BotaoDaAba(this, botoes, "B_AdiantarOrdemCarregamento", "Adiantar",
                                             "Adianta Ordem de Carregamento do Pedido", 348, 110);
    B_RetardarOrdemCarregamento = BotaoDaAba(this, botoes, "B_RetardarOrdemCarregamento", "Retardar",
                                             "Retarda Ordem de Carregamento do Pedido", 462, 110);
    btnMarcarTodos = BotaoDaAba(this, botoes, "btnMarcarTodos", "Marcar Todos", "Marcar Todos", 600, 120);
    btnDesmarcarTodos =
        BotaoDaAba(this, botoes, "btnDesmarcarTodos", "Desmarcar Todos", "Desmarcar Todos", 724, 120);
    btnInverterSelecao =
        BotaoDaAba(this, botoes, "btnInverterSelecao", "Inverter Seleção", "Inverter Seleção", 848, 120);
}

// Creates the fields from the same table the panel is drawn from, so each figure shown has its
// field and format. The query is a parameter, so this does not depend on the window's own Q_Peso.
void romaneio::CriaCamposPeso(TQuery &peso)
{
    for (const FiguraPeso &f : FigurasPeso)
        peso.CreateField(ftFloat, QString::fromLatin1(f.campo), fkData)->DisplayFormat =
            QString::fromUtf8(f.unidade) == QStringLiteral("Kg") ? QStringLiteral("###,##0.00")
                                                                 : QStringLiteral(",0.00");
}

// Owner, parent and data source come from the caller, which keeps the panel usable outside this
// window. The texts are bound to the data source and follow the query when it reopens.
TPanel *romaneio::CriaPainelPeso(TComponent *owner, TWinControl *parent, TDataSource *peso)
{
    auto *painel = CriaControle<TPanel>(owner, parent, "pnlPesoCarga", 0, 420, 990, 52);
    painel->SetAlign(alBottom);
    for (int i = 0; i < 6; ++i) {
        const FiguraPeso &f = FigurasPeso[i];
        // Column is the remainder by 3 and row the quotient. For i = 4, x = 8 + 1 * 210 = 218 and
        // y = 6 + 1 * 22 = 28: the middle of the lower row. Its figure then starts at 298 and its
        // unit at 392.
        const int x = 8 + (i % 3) * 210, y = 6 + (i / 3) * 22;
        CriaControle<TLabel>(owner, painel, "", x, y, 80, 18)->SetCaption(QString::fromUtf8(f.legenda));
        auto *t = new TDBText(owner, painel);
        t->SetName(QStringLiteral("txt") + QString::fromLatin1(f.campo));
        t->SetDataSource(peso);
        t->SetDataField(QString::fromLatin1(f.campo));
        t->SetBounds(x + 80, y, 90, 18);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CriaControle<TLabel>(owner, painel, "", x + 174, y, 30, 18)->SetCaption(QString::fromUtf8(f.unidade));
    }
    return painel;
}

void TF_Romaneio_Detalhe::CriaPesoCarga(TTabSheet *aba)
{
    pnlPesoCarga = romaneio::CriaPainelPeso(this, aba, DS_Peso);
    // The third group of figures ends at 428 + 174 + 30 = 632, so the legend at 660 stands clear
    // of it. Its red is the one the grid gives to re-delivery rows.
    lblLegendaReentrega = CriaControle<TLabel>(this, pnlPesoCarga, "lblLegendaReentrega", 660, 16, 320, 18);
    lblLegendaReentrega->SetCaption(QStringLiteral("Romaneio removido para Reentrega"));
    lblLegendaReentrega->Font()->SetColor(clRed);
}

void TF_Romaneio_Detalhe::CriaGradeCarga(TTabSheet *aba)
{
    grdCarga = CriaControle<TcxGrid>(this, aba, "grdCarga", 0, 38, 990, 380);
    grdCarga->SetAlign(alClient);
    auto *v = new TcxGridDBTableView(grdCarga, this);
    v->SetName(QStringLiteral("grdCargaDBTableView"));
    grdCargaDBTableView = v;
    // Holds back the grid's refreshes until EndUpdate, so the columns appear in one go.
    v->BeginUpdate();
    v->SetDataSource(DS_Pedido);
    for (const ColunaCarga &c : ColunasCarga) {
        TcxGridDBColumn *coluna = v->CreateColumn();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        // Columns start read-only; the tick and the expedition place are opened for editing below.
        coluna->SetEditing(false);
    }
    grdCargaDBTableViewMarcarPedido = v->GetColumnByFieldName(QStringLiteral("MARCAR"));
    grdCargaDBTableViewMarcarPedido->SetName(QStringLiteral("grdCargaDBTableViewMarcarPedido"));
    grdCargaDBTableViewMarcarPedido->SetEditing(true);
    grdCargaDBTableViewMarcarPedido->SetEditor(ekCheckBox);
    grdCargaDBTableViewLocalExpedicao = v->GetColumnByFieldName(QStringLiteral("LOCAL_EXPEDICAO"));
    grdCargaDBTableViewLocalExpedicao->SetName(QStringLiteral("grdCargaDBTableViewLocalExpedicao"));
    grdCargaDBTableViewLocalExpedicao->SetEditing(true);
    // The cell stores the LOCAL_EXPEDICAO key and shows the matching DESCRICAO from the lookup
    // source.
    TcxEditProperties &local = grdCargaDBTableViewLocalExpedicao->Properties();
    local.ListSource = DS_DescricaoLocal;
    local.KeyFieldNames = QStringLiteral("LOCAL_EXPEDICAO");
    local.ListFieldNames = QStringLiteral("DESCRICAO");
    grdCargaDBTableViewLocalExpedicao->SetEditor(ekLookupComboBox);
    // The chosen place goes to the data set at once instead of waiting for the cell to be left.
    // PropertiesChanged follows because the settings were altered through a reference.
    local.ImmediatePost = true;
    grdCargaDBTableViewLocalExpedicao->PropertiesChanged();
    grdCargaDBTableViewLocalExpedicao->SetVisible(false);
    // Hidden, yet kept in the view, because the drawing handler reads its value for each row.
    v->GetColumnByFieldName(QStringLiteral("REENTREGA_PEDIDO"))->SetVisible(false);
    v->OnCustomDrawCell = [this](TcxGridDBTableView *s, TcxCustomDrawCellArgs &a) {
        grdCargaDBTableViewCustomDrawCell(s, a);
    };
    v->EndUpdate();

    PopupMenuCarga = new TPopupMenu(this);
    PopupMenuCarga->SetName(QStringLiteral("PopupMenuCarga"));
    auto item = [this](const char *nome, const char *titulo) {
        auto *i = new TMenuItem(this, PopupMenuCarga);
        i->SetName(QString::fromLatin1(nome));
        i->SetCaption(QString::fromUtf8(titulo));
        return i;
    };
    Detalhes1 = item("Detalhes1", "&Detalhes");
    // Enter acts as this menu item, whose handler is set in LigaCarga.
    Detalhes1->SetShortCut(ShortCut(VK_RETURN));
    Modifica2 = item("Modifica2", "&Modifica");
    Modifica2->SetEnabled(false);
    Exclui2 = item("Exclui2", "&Exclui");
    Exclui2->SetVisible(false);
    grdCarga->SetPopupMenu(PopupMenuCarga);
}

void TF_Romaneio_Detalhe::LigaCarga()
{
    B_MontagemCarga->OnClick = [this](TObject *s) { B_MontagemCargaClick(s); };
    B_DetalhesCarga->OnClick = [this](TObject *s) { B_DetalhesCargaClick(s); };
    B_RemoverPedido->OnClick = [this](TObject *s) { B_RemoverPedidoClick(s); };
    B_AdiantarOrdemCarregamento->OnClick = [this](TObject *s) { B_AdiantarOrdemCarregamentoClick(s); };
    B_RetardarOrdemCarregamento->OnClick = [this](TObject *s) { B_RetardarOrdemCarregamentoClick(s); };
    btnMarcarTodos->OnClick = [this](TObject *s) { btnMarcarTodosClick(s); };
    btnDesmarcarTodos->OnClick = [this](TObject *s) { btnDesmarcarTodosClick(s); };
    btnInverterSelecao->OnClick = [this](TObject *s) { btnInverterSelecaoClick(s); };
    // The item, and so the Enter key, presses the assembly button rather than the details one, and
    // does nothing while that button is disabled.
    Detalhes1->OnClick = [this](TObject *) {
        if (B_MontagemCarga->Enabled())
            B_MontagemCarga->Click();
    };
    Q_Pedido->AfterPost = [this](TDataSet *d) { Q_PedidoAfterPost(d); };
    // Filling the parameters in BeforeOpen means that each opening of the weight query uses the
    // record's current values.
    Q_Peso->BeforeOpen = [this](TDataSet *d) { Q_PesoBeforeOpen(d); };
}

// ---- the lists

void TF_Romaneio_Detalhe::AtualizaCarga()
{
    // The key is rebuilt before the list is read again. Ticks exist only in the list's cache, so
    // reopening discards them.
    ReconstroiChaveCarga();
    Q_Pedido->Close();
    Q_Pedido->Open();
}

void TF_Romaneio_Detalhe::AtualizaCargaMantendoPedido()
{
    // The order is remembered by its key because reopening loses the current row. The value is
    // null when the list was closed or empty, and then there is nothing to look for.
    const Variant pedido = ValorPedido("SEQUENCIAL_PEDIDO");
    AtualizaCarga();
    if (!pedido.IsNull())
        Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido);
}

void TF_Romaneio_Detalhe::RecalculaPeso()
{
    // An open query would keep its old result; closing it first makes Open run it again, through
    // Q_PesoBeforeOpen.
    Q_Peso->Close();
    Q_Peso->Open();
}

void TF_Romaneio_Detalhe::Q_PesoBeforeOpen(TDataSet *)
{
    // Each parameter has the name of the manifest field it takes. Without a MainTable the
    // parameters are set to empty values instead of reading a record.
    for (const char *campo : {"CODIGO_VEICULO", "TIPO_TRANSPORTE", "SEQUENCIAL_TRANSPORTADORA"})
        Q_Peso->ParamByName(QString::fromLatin1(campo))->SetValue(MainTable ? Valor(campo) : Variant());
}

// Only the expedition place is written, and only when it changed: the
// removal tick belongs to this list, and a post that carries only a tick
// must not write back the place read when the list opened over another
// user's choice.
void TF_Romaneio_Detalhe::Q_PedidoAfterPost(TDataSet *)
{
    TField *local = Q_Pedido->FieldByName(QStringLiteral("LOCAL_EXPEDICAO"));
    if (local->OldValue().ToString() == local->AsString()) {
        // Accepts the row in the cache, so the tick does not remain as a pending change for a
        // later ApplyUpdates.
        Q_Pedido->CommitRecord();
        return;
    }
    try {
        Q_Pedido->ApplyUpdates();
    } catch (...) {
        // The write failed: the row returns to editing, so the user can correct or cancel it, and
        // the error continues to the caller.
        Q_Pedido->Edit();
        throw;
    }
    // Reached only after a successful write; it clears the pending changes so that the next
    // ApplyUpdates does not send them again.
    Q_Pedido->CommitUpdates();
}

Variant TF_Romaneio_Detalhe::ValorPedido(const char *nome) const
{
    // A closed or empty list gives a null value, so callers can ask without checking the list
    // first.
    if (!Q_Pedido->Active() || Q_Pedido->IsEmpty())
        return {};
    return Q_Pedido->FieldByName(QString::fromLatin1(nome))->Value();
}

void TF_Romaneio_Detalhe::grdCargaDBTableViewCustomDrawCell(TcxGridDBTableView *sender,
                                                            TcxCustomDrawCellArgs &args)
{
    // Selection wins over the re-delivery colour: a selected row is white on the selection colour
    // even when it would otherwise be red.
    if (args.Selected) {
        args.Canvas.BrushColor = romaneio::CorLinhaSelecionada;
        args.Canvas.FontColor = clWhite;
        return;
    }
    const Variant reentrega = args.Value(sender->GetColumnByFieldName(QStringLiteral("REENTREGA_PEDIDO")));
    // A value of 1 or more paints the row red, as the legend on the weight panel says; below that
    // it is black.
    args.Canvas.FontColor = reentrega.ToDouble() >= 1 ? clRed : clBlack;
}

// ---- refusals

bool TF_Romaneio_Detalhe::RecusaRomaneioCancelado(const QString &texto)
{
    // True means refused, with the user already told, so the caller only has to return.
    if (Valor("SITUACAO").ToString() != QLatin1String("C"))
        return false;
    MessageDlg(texto, mtError, mbOKOnly);
    return true;
}

bool TF_Romaneio_Detalhe::RecusaSemPedido(const char *texto)
{
    // Same convention as above: false lets the action continue. The text comes from the caller, so
    // each action names what it could not do.
    if (Q_Pedido->Active() && !Q_Pedido->IsEmpty())
        return false;
    MessageDlg(QString::fromUtf8(texto), mtInformation, mbOKOnly);
    return true;
}

// ---- the actions

void TF_Romaneio_Detalhe::B_MontagemCargaClick(TObject *)
{
    if (RecusaRomaneioCancelado(MsgRomaneioCancelado))
        return;
    // The assembly is a hook. While it is not set the user is told so, and this happens before
    // Grava, so nothing is saved for an action that cannot run.
    if (!MontagemCarga) {
        romaneio::AcaoNaoDisponivel();
        return;
    }
    // Save and continue: the assembly works on the stored manifest.
    Grava();
    Altera();
    // The argument is true while SEQUENCIAL_NOTA_SAIDA is 0.
    MontagemCarga(Valor("SEQUENCIAL_NOTA_SAIDA").ToDouble() == 0);
    // The assembly may have changed the load, so the orders are read again.
    Q_Pedido->Close();
    Q_Pedido->Open();
    Lista_->LiberadoOld = 0;
    AplicaRastreabilidade();
}

void TF_Romaneio_Detalhe::B_DetalhesCargaClick(TObject *)
{
    // The conditions stop at the first refusal, so the user sees one message, not two.
    if (RecusaSemPedido("Não existem pedidos para serem visualizados!") ||
        RecusaRomaneioCancelado(MsgRomaneioCancelado))
        return;
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>(this));
    F_DigitacaoPedido = lista.get();
    lista->origem = QStringLiteral("CO");
    TQuery &cabecalho = *lista->MainTable;
    cabecalho.Close();
    // The markers are SQL comments that become real conditions. This has to come before the
    // parameters are filled, since :SEQUENCIAL_PEDIDO in the filter exists only once its marker is
    // replaced.
    SubstituiNoSQL(cabecalho, QStringLiteral("/*FILTRO_DATA*/"),
                   QStringLiteral(" AND PEDIDO.DATA_EMISSAO = :DATA "));
    SubstituiNoSQL(cabecalho, QStringLiteral("/*FILTRO_PEDIDO*/"),
                   QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "));
    // The time is dropped: an order issued at 14:35 searches with that day at 00:00. The same
    // value serves as first and last date, which limits the list to one day.
    const Variant emissao(ValorPedido("DATA_EMISSAO").ToDateTime().DatePart());
    for (const auto &[nome, valor] :
         {std::pair{"SOMENTE_AGUARDANDO_LIBERACAO", Variant(0)},
          std::pair{"REGIAO_VENDA", ValorPedido("SQ_REGIAO_VENDA_PEDIDO")},
          std::pair{"CODIGO_EQUIPE_VENDA", Variant(0)}, std::pair{"CONSULTA", Variant(1)},
          std::pair{"CODIGO_EMPRESA", Variant(Empresa())},
          std::pair{"SEQUENCIAL_PEDIDO", ValorPedido("SEQUENCIAL_PEDIDO")}, std::pair{"DATA", emissao},
          std::pair{"DATA_FINAL", emissao}})
        cabecalho.ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    cabecalho.Open();
    // An order the list cannot read (of another company, say) is not shown:
    // the consultation would open a blank new order instead.
    if (cabecalho.IsEmpty()) {
        MessageDlg(QStringLiteral("Não existem pedidos para serem visualizados!"), mtInformation, mbOKOnly);
        return;
    }
    ConsultaPedidoDoRomaneio(this, *lista);
}

void TF_Romaneio_Detalhe::MoveOrdem(const QString &sql)
{
    // Shared by both moves; the SQL passed in must take exactly the two parameters bound below.
    if (RecusaSemPedido("Não existem pedidos à serem alterados!") ||
        RecusaRomaneioCancelado(MsgRomaneioCancelado))
        return;
    // Taken from the order's row, not from the manifest on screen, because the list also holds
    // transshipment orders that belong to other manifests.
    const Variant romaneio = ValorPedido("SEQUENCIAL_ROMANEIO");
    if (!PodeAlterarRomaneioIntegrado(romaneio.ToDouble())) {
        MessageDlg(QStringLiteral("Operação não permitida para Romaneios Roteirizados Automaticamente!"),
                   mtError, mbOKOnly);
        return;
    }
    consulta::Executa(
        sql, {{"SEQUENCIAL_ROMANEIO", romaneio}, {"SEQUENCIAL_PEDIDO", ValorPedido("SEQUENCIAL_PEDIDO")}});
    // The cursor returns to the moved order, so pressing the button repeatedly keeps moving the
    // same one.
    AtualizaCargaMantendoPedido();
}

void TF_Romaneio_Detalhe::B_AdiantarOrdemCarregamentoClick(TObject *)
{
    MoveOrdem(romaneio::SqlAdiantaOrdem());
}

void TF_Romaneio_Detalhe::B_RetardarOrdemCarregamentoClick(TObject *)
{
    MoveOrdem(romaneio::SqlRetardaOrdem());
}

// The ticks are the list's own: each shown order gets its tick in the
// list's cache, nothing is written and the current row stays.
void romaneio::AlteraMarcas(TQuery &lista, const char *campo, const std::function<int(int atual)> &novo)
{
    if (!lista.Active() || lista.IsEmpty())
        return;
    // Settles a row still being edited before the walk, so its tick is read and changed in its
    // final state.
    lista.CheckBrowseMode();
    TField *marca = lista.FieldByName(QString::fromLatin1(campo));
    const int registros = lista.RecordCount();
    // Stops the grid from redrawing for each tick. Each call needs its EnableControls, hence the
    // one in the catch and the one after the loop; missing either would leave the grid frozen.
    lista.DisableControls();
    try {
        for (int registro = 0; registro < registros; ++registro) {
            int atual = 0;
            // Reads the row's tick through the shared field without moving the current row.
            lista.ReadRecord(registro, [&] { atual = marca->AsInteger(); });
            // Only ticks that differ are stored. With 1, 0, 1, marking all changes just the second
            // row, while inverting gives 0, 1, 0.
            if (const int valor = novo(atual); valor != atual)
                lista.SetCommittedValue(registro, marca, Variant(valor));
        }
    } catch (...) {
        lista.EnableControls();
        throw;
    }
    lista.EnableControls();
}

void TF_Romaneio_Detalhe::AlteraMarcas(const std::function<int(int atual)> &novo)
{
    // Binds the general routine to this window's list and tick field; the three buttons differ
    // only in the function they pass.
    romaneio::AlteraMarcas(*Q_Pedido, "MARCAR", novo);
}

void TF_Romaneio_Detalhe::btnMarcarTodosClick(TObject *)
{
    AlteraMarcas([](int) { return 1; });
}

void TF_Romaneio_Detalhe::btnDesmarcarTodosClick(TObject *)
{
    AlteraMarcas([](int) { return 0; });
}

void TF_Romaneio_Detalhe::btnInverterSelecaoClick(TObject *)
{
    // Anything other than 1 counts as unticked and becomes 1.
    AlteraMarcas([](int atual) { return atual == 1 ? 0 : 1; });
}
