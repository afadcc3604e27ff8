/*
 * Lets the user choose which stores of a customer's network receive an order, and turns the ticks
 * into store columns of the order's distribution. Showing the dialog loads the list and sets the
 * counter from it; a tick or untick then goes through one handler that enforces the limits and
 * keeps the counter in step. Confirming compares the list with a fresh reading of the columns,
 * writes the differences in one transaction and closes. The counter also decides between deleting
 * the distribution and updating it, so it has to agree with the ticks.
 */
#include "U_DigitacaoPedidoDetalhesRedeLojas.h"

#include "DistribuicaoRedeRegras.h"
#include "DistribuicaoRedeSQL.h"
#include "PedidoDaDistribuicao.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "Rotinas.h"
#include "SingleWindow.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "cxGrid.h"

#include <QHeaderView>

#include <map>

TF_DigitacaoPedidoDetalhesRedeLojas *F_DigitacaoPedidoDetalhesRedeLojas = nullptr;

// The public query pointers are aliases of the owning members, which the class declares first.
// Members initialise in declaration order, so moving the owners below the aliases would make get()
// read a pointer not yet built. The order adapter is kept by reference and has to outlive the
// dialog.
TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(
    TComponent *owner, distribuicaorede::PedidoDaDistribuicao &pedido)
    : TF_Single_Form5(owner), Q_RedesLojas_(ModuleQuery(distribuicaorede::SqlRedesLojas())),
      Q_LocalizaColuna_(ModuleQuery(distribuicaorede::SqlLocalizaColuna())),
      DS_RedesLojas_(std::make_unique<TDataSource>()), Q_RedesLojas(Q_RedesLojas_.get()),
      Q_LocalizaColuna(Q_LocalizaColuna_.get()), Pedido_(pedido)
{
    SetName(QStringLiteral("F_DigitacaoPedidoDetalhesRedeLojas"));
    SetCaption(QStringLiteral("Redes Lojas"));
    resize(999, 459);
    Q_RedesLojas->Name = QStringLiteral("Q_RedesLojas");
    Q_LocalizaColuna->Name = QStringLiteral("Q_LocalizaColuna");
    // The ticks stay in the cache: nothing is written back through the list.
    Q_RedesLojas->CachedUpdates = true;
    DS_RedesLojas_->SetDataSet(Q_RedesLojas);

    auto *separador = new TBevel(this, ToolBar1);
    separador->SetName(QStringLiteral("ToolButton1"));
    separador->SetShape(bsSpacer);
    separador->SetWidth(8);
    separador->SetAlign(alLeft);
    B_Adicionar = AddToolButton(*this, ToolBar1, "B_Adicionar", QStringLiteral("&Confirmar"),
                                QStringLiteral("Adicionar Lojas Selecionadas"));
    B_Adicionar->SetWidth(80);
    B_Adicionar->Font()->SetStyle(fsBold);
    B_Adicionar->Font()->SetColor(clNavy);
    B_Adicionar->OnClick = [this](TObject *s) { B_AdicionarClick(s); };
    // Separator, "&Confirmar", "&Sair", from the left: aligned again, the
    // close button goes to the end of the row.
    B_Sair->SetAlign(alLeft);

    cxGridRedesLojas = new TcxGrid(this, this);
    cxGridRedesLojas->SetName(QStringLiteral("cxGridRedesLojas"));
    cxGridRedesLojas->SetAlign(alClient);
    cxGridRedesLojasDBTV = new TcxGridDBTableView(cxGridRedesLojas, this);
    cxGridRedesLojasDBTV->SetName(QStringLiteral("cxGridRedesLojasDBTV"));
    cxGridRedesLojasDBTV->SetDataSource(DS_RedesLojas_.get());
    cxGridRedesLojasDBTV->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGridRedesLojasDBTV->horizontalHeader()->setSectionsMovable(false);
    // A null title hides the column. SITUACAO_CLIENTE has to stay in the table even so, because
    // the cell drawing reads it through the view. SELECIONADO has to stay first, since it is
    // fetched below by index 0 and reopened for editing.
    const struct
    {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"SELECIONADO", " ", 28},
                   {"OLD_SELECAO", nullptr, 0},
                   {"COLUNA", nullptr, 0},
                   {"SITUACAO_CLIENTE", nullptr, 0},
                   {"CODIGO_CLIENTE", "Código", 54},
                   {"CGC", "CNPJ", 139},
                   {"NOME_FANTAZIA", "Fantasia", 235},
                   {"RAZAO_SOCIAL", "Razão Social", 225},
                   {"DESCRICAO_SIT_CLIENTE", "Situação", 124}};
    cxGridRedesLojasDBTV->BeginUpdate();
    for (const auto &c : colunas) {
        TcxGridDBColumn *coluna = cxGridRedesLojasDBTV->CreateColumn();
        coluna->SetName(QStringLiteral("cxGridRedesLojasDBTV") + QLatin1String(c.campo));
        coluna->SetFieldName(QLatin1String(c.campo));
        coluna->SetCaption(c.titulo ? QString::fromUtf8(c.titulo) : QString());
        coluna->SetVisible(c.titulo != nullptr);
        coluna->SetWidth(c.largura);
        coluna->SetEditing(false);
    }
    TcxGridDBColumn *selecionado = cxGridRedesLojasDBTV->Columns(0);
    selecionado->SetEditing(true);
    selecionado->SetEditor(ekCheckBox);
    selecionado->Properties().OnEditValueChanged = [this](TObject *s) {
        cxGridRedesLojasDBTVSELECIONADOPropertiesChange(s);
    };
    selecionado->PropertiesChanged();
    cxGridRedesLojasDBTV->SetColumnAutoWidth(true);
    cxGridRedesLojasDBTV->EndUpdate();
    cxGridRedesLojasDBTV->OnCustomDrawCell = [this](TcxGridDBTableView *v, TcxCustomDrawCellArgs &a) {
        cxGridRedesLojasDBTVCustomDrawCell(v, a);
    };
}

