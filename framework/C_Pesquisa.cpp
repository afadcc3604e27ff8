/*
 * Provides the common parts of search windows: a word box, OK and cancel, menus with shortcuts,
 * and helpers for focus, row counting and grid columns. A derived window hands over its grid
 * through InstalaGrade and may add a search button; the button, F3 and Enter in the word box all
 * lead to Localiza. TPesquisaPalavra adds the choice of column, operator and letter case, which
 * Condicao gathers and AbreComCondicao puts into the SQL, with the searched value passed as a
 * parameter. PreencheColunas needs the fields of Query, so it follows an open.
 */
#include "C_Pesquisa.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "ModuleQuery.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TForm.h"

#include <algorithm>

namespace {

// The window's frame, the grid's border and its vertical scroll bar.
constexpr int MargemColunas = 40;

TMenuItem *Item(TPopupMenu *menu, const QString &name, const QString &caption, const QString &shortCut)
{
    auto *item = new TMenuItem(menu->Owner(), menu);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetShortCut(TextToShortCut(shortCut));
    return item;
}

} // namespace

TPesquisaBase::TPesquisaBase(TComponent *owner) : TForm(owner)
{
    SetCaption(QStringLiteral("Pesquisa"));
    SetPosition(poScreenCenter);
    resize(560, 400);
    Query.DatabaseName = ModuleDatabaseName();
    DataSource1_.SetDataSet(&Query);

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName(QStringLiteral("ToolBar1"));
    ToolBar1->SetAlign(alTop);
    B_OK = new TSpeedButton(this, ToolBar1);
    B_OK->SetName(QStringLiteral("B_OK"));
    B_OK->SetCaption(QStringLiteral("&OK"));
    B_OK->OnClick = [this](TObject *) { SetModalResult(mrOk); };
    B_Cancela = new TSpeedButton(this, ToolBar1);
    B_Cancela->SetName(QStringLiteral("B_Cancela"));
    B_Cancela->SetCaption(QStringLiteral("&Cancela"));
    B_Cancela->OnClick = [this](TObject *) { SetModalResult(mrCancel); };

    Panel1 = new TPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(64);
    Word_Search = new TEdit(this, Panel1);
    Word_Search->SetName(QStringLiteral("Word_Search"));
    Word_Search->SetBounds(8, 8, 260, 22);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        Item(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QStringLiteral("F3"));
    Pesquisar1->OnClick = [this](TObject *) { Localiza(); };
    OK1 = Item(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QStringLiteral("Enter"));
    OK1->OnClick = [this](TObject *) { SetModalResult(mrOk); };
    Cancela1 = Item(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QStringLiteral("Esc"));
    Cancela1->OnClick = [this](TObject *) { SetModalResult(mrCancel); };
    SetPopupMenu(PopupMenu1);

    // Enter has two meanings, depending on the focus: in the word box this menu makes it search,
    // while PopupMenu1, on the form and the grid, makes it confirm.
    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->SetName(QStringLiteral("PopupMenu2"));
    Localizar1 =
        Item(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QStringLiteral("Enter"));
    Localizar1->OnClick = [this](TObject *) { LocalizaEVaiParaGrade(); };
    Word_Search->SetPopupMenu(PopupMenu2);
}

// The grid is held as a plain TWinControl, so the base needs to know nothing of its kind. Grade_
// stays unset until this call, which is why the focus methods test it.
void TPesquisaBase::InstalaGrade(TWinControl *grade)
{
    Grade_ = grade;
    grade->SetAlign(alClient);
    grade->SetPopupMenu(PopupMenu1);
}

TSpeedButton *TPesquisaBase::CriaBotaoPesquisa(const QString &name, const QString &caption)
{
    BotaoPesquisa_ = new TSpeedButton(this, ToolBar1);
    BotaoPesquisa_->SetName(name);
    BotaoPesquisa_->SetCaption(caption);
    BotaoPesquisa_->OnClick = [this](TObject *) { Localiza(); };
    // This takes over the word box's OnChange to disable the button while the box is empty. A
    // derived window that sets its own handler has to keep this step.
    Word_Search->OnChange = [this](TObject *) { BotaoPesquisa_->SetEnabled(!Word_Search->Text().isEmpty()); };
    return BotaoPesquisa_;
}

void TPesquisaBase::LocalizaEVaiParaGrade()
{
    Localiza();
    // Localiza may already have ended the window by setting a modal result; the focus moves only
    // while none is set.
    if (ModalResult() == mrNone && Grade_ && Grade_->CanFocus())
        Grade_->SetFocus();
}

// Falls back to the grid when the word box cannot take the focus, even if it was asked for. With
// neither available, the focus stays where it is.
void TPesquisaBase::FocaPalavra(bool palavra)
{
    if (palavra && Word_Search->CanFocus()) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else if (Grade_ && Grade_->CanFocus()) {
        Grade_->SetFocus();
    }
}

