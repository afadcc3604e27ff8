/*
 * Lets the user compose an SQL condition as text and a sort order as a list, then builds a command
 * from the list query's initial SQL and both. Filtro must run first: it stores the query in
 * MTable, copies its parameters and fills the field lists that the buttons work on. The buttons
 * only append text to MemoWhere; TestaComando later turns its values into parameters and opens a
 * test command on Query1. Only a test that passes replaces ResultCommand, SQLCommand and
 * ParametersValues. SQL_MAINTABLE and CONDICAO_EXTRA are read here but not assigned, so the opener
 * fills them beforehand.
 */
#include "C_FiltroGlobal.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "SqlText.h"
#include "StdCtrls.h"
#include "TQuery.h"

namespace {

const QString MsgEstiloData = QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA");
const QString MsgSemCampo = QStringLiteral("Selecione um campo disponível!");

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(TComponent *owner) : TForm(owner), Query1(std::make_unique<TQuery>())
{
    SetName(QStringLiteral("F_FiltroGlobal"));
    SetCaption(QStringLiteral("Filtro"));
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    Query1->Name = QStringLiteral("Query1");

    ToolBar1 = new TToolBar(this, this);
    ToolBar1->SetAlign(alTop);
    auto speed = [this](const char *name, const char *caption, TNotifyEvent click) {
        auto *b = new TSpeedButton(this, ToolBar1);
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->OnClick = std::move(click);
        return b;
    };
    B_OK = speed("B_OK", "&OK", [this](TObject *s) { B_OKClick(s); });
    B_Cancela = speed("B_Cancela", "&Cancela", [this](TObject *s) { B_CancelaClick(s); });

    PageControl1 = new TPageControl(this, this);
    PageControl1->SetAlign(alClient);
    TabCriterio = new TTabSheet(this, PageControl1);
    TabCriterio->SetCaption(QStringLiteral("Critério de Seleção"));
    TabClassificacao = new TTabSheet(this, PageControl1);
    TabClassificacao->SetCaption(QStringLiteral("Classificação"));

    ListFieldWhere = new TListBox(this, TabCriterio);
    ListFieldWhere->SetName(QStringLiteral("ListFieldWhere"));
    ListFieldWhere->SetBounds(4, 4, 150, 220);
    MemoWhere = new TMemo(this, TabCriterio);
    MemoWhere->SetName(QStringLiteral("MemoWhere"));
    MemoWhere->SetBounds(160, 4, 300, 120);
    // Captions are decoded as UTF-8 because some carry accents, such as "Período"; component names
    // are plain ASCII, so Latin-1 is enough for them.
    auto button = [this](TWinControl *parent, const char *name, const char *caption, int left, int top,
                         TNotifyEvent click) {
        auto *b = new TButton(this, parent);
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->SetBounds(left, top, 70, 24);
        b->OnClick = std::move(click);
        return b;
    };
    B_Limpar = button(TabCriterio, "B_Limpar", "&Limpar", 470, 4, [this](TObject *) { MemoWhere->Clear(); });
    // StrWhere is the text Filtro saved on entry, so this undoes all edits since then, not just
    // the last one.
    B_Restaurar = button(TabCriterio, "B_Restaurar", "&Restaurar", 470, 32,
                         [this](TObject *) { MemoWhere->SetText(StrWhere); });
    // The click handler outlives this constructor, so it copies the operator and title; capturing
    // the local strings by reference would leave them dangling. The operator serves as the
    // button's caption too.
    auto comparacao = [&](const char *name, const char *op, const char *title, int left, int top) {
        const QString sqlOp = QString::fromLatin1(op);
        const QString caption = QString::fromUtf8(title);
        return button(TabCriterio, name, op, left, top,
                      [this, sqlOp, caption](TObject *) { Comparacao(sqlOp, caption); });
    };
    B_Igual = comparacao("B_Igual", "=", "Valor igual a", 160, 130);
    B_Diferente = comparacao("B_Diferente", "<>", "Diferente de", 234, 130);
    B_Menor = comparacao("B_Menor", "<", "Menor que", 308, 130);
    B_Maior = comparacao("B_Maior", ">", "Maior que", 382, 130);
    B_MenorIgual = comparacao("B_MenorIgual", "<=", "Menor ou igual a", 160, 158);
    B_MaiorIgual = comparacao("B_MaiorIgual", ">=", "Maior ou igual a", 234, 158);
    // Acrescenta adds no separator of its own, so parentheses and connectors bring a space on each
    // side to stay apart from their neighbours.
    B_AbreParentese =
        button(TabCriterio, "B_AbreParentese", "(", 308, 158, [this](TObject *) { Acrescenta(" ( "); });
    B_FechaParentese =
        button(TabCriterio, "B_FechaParentese", ")", 382, 158, [this](TObject *) { Acrescenta(" ) "); });
    B_E = button(TabCriterio, "B_E", "E", 160, 186, [this](TObject *) { Acrescenta(" AND "); });
    B_OU = button(TabCriterio, "B_OU", "OU", 234, 186, [this](TObject *) { Acrescenta(" OR "); });
    // The two pattern arguments are what goes before and after the typed text. For AB, this button
    // searches AB%, "Contendo" %AB% and "Finalizado por" %AB.
    B_Iniciado = button(TabCriterio, "B_Iniciado", "Iniciado por", 308, 186, [this](TObject *) {
        Padrao(QStringLiteral("Iniciado por"), {}, QStringLiteral("%"));
    });
    B_Contendo = button(TabCriterio, "B_Contendo", "Contendo", 382, 186, [this](TObject *) {
        Padrao(QStringLiteral("Contendo"), QStringLiteral("%"), QStringLiteral("%"));
    });
    B_Finalizado = button(TabCriterio, "B_Finalizado", "Finalizado por", 160, 214, [this](TObject *) {
        Padrao(QStringLiteral("Finalizado por"), QStringLiteral("%"), {});
    });
    B_Periodo = button(TabCriterio, "B_Periodo", "Período", 234, 214, [this](TObject *) { Periodo(); });

    ListFieldOrder = new TListBox(this, TabClassificacao);
    ListFieldOrder->SetName(QStringLiteral("ListFieldOrder"));
    ListFieldOrder->SetBounds(4, 4, 150, 220);
    ListFieldOrder->OnDblClick = [this](TObject *) { AdicionaOrdem(); };
    ListFieldOrderSelect = new TListBox(this, TabClassificacao);
    ListFieldOrderSelect->SetName(QStringLiteral("ListFieldOrderSelect"));
    ListFieldOrderSelect->SetBounds(240, 4, 150, 220);
    ListFieldOrderSelect->OnDblClick = [this](TObject *) { RemoveOrdem(); };
    B_Adiciona = button(TabClassificacao, "B_Adiciona", "&Adiciona >>", 160, 40,
                        [this](TObject *) { AdicionaOrdem(); });
    B_Remove =
        button(TabClassificacao, "B_Remove", "<< &Remove", 160, 70, [this](TObject *) { RemoveOrdem(); });
    ckDesc = new TCheckBox(this, TabClassificacao);
    ckDesc->SetName(QStringLiteral("ckDesc"));
    ckDesc->SetCaption(QStringLiteral("Decrescente"));
    ckDesc->SetBounds(160, 100, 80, 22);
    SetBounds(Left(), Top(), 560, 320);
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// Looks the field up by the selected name, not by position, because Filtro sorts the list and its
// indexes no longer match the query's field order. Returns null when nothing is selected or Filtro
// has not yet set MTable, so callers must test the result.
const TField *TF_FiltroGlobal::CampoEscolhido() const
{
    const int index = ListFieldWhere->ItemIndex();
    if (index < 0 || !MTable)
        return nullptr;
    return MTable->FindField(ListFieldWhere->Items().value(index));
}

// Adds at the end of the memo wherever the caret stands, so pieces are joined in the order the
// buttons are pressed.
void TF_FiltroGlobal::Acrescenta(const QString &text)
{
    MemoWhere->SetText(MemoWhere->Text() + text);
}

QString TF_FiltroGlobal::FormataValor(const TField &field, const QString &value)
{
    return LiteralDigitado(value, TipoValorDoCampo(field.DataType()), MsgEstiloData, MsgErroCriterio);
}

// Appends one comparison: a space, the quoted field name, the operator and the literal. With
// operator >= and a typed 10, the literal made from 10 follows " >= ".
void TF_FiltroGlobal::Comparacao(const QString &sqlOperator, const QString &title)
{
    const TField *field = CampoEscolhido();
    if (!field) {
        MessageDlg(MsgSemCampo, mtError, mbOKOnly);
        return;
    }
    QString value;
    // A cancelled prompt or an entry of spaces leaves the condition as it was. Trimming serves
    // only this test; the value goes on as typed.
    if (!InputQuery(title, field->FieldName(), value) || value.trimmed().isEmpty())
        return;
    try {
        // The literal is built before anything is appended, so a rejected value leaves no partial
        // comparison in the memo.
        const QString bound = FormataValor(*field, value);
        Acrescenta(QLatin1Char(' ') + NomeEntreAspas(field->FieldName()) + QLatin1Char(' ') + sqlOperator +
                   QLatin1Char(' ') + bound);
    } catch (const ECriterioInvalido &e) {
        MessageDlg(e.Mensagem(), mtError, mbOKOnly);
    }
}

// Builds a "like" test. The wildcards are joined to the value before LiteralTexto makes the
// literal, so they end up inside it. FormataValor is not involved, so the field's type plays no
// part and the value is handled as text.
void TF_FiltroGlobal::Padrao(const QString &title, const QString &before, const QString &after)
{
    const TField *field = CampoEscolhido();
    if (!field)
        throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    QString value;
    // Only an entirely empty entry stops here; spaces count as a pattern, unlike in Comparacao.
    if (!InputQuery(title, field->FieldName(), value) || value.isEmpty())
        return;
    Acrescenta(QLatin1Char(' ') + NomeEntreAspas(field->FieldName()) + QStringLiteral(" like ") +
               LiteralTexto(before + value + after));
}

void TF_FiltroGlobal::Periodo()
{
    const TField *field = CampoEscolhido();
    if (!field) {
        MessageDlg(MsgSemCampo, mtError, mbOKOnly);
        return;
    }
    QString from;
    QString to;
    // Cancelling the first prompt skips the second, since || stops at the first true operand.
    if (!InputQuery(QStringLiteral("Período"), QStringLiteral("Valor Inicial"), from) ||
        !InputQuery(QStringLiteral("Período"), QStringLiteral("Valor Final"), to))
        return;
    try {
        // Both ends are formatted before the append, so an unusable second value cannot leave half
        // a BETWEEN in the memo.
        const QString first = FormataValor(*field, from);
        const QString second = FormataValor(*field, to);
        Acrescenta(QLatin1Char(' ') + NomeEntreAspas(field->FieldName()) + QStringLiteral(" BETWEEN ") +
                   first + QStringLiteral(" AND ") + second);
    } catch (const ECriterioInvalido &e) {
        MessageDlg(e.Mensagem(), mtError, mbOKOnly);
    }
}

// Moves the field out of the available list, so it cannot be chosen twice. The order of adding is
// the order passed on for sorting. Descending is recorded in the text itself: DATA with the box
// ticked becomes "DATA desc", which RemoveOrdem, Filtro and TestaComando have to expect.
void TF_FiltroGlobal::AdicionaOrdem()
{
    const int index = ListFieldOrder->ItemIndex();
    if (index < 0)
        return;
    QStringList available = ListFieldOrder->Items();
    const QString field = available.takeAt(index);
    ListFieldOrder->SetItems(available);
    ListFieldOrderSelect->AddItem(ckDesc->Checked() ? field + QStringLiteral(" desc") : field);
}

void TF_FiltroGlobal::RemoveOrdem()
{
    const int index = ListFieldOrderSelect->ItemIndex();
    if (index < 0)
        return;
    QStringList chosen = ListFieldOrderSelect->Items();
    QString field = chosen.takeAt(index);
    ListFieldOrderSelect->SetItems(chosen);
    // Five characters are the space and "desc", so "DATA desc" goes back as DATA. The name returns
    // at the end of the list; the next Filtro sorts it in again.
    if (field.endsWith(QLatin1String(" desc")))
        field.chop(5);
    ListFieldOrder->AddItem(field);
}

QString TF_FiltroGlobal::Filtro(TQuery *MainTable, bool Oculto)
{
    // The pointer is kept after the return and used by the button handlers, so the query must
    // outlive any use of the window.
    MTable = MainTable;
    ParametersValues.clear();
    for (int i = 0; i < MTable->ParamCount(); ++i) {
        const TParam *p = MTable->Params->Items(i);
        ParametersValues.push_back({p->Name, p->Value(), p->DataType});
    }
    ParametersCount = int(ParametersValues.size());
    // The field list comes from the open dataset, so the query is opened when needed and stays
    // open.
    if (!MTable->Active())
        MTable->Open();
    QStringList fields;
    for (int i = 0; i < MTable->FieldCount(); ++i)
        fields << MTable->Fields(i)->FieldName();
    fields.sort();
    ListFieldWhere->SetItems(fields);
    QStringList available;
    // The chosen order survives from an earlier call. A field already there in either form is not
    // offered again: with "NOME desc" chosen, NOME is left out.
    const QStringList chosen = ListFieldOrderSelect->Items();
    for (const QString &f : fields)
        if (!chosen.contains(f) && !chosen.contains(f + QStringLiteral(" desc")))
            available << f;
    ListFieldOrder->SetItems(available);
    StrWhere = MemoWhere->Text();
    // Both routes end in TestaComando, directly when hidden and through B_OKClick when shown, so a
    // true result means ResultCommand was just rebuilt.
    const bool ok = Oculto ? TestaComando() : ShowModal() == mrOk;
    return ok ? ResultCommand : MTable->SQL->Text();
}

bool TF_FiltroGlobal::TestaComando()
{
    const QString ordem = CorrigeDesc(ListFieldOrderSelect->Items());
    // The user reads the values in the condition; the command binds them.
    const QStringList inicial = ParseParamNames(SQL_MAINTABLE);
    const CondicaoLigada criterio = LigaValores(MemoWhere->Text(), inicial);
    // The extra condition is bound second and is given the initial names plus those just created
    // for the user's condition, so the names taken so far are known to that call.
    QStringList emUso = inicial;
    for (const ParametroFiltro &p : criterio.Parametros)
        emUso << p.Nome;
    const CondicaoLigada extra = LigaValores(CONDICAO_EXTRA, emUso);
    std::vector<ParametroFiltro> parametros;
    // Only values for parameters named in SQL_MAINTABLE are carried over, compared without regard
    // to case. ParametersValues may still hold bound values from an earlier filter, which the new
    // command does not use.
    for (const ParametroFiltro &p : ParametersValues)
        if (inicial.contains(p.Nome, Qt::CaseInsensitive))
            parametros.push_back(p);
    parametros.insert(parametros.end(), criterio.Parametros.begin(), criterio.Parametros.end());
    parametros.insert(parametros.end(), extra.Parametros.begin(), extra.Parametros.end());
    const QString teste = ComandoFiltroAntigo(SQL_MAINTABLE, criterio.Texto, extra.Texto, ordem, true);
    try {
        Query1->Close();
        // Database and session are copied on every test, so the trial runs where the list query
        // runs, even if Filtro was given another query since.
        Query1->DatabaseName = MTable->DatabaseName;
        Query1->SessionObject = MTable->SessionObject;
        Query1->SQL->SetText(teste);
        // The parameters are assigned after the text because TQuery derives its parameter list
        // from the SQL.
        AtribuiParametros(*Query1, parametros);
        Query1->Open();
        Query1->Close();
    } catch (const std::exception &e) {
        Query1->Close();
        MessageDlg(QStringLiteral("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n") +
                       QString::fromUtf8(e.what()),
                   mtError, mbOKOnly);
        return false;
    }
    // Results are stored only after the test has opened. A failed attempt leaves the previous
    // ones, and a retry starts from the same parameter values. ResultCommand is built from the
    // same pieces as the tested text, with only the last argument changed.
    SQLCommand = teste;
    ResultCommand = ComandoFiltroAntigo(SQL_MAINTABLE, criterio.Texto, extra.Texto, ordem, false);
    ParametersValues = parametros;
    ParametersCount = int(ParametersValues.size());
    return true;
}

void TF_FiltroGlobal::B_OKClick(TObject *)
{
    // On failure no modal result is set, so the window stays open with the condition ready to
    // correct.
    if (TestaComando())
        SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(TObject *)
{
    SetModalResult(mrCancel);
}