TF_DigitacaoPedidoDetalhesRedeLojas::~TF_DigitacaoPedidoDetalhesRedeLojas()
{
    // The handler captures this dialog, so it is detached before the grid goes; a repaint during
    // teardown would otherwise call into a half-destroyed object.
    cxGridRedesLojasDBTV->OnCustomDrawCell = nullptr;
}

double TF_DigitacaoPedidoDetalhesRedeLojas::SequencialPedido() const
{
    return Pedido_.Cabecalho().FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // Closed first, so that a repeated show runs the query again for the order now in the header.
    Q_RedesLojas->Close();
    Q_RedesLojas->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(SequencialPedido());
    Q_RedesLojas->Open();
    // A store's CNPJ reads as the lists show it.
    Q_RedesLojas->FieldByName(QStringLiteral("CGC"))->OnGetText = [](TField *cgc, QString &text, bool shown) {
        if (shown)
            text = DocumentoFormatado(cgc->AsString());
    };
    // The starting count comes from the row that is current after Open, and an empty list counts
    // as 0. With 12 stores already chosen, the next accepted tick makes it 13.
    Contador = Q_RedesLojas->IsEmpty()
                   ? 0
                   : Q_RedesLojas->FieldByName(QStringLiteral("QTDE_ADICIONADA"))->AsInteger();
}

