/*
 * Edits filter rows in a dataset and, on OK, rewrites the list query with the condition they form.
 * Filtro saves the query's SQL and parameters and shows the window; Aplica reads the rows, has
 * MontaCondicao build the condition, tries it on QryTeste and only then touches MTable. Each
 * attempt in one showing starts from the saved SQLLines, so a corrected condition replaces the
 * failed one instead of adding to it. The edit controls reach the rows through DS_Criterio, whose
 * change event also keeps the value boxes in step with the operator.
 */
#include "C_FiltroGlobal2.h"

#include "C_EntryGrid5.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TQuery.h"

namespace {

// Copies name, value and type, so the values remain at hand when the query's SQL, and with it the
// parameter list, is replaced.
std::vector<ParametroFiltro> ParametrosDe(const TQuery &query)
{
    std::vector<ParametroFiltro> values;
    for (int i = 0; i < query.ParamCount(); ++i) {
        const TParam *p = query.Params->Items(i);
        values.push_back({p->Name, p->Value(), p->DataType});
    }
    return values;
}

} // namespace

// Members are initialised in declaration order: the dataset, the pointer to it, then the data
// source that receives the pointer. Destruction runs in reverse, so the data source goes before
// the dataset it refers to.
TF_FiltroGlobal2::TF_FiltroGlobal2(TComponent *owner)
    : TForm(owner), Q_Criterio_(NovoConjuntoCriterios()), Q_Criterio(Q_Criterio_.get()),
      DS_Criterio(std::make_unique<TDataSource>(Q_Criterio)), QryTeste(std::make_unique<TQuery>())
{
    SetName(QStringLiteral("F_FiltroGlobal2"));
    SetCaption(QStringLiteral("Filtro"));
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    Q_Criterio->Name = QStringLiteral("Q_Criterio");
    Q_Criterio->OnNewRecord = [this](TDataSet *) { Q_CriterioNewRecord(); };
    QryTeste->Name = QStringLiteral("QryTeste");

    ToolBar1 = new TToolBar(this, this);
    ToolBar1->SetAlign(alTop);
    auto button = [this](TWinControl *parent, const char *name, const char *caption, TNotifyEvent click) {
        auto *b = new TSpeedButton(this, parent);
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->OnClick = std::move(click);
        return b;
    };
    B_OK1 = button(ToolBar1, "B_OK1", "&OK", [this](TObject *s) { B_OK1Click(s); });
    B_Cancela1 = button(ToolBar1, "B_Cancela1", "&Cancela", [this](TObject *s) { B_Cancela1Click(s); });

    Panel_Criterio = new TPanel(this, this);
    Panel_Criterio->SetName(QStringLiteral("Panel_Criterio"));
    Panel_Criterio->SetAlign(alTop);
    Panel_Criterio->SetHeight(34);
    auto combo = [this](const char *name, const char *field, const QStringList &items, int left, int width) {
        auto *c = new TDBComboBox(this, Panel_Criterio);
        c->SetName(QString::fromLatin1(name));
        c->SetStyle(csDropDownList);
        c->SetItems(items);
        c->SetDataSource(DS_Criterio.get());
        c->SetDataField(QString::fromLatin1(field));
        c->SetBounds(left, 6, width, 22);
        return c;
    };
    auto edit = [this](const char *name, const char *field, int left) {
        auto *e = new TDBEdit(this, Panel_Criterio);
        e->SetName(QString::fromLatin1(name));
        e->SetDataSource(DS_Criterio.get());
        e->SetDataField(QString::fromLatin1(field));
        e->SetBounds(left, 6, 120, 22);
        return e;
    };
    DBComboBox3 = combo("DBComboBox3", "CONECTOR", {QStringLiteral("E"), QStringLiteral("OU")}, 4, 50);
    // The field list starts empty; Filtro fills it once it has the query.
    DBComboBox1 = combo("DBComboBox1", "CAMPO", {}, 58, 150);
    // These words are stored in OPERADOR and compared as text in OperadorMudou and AjustaValores,
    // and they are passed to MontaCondicao. Changing a spelling here means changing it there as
    // well; sorting affects only the display.
    QStringList operadores{"IGUAL",    "DIFERENTE",  "MAIOR",    "MAIOR IGUAL", "MENOR",  "MENOR IGUAL",
                           "INICIADO", "FINALIZADO", "CONTENDO", "ENTRE",       "DENTRO", "NULO"};
    operadores.sort();
    DBComboBox2 = combo("DBComboBox2", "OPERADOR", operadores, 212, 110);
    DBEdit1 = edit("DBEdit1", "VALOR1", 326);
    DBEdit2 = edit("DBEdit2", "VALOR2", 450);
    B_InsereCriterio =
        button(Panel_Criterio, "B_InsereCriterio", "+", [this](TObject *) { Q_Criterio->Append(); });
    B_InsereCriterio->SetBounds(574, 6, 24, 22);
    B_ExcluiCriterio = button(Panel_Criterio, "B_ExcluiCriterio", "-", [this](TObject *) {
        // Delete raises an error on a closed or empty dataset, so the button does nothing then.
        if (Q_Criterio->Active() && !Q_Criterio->IsEmpty())
            Q_Criterio->Delete();
    });
    B_ExcluiCriterio->SetBounds(600, 6, 24, 22);

    DBCtrlGrid1 = new TDBGrid(this, this);
    DBCtrlGrid1->SetName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->SetAlign(alClient);
    DBCtrlGrid1->SetReadOnly(true);
    DBCtrlGrid1->SetDataSource(DS_Criterio.get());
    SetBounds(Left(), Top(), 640, 260);

    // The criteria fields come and go with each open, so the operator's
    // change is caught through the data source.
    DS_Criterio->OnDataChange = [this](TDataSource *, TField *field) {
        if (field && field->FieldName() == QLatin1String("OPERADOR"))
            OperadorMudou();
        else
            AjustaValores();
    };
    for (TDBEdit *e : {DBEdit1, DBEdit2}) {
        e->OnEnter = [this](TObject *) { AjustaValores(); };
        e->OnClick = [this](TObject *) { AjustaValores(); };
        e->OnDblClick = [this](TObject *) { AjustaValores(); };
    }
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

// Starts a new row as "E", "IGUAL" and the query's first field, so it needs only a value. CAMPO is
// filled only when still null.
void TF_FiltroGlobal2::Q_CriterioNewRecord()
{
    Q_Criterio->FieldByName(QStringLiteral("CONECTOR"))->SetAsString(QStringLiteral("E"));
    Q_Criterio->FieldByName(QStringLiteral("OPERADOR"))->SetAsString(QStringLiteral("IGUAL"));
    TField *campo = Q_Criterio->FieldByName(QStringLiteral("CAMPO"));
    if (campo->IsNull())
        campo->SetAsString(CampoDefault);
}

// Drops values the new operator cannot use. A row with ENTRE, 1 and 9 keeps 1 when changed to
// IGUAL and loses both under NULO. Clearing a value reports another field name, so the data
// source's handler does not come back into this method.
void TF_FiltroGlobal2::OperadorMudou()
{
    const QString op = Q_Criterio->FieldByName(QStringLiteral("OPERADOR"))->AsString().trimmed();
    if (op == QLatin1String("NULO"))
        Q_Criterio->FieldByName(QStringLiteral("VALOR1"))->Clear();
    if (op != QLatin1String("ENTRE"))
        Q_Criterio->FieldByName(QStringLiteral("VALOR2"))->Clear();
    AjustaValores();
}

// VALOR2 is typed only under "ENTRE"; VALOR1 not under "NULO".
void TF_FiltroGlobal2::AjustaValores()
{
    // A closed dataset has no criteria fields to look up, and the data source or the edits may
    // call this before Filtro opens it.
    if (!Q_Criterio->Active())
        return;
    const QString op = Q_Criterio->FieldByName(QStringLiteral("OPERADOR"))->AsString().trimmed();
    DBEdit2->TDBLinked::SetReadOnly(op != QLatin1String("ENTRE"));
    DBEdit2->setCursor(op == QLatin1String("ENTRE") ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    DBEdit1->TDBLinked::SetReadOnly(op == QLatin1String("NULO"));
}

void TF_FiltroGlobal2::Filtro(TQuery *query)
{
    MTable = query;
    QStringList fields;
    if (!MTable->Active())
        MTable->Open();
    for (int i = 0; i < MTable->FieldCount(); ++i)
        fields << MTable->Fields(i)->FieldName();
    DBComboBox1->SetItems(fields);
    // value(0) yields an empty string instead of failing when the query has no fields.
    CampoDefault = fields.value(0);
    ParametersValues = ParametrosDe(*MTable);
    SQLLines = MTable->SQL->Lines();
    // The dataset is opened only once and not closed here, so rows from an earlier showing are
    // still there.
    if (!Q_Criterio->Active())
        Q_Criterio->Open();
    Q_Criterio->First();
    // Reset before the window shows, so after a cancel the caller finds false; only a completed
    // Aplica sets it.
    OK = false;
    ShowModal();
    // Aplica runs inside ShowModal, so the saved values are no longer needed once it returns.
    ParametersValues.clear();
}

bool TF_FiltroGlobal2::testaCriterio(const QStringList &sql, const std::vector<ParametroFiltro> &parametros)
{
    try {
        QryTeste->Close();
        QryTeste->DatabaseName = MTable->DatabaseName;
        QryTeste->SessionObject = MTable->SessionObject;
        QryTeste->SQL->SetText(sql.join(QLatin1Char('\n')));
        // The list query's own values go in first, then those of the condition. Any failure to
        // open becomes a plain false, and the caller shows the message.
        AtribuiParametros(*QryTeste, ParametersValues);
        AtribuiParametros(*QryTeste, parametros);
        QryTeste->Open();
        QryTeste->Close();
        return true;
    } catch (const std::exception &) {
        QryTeste->Close();
        return false;
    }
}

bool TF_FiltroGlobal2::Aplica()
{
    std::vector<Criterio> criterios;
    Q_Criterio->First();
    while (!Q_Criterio->Eof()) {
        auto text = [this](const char *name) {
            return Q_Criterio->FieldByName(QString::fromLatin1(name))->AsString();
        };
        criterios.push_back(
            {text("CONECTOR"), text("CAMPO"), text("OPERADOR"), text("VALOR1"), text("VALOR2")});
        Q_Criterio->Next();
    }
    CondicaoFiltro condicao;
    try {
        // MontaCondicao asks for the type of a field by name. A name the query lacks raises the
        // same exception as an unusable value, so both end in the message below and the window
        // stays open.
        condicao = MontaCondicao(criterios, [this](const QString &campo) {
            const TField *field = MTable->FindField(campo);
            if (!field)
                throw ECriterioInvalido(MsgErroCriterio);
            return TipoValorDoCampo(field->DataType());
        });
    } catch (const ECriterioInvalido &e) {
        MessageDlg(e.Mensagem(), mtError, mbOKOnly);
        return false;
    }
    // The extra test line must fit what precedes it. With no rows there is no condition yet, so it
    // opens the clause with WHERE; with one or more rows it continues the clause with AND.
    const QString teste = criterios.empty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0");
    if (!testaCriterio(AplicaCondicao(SQLLines, condicao.Linhas, teste, true), condicao.Parametros)) {
        MessageDlg(MsgErroCriterio, mtError, mbOKOnly);
        return false;
    }
    // The guard lasts until the method returns, also when the reopening below throws.
    TCursorGuard hourglass;
    try {
        MTable->SQL->SetText(AplicaCondicao(SQLLines, condicao.Linhas).join(QLatin1Char('\n')));
        AtribuiParametros(*MTable, ParametersValues);
        AtribuiParametros(*MTable, condicao.Parametros);
        MTable->Open();
    } catch (...) {
        // The list keeps its query when the filtered one cannot open.
        MTable->SQL->SetText(SQLLines.join(QLatin1Char('\n')));
        // The values follow the text, as in the normal path. The exception then goes on, so OK
        // stays false and B_OK1Click does not reach its modal result.
        AtribuiParametros(*MTable, ParametersValues);
        throw;
    }
    OK = true;
    return true;
}

void TF_FiltroGlobal2::B_OK1Click(TObject *)
{
    // Taking the focus away makes the active edit hand its pending text to the dataset, and
    // CheckBrowseMode then posts the row. In the other order, the last typed value could miss the
    // condition.
    SetActiveControl(nullptr);
    Q_Criterio->CheckBrowseMode();
    if (Aplica())
        SetModalResult(mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(TObject *)
{
    // Cancel drops only the row still being edited; rows already posted remain for the next
    // showing.
    if (Q_Criterio->Active())
        Q_Criterio->Cancel();
    SetModalResult(mrCancel);
}
