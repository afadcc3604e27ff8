/*
 * Lists the standard products in a read-only grid and lets the user add or remove one. Each button
 * runs its own statement through a short-lived query and then calls Reabre, which closes and
 * reopens Q_ProdutosPadrao so that the grid shows the stored rows again. Showing the window loads
 * the list the same way; the constructor only builds the controls. The delete takes its key from
 * the row the dataset's cursor is on, so grid and delete depend on the same query.
 */
#include "U_LiberacaoPrecoProdutoPadrao.h"

#include "PlanilhaLiberacaoSQL.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"

#include "Dialogs.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_LiberacaoPrecoProdutoPadrao *F_LiberacaoPrecoProdutoPadrao = nullptr;

// The owning pointers are declared before the public ones in the class and so are initialised
// first; the public pointers can then take their addresses. Moving the declarations would break
// this.
TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(TComponent *owner)
    : TF_Single_Form5(owner), Q_ProdutosPadrao_(ModuleQuery(planilha::SqlProdutosPadrao())),
      DS_ProdutosPadrao_(std::make_unique<TDataSource>(Q_ProdutosPadrao_.get())),
      Q_ProdutosPadrao(Q_ProdutosPadrao_.get()), DS_ProdutosPadrao(DS_ProdutosPadrao_.get())
{
    SetName(QStringLiteral("F_LiberacaoPrecoProdutoPadrao"));
    SetCaption(QStringLiteral("Produtos Padrão"));
    resize(520, 420);
    Q_ProdutosPadrao->Name = QStringLiteral("Q_ProdutosPadrao");

    B_Adiciona = AddToolButton(*this, ToolBar1, "B_Adiciona", QStringLiteral("&Incluir"),
                               QStringLiteral("Incluir produto padrão"));
    B_Exclui = AddToolButton(*this, ToolBar1, "B_Exclui", QStringLiteral("&Excluir"),
                             QStringLiteral("Excluir produto padrão"));
    B_Sair->SetAlign(alLeft);
    B_Adiciona->OnClick = [this](TObject *s) { B_AdicionaClick(s); };
    B_Exclui->OnClick = [this](TObject *s) { B_ExcluiClick(s); };

    cxGrid1 = CriaControle<TcxGrid>(this, this, "cxGrid1", 0, 40, 520, 380);
    cxGrid1->SetAlign(alClient);
    cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1, this);
    cxGrid1DBTableView1->SetName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->SetDataSource(DS_ProdutosPadrao);
    // Rows change only through the two buttons, never by typing in the grid.
    cxGrid1DBTableView1->SetEditing(false);
    const std::pair<const char *, const char *> colunas[] = {{"CODIGO_PRODUTO", "Produto"},
                                                             {"DESCRICAO", "Descrição"}};
    cxGrid1DBTableView1->BeginUpdate();
    for (const auto &[campo, titulo] : colunas) {
        TcxGridDBColumn *c = cxGrid1DBTableView1->CreateColumn();
        c->SetFieldName(QString::fromLatin1(campo));
        c->SetCaption(QString::fromUtf8(titulo));
        // The string_view makes this compare text; two plain char pointers would compare
        // addresses.
        c->SetWidth(campo == std::string_view("DESCRICAO") ? 380 : 90);
    }
    cxGrid1DBTableView1->EndUpdate();
}

TF_LiberacaoPrecoProdutoPadrao::~TF_LiberacaoPrecoProdutoPadrao()
{
    // The owned query and data source are destroyed as soon as this body ends, before the base
    // class is torn down, so the view must let go of them here.
    cxGrid1DBTableView1->SetDataSource(nullptr);
    if (F_LiberacaoPrecoProdutoPadrao == this)
        F_LiberacaoPrecoProdutoPadrao = nullptr;
}

void TF_LiberacaoPrecoProdutoPadrao::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    Reabre();
}

void TF_LiberacaoPrecoProdutoPadrao::Reabre()
{
    Q_ProdutosPadrao->Close();
    Q_ProdutosPadrao->Open();
    // An empty list leaves nothing to delete.
    B_Exclui->SetEnabled(!Q_ProdutosPadrao->IsEmpty());
}

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick(TObject *)
{
    const Variant codigo =
        F_PesquisaGlobal5->Open(planilha::SqlPesquisaProdutos(), 1, 2, 1, pgWordSearch, QString());
    // A null or blank answer from the search means no product was chosen, and nothing is written.
    if (codigo.IsNull() || codigo.ToString().trimmed().isEmpty())
        return;
    auto inclui = ModuleQuery(planilha::SqlIncluiProdutoPadrao());
    inclui->ParamByName(QStringLiteral("codigo_produto"))->SetValue(Variant(codigo.ToString()));
    inclui->ExecSQL();
    Reabre();
}

void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick(TObject *)
{
    if (Q_ProdutosPadrao->IsEmpty())
        return;
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    auto exclui = ModuleQuery(planilha::SqlExcluiProdutoPadrao());
    // The delete goes by SEQUENCIAL_PRODUTO, not by the code on screen, so the select must keep
    // returning that field although no column shows it.
    exclui->ParamByName(QStringLiteral("sequencial_produto"))
        ->SetValue(Q_ProdutosPadrao->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->AsVariant());
    exclui->ExecSQL();
    Reabre();
}