// Runs after the field has taken the new value, so a 1 here means the store was just ticked.
// Contador still holds the count before the change: at 49 a tick gives 50 and passes, at 50 it
// would give 51 and is refused.
void TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVSELECIONADOPropertiesChange(TObject *)
{
    TField *selecionado = Q_RedesLojas->FieldByName(QStringLiteral("SELECIONADO"));
    // Puts the tick back to 0 and posts it before Abort, which leaves the handler by a silent
    // exception. Contador is untouched on this path, because the refused store was never counted.
    auto recusa = [&](const QString &texto) {
        MessageDlg(texto, mtError, mbOKOnly);
        selecionado->SetAsInteger(0);
        Q_RedesLojas->Post();
        Abort();
    };
    // Unticking is handled before the checks, so a blocked store that was chosen earlier can still
    // be removed.
    if (selecionado->AsInteger() == 0) {
        --Contador;
    } else if (Q_RedesLojas->FieldByName(QStringLiteral("SITUACAO_CLIENTE"))->AsString() ==
               QLatin1String("B")) {
        recusa(QStringLiteral("ATENÇÃO! O Cliente está Bloqueado. Por favor verifique."));
    } else if (Contador + 1 > distribuicaorede::ColunasDistribuicaoRede) {
        recusa(QStringLiteral("ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. "
                              "Por favor verifique."));
    } else {
        ++Contador;
    }
    Q_RedesLojas->Post();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::B_AdicionarClick(TObject *sender)
{
    GravaEscolha();
    B_SairClick(sender);
}

// One unit: a failure at any write leaves the distribution as it was and the
// dialog open with the error.
void TF_DigitacaoPedidoDetalhesRedeLojas::GravaEscolha()
{
    // Read once, so that the statements below all address the same order.
    const Variant pedido(SequencialPedido());
    // Leaving this scope by an exception, before Commit, undoes the writes made so far.
    TTransaction unidade(Q_RedesLojas->Database(), TransactionPolicy::OwnOrSavepoint);
    // With nothing ticked the rows themselves are deleted, rather than being left with empty store
    // columns.
    if (Contador == 0) {
        consulta::Executa(distribuicaorede::SqlExcluiDistribuicao(), {{"SEQUENCIAL_PEDIDO", pedido}});
    } else {
        // Missing rows are created first: the column statements write to the order's existing
        // rows, so an item without one would miss its stores.
        consulta::Executa(distribuicaorede::SqlCompletaDistribuicao(), {{"SEQUENCIAL_PEDIDO", pedido}});
        // A change that carries a store fills its column on the order's rows; one without a store
        // empties the column along with its quantities.
        for (const distribuicaorede::MudancaDeColuna &m : distribuicaorede::MudancasDeColunas(Lojas())) {
            if (m.loja)
                consulta::Executa(distribuicaorede::SqlGravaLojaNaColuna(m.coluna),
                                  {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_CLIENTE", Variant(*m.loja)}});
            else
                consulta::Executa(distribuicaorede::SqlLimpaColuna(m.coluna),
                                  {{"SEQUENCIAL_PEDIDO", pedido}});
        }
    }
    unidade.Commit();
}

// Joins two sources by store code: the ticks from the list in memory and the column numbers from
// the database. It moves the list's cursor and leaves it at the end, so callers can't rely on the
// current row afterwards.
std::vector<distribuicaorede::LojaDaRede> TF_DigitacaoPedidoDetalhesRedeLojas::Lojas()
{
    // The columns as the distribution holds them now, read inside the unit:
    // a store another user chose meanwhile keeps its column.
    std::map<double, int> colunas;
    // Reopened on each call, since rows kept from an earlier one would hide changes made in
    // between.
    Q_LocalizaColuna->Close();
    Q_LocalizaColuna->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(SequencialPedido());
    Q_LocalizaColuna->Open();
    // emplace keeps the first entry of a repeated code. The query returns columns in order, so a
    // store found in columns 3 and 7 is taken to be in 3.
    for (Q_LocalizaColuna->First(); !Q_LocalizaColuna->Eof(); Q_LocalizaColuna->Next())
        colunas.emplace(Q_LocalizaColuna->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat(),
                        Q_LocalizaColuna->FieldByName(QStringLiteral("COLUNA"))->AsInteger());
    std::vector<distribuicaorede::LojaDaRede> lojas;
    for (Q_RedesLojas->First(); !Q_RedesLojas->Eof(); Q_RedesLojas->Next()) {
        distribuicaorede::LojaDaRede l;
        l.codigo = Q_RedesLojas->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat();
        // The two flags together tell what happened to a store: 1 then 1 is kept, 0 then 1 is
        // newly ticked, 1 then 0 is removed, and 0 then 0 was never involved.
        l.antes = Q_RedesLojas->FieldByName(QStringLiteral("OLD_SELECAO"))->AsInteger() == 1;
        l.agora = Q_RedesLojas->FieldByName(QStringLiteral("SELECIONADO"))->AsInteger() == 1;
        // A store without a column in the distribution keeps the default of LojaDaRede.
        if (const auto c = colunas.find(l.codigo); c != colunas.end())
            l.coluna = c->second;
        lojas.push_back(l);
    }
    return lojas;
}

void TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVCustomDrawCell(TcxGridDBTableView *,
                                                                             TcxCustomDrawCellArgs &args)
{
    const bool bloqueado =
        args.Value(cxGridRedesLojasDBTV->GetColumnByFieldName(QStringLiteral("SITUACAO_CLIENTE")))
            .ToString() == QLatin1String("B");
    args.Canvas.FontColor = bloqueado ? clRed : clBlack;
    // Applied last so that the selection's white text replaces the red of a blocked store.
    if (args.Selected) {
        args.Canvas.FontColor = clWhite;
        args.Canvas.BrushColor = TColor(0x6A240A);
    }
}