TPesquisaPalavra::TPesquisaPalavra(TComponent *owner, const QStringList &operadores) : TPesquisaBase(owner)
{
    ComboBox1 = new TComboBox(this, Panel1);
    ComboBox1->SetName(QStringLiteral("ComboBox1"));
    ComboBox1->SetStyle(csDropDownList);
    ComboBox1->SetBounds(276, 8, 150, 22);
    ComboBox2 = new TComboBox(this, Panel1);
    ComboBox2->SetName(QStringLiteral("ComboBox2"));
    ComboBox2->SetStyle(csDropDownList);
    ComboBox2->SetItems(operadores);
    ComboBox2->SetBounds(432, 8, 110, 22);

    RadioMaiuscula = new TRadioButton(this, Panel1);
    RadioMaiuscula->SetName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->SetCaption(QStringLiteral("&Maiúsculas"));
    RadioMaiuscula->SetBounds(8, 38, 100, 20);
    RadioMaiuscula->SetChecked(true);
    RadioMinuscula = new TRadioButton(this, Panel1);
    RadioMinuscula->SetName(QStringLiteral("RadioMinuscula"));
    RadioMinuscula->SetCaption(QStringLiteral("Mi&núsculas"));
    RadioMinuscula->SetBounds(112, 38, 100, 20);
    RadioIdentico = new TRadioButton(this, Panel1);
    RadioIdentico->SetName(QStringLiteral("RadioIdentico"));
    RadioIdentico->SetCaption(QStringLiteral("&Idêntico"));
    RadioIdentico->SetBounds(216, 38, 100, 20);
}

OpcaoCaixa TPesquisaPalavra::Caixa() const
{
    if (RadioMinuscula->Checked())
        return OpcaoCaixa::Minusculas;
    if (RadioIdentico->Checked())
        return OpcaoCaixa::Identico;
    // Upper case is the fallback for any state in which neither of the other buttons is checked,
    // and it is also the button checked at the start.
    return OpcaoCaixa::Maiusculas;
}

void TPesquisaPalavra::PreencheColunas()
{
    QStringList campos;
    for (int i = 0; i < Query.FieldCount(); ++i)
        campos << Query.Fields(i)->FieldName();
    // Replaces the whole list, which brings back columns taken out earlier, so RemoveColunas has
    // to be called after this.
    ComboBox1->SetItems(campos);
}

void TPesquisaPalavra::RemoveColunas(const QStringList &nomes)
{
    for (const QString &nome : nomes) {
        // MatchFixedString compares whole names without regard to case. An empty name is skipped,
        // and a name that is not in the list gives -1 and removes nothing.
        const int i = nome.isEmpty() ? -1 : ComboBox1->findText(nome, Qt::MatchFixedString);
        if (i >= 0)
            ComboBox1->removeItem(i);
    }
}

CondicaoPesquisa TPesquisaPalavra::Condicao() const
{
    return MontaCondicaoPesquisa(ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), Caixa());
}

// Reopens Query with the chosen condition followed by the extra lines, and tells how many rows
// came: 0, 1, or 2 for two and more.
int TPesquisaPalavra::AbreComCondicao(const QStringList &baseSql, const QStringList &extra)
{
    TCursorGuard hourglass;
    const CondicaoPesquisa condicao = Condicao();
    Query.Close();
    Query.SQL->SetText(TrocaCondicao(baseSql, QStringList{condicao.Linha} + extra).join(QLatin1Char('\n')));
    // The parameter exists only once the new SQL text is set, so the value is assigned after it
    // and before the open.
    Query.ParamByName(ParametroPesquisa)->SetAsString(condicao.Valor);
    Query.Open();
    return LinhasAteDuas(Query);
}

// Counts no further than two. An empty result reads nothing and gives 0; a result of 50 rows stops
// once two are read. The break ends the loop when a read brings no row although the dataset does
// not yet report its end.
int LinhasAteDuas(TDataSet &dataSet)
{
    // Reading every row of a large result only to tell one hit from many
    // would cost the whole fetch; two rows answer it.
    while (dataSet.RecordsRead() < 2 && !dataSet.AllRecordsRead())
        if (dataSet.ReadMoreRecords(1) == 0)
            break;
    // More than two rows may have been read before the call, so 30 rows also give 2.
    return std::min(dataSet.RecordsRead(), 2);
}

void MostraColunas(TDBGrid &grade, TDataSet &dataSet, bool ocultaRowid)
{
    TDBGridColumns *colunas = grade.Columns();
    // When the grid already shows the same fields in the same order, it is left alone and its
    // column widths are kept. A different count settles the matter before any column is indexed.
    bool iguais = colunas->Count() == dataSet.FieldCount();
    for (int i = 0; iguais && i < dataSet.FieldCount(); ++i)
        iguais = colunas->Items(i)->FieldName() == dataSet.Fields(i)->FieldName();
    if (iguais)
        return;
    colunas->Clear();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TColumn *coluna = colunas->Add();
        coluna->SetFieldName(dataSet.Fields(i)->FieldName());
        // A rowid column is hidden but still added, so the column count keeps matching the field
        // count in the comparison above.
        coluna->SetVisible(!(ocultaRowid && EhRowid(dataSet.Fields(i)->FieldName())));
    }
    // Names read whole, and every column in sight without scrolling; the
    // grid may not be laid out yet, the window is.
    const TForm *janela = grade.ParentForm();
    // A window 560 wide leaves 520 for the columns. A grid without a parent form uses its own
    // width, less the same margin.
    const int largura = (janela ? janela->Width() : grade.Width()) - MargemColunas;
    grade.FitColumnsToContent(largura);
}
