/*
 * Turns up to two criterion and value pairs into conditions on the window's candidate query and
 * reopens that query. Picking a criterion runs its value list; closing or leaving the list stores
 * a condition and a key in Valores_; "&Filtrar" wraps the base text around the conditions that
 * apply, and AbreCandidatos binds the keys as FILTRO1 and FILTRO2. The Criterios table supplies
 * titles, value lists and columns, and its order ties together the enum, the combo positions and
 * the numbers in CriterioAplica. ReconstroiCriterios fills the two combos, so it has to run before
 * a criterion can be picked.
 */
#include "FiltroCriteriosMontagem.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

namespace romaneio {

namespace {

constexpr TColor CorHabilitado = 0xFDF4EE; // light blue: red 238, green 244, blue 253
// The three channels are equal (216), so the blue-green-red byte order of TColor makes no
// difference here.
constexpr TColor CorDesabilitado = 0xD8D8D8;

// One row of the Criterios table. The title is more than a label: CriterioDoTitulo compares the
// combo's text with it to get the criterion back, so two rows must not share a title.
struct DefinicaoCriterio
{
    Criterio criterio;
    const char *titulo;
    // The value list's select over the open free orders (%1), and the column
    // of the candidate rows its key is compared with ("" for a condition of
    // its own).
    const char *valores;
    const char *coluna;
};

// The company's open orders without a manifest that may go on one.
const char *const PedidosLivres =
    R"(FROM TELVO_VEN.PEDIDO P
  JOIN TELVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  LEFT JOIN TELVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NULL
   AND (EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)
        OR NVL((SELECT MAX(CT.CALCULO_FATURAMENTO) FROM TELVO.CONFIG_TELVO CT), ' ') = 'METODO_D')
   AND (NVL(CP.OPERACAO, ' ') <> 'T' OR NVL(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1))";

// Rows stand in the order of the enum, because Definicao indexes by the enum's value; a row moved
// or inserted on one side alone gives a criterion another's SQL. SetorVenda and Nenhum have to
// stay the last two, as CriterioAplica counts on their positions. PedidosLivres ends inside its
// WHERE clause, so a select may go on with its own " AND" right after %1 and may use the alias P.
const DefinicaoCriterio Criterios[] = {
    {Criterio::RegiaoVenda, "Região Venda",
     "SELECT R.SEQUENCIAL_REGIAO_VENDA CHAVE, R.NOME DESCRICAO FROM TELVO_FIN.REGIAO_VENDA R "
     "WHERE R.SEQUENCIAL_REGIAO_VENDA IN (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM TELVO_FIN.CLIENTE C "
     "WHERE C.CODIGO_CLIENTE IN (SELECT P.CODIGO_CLIENTE %1)) ORDER BY R.NOME",
     "SEQUENCIAL_REGIAO_VENDA"},
    {Criterio::AgenteVendas, "Agente de Vendas",
     "SELECT R.CODIGO_REPRESENTANTE CHAVE, R.RAZAO_SOCIAL || ' (' || TO_CHAR(R.CODIGO_REPRESENTANTE) || ')' "
     "DESCRICAO FROM TELVO_FIN.REPRESENTANTE R WHERE R.CODIGO_REPRESENTANTE IN (SELECT "
     "P.CODIGO_REPRESENTANTE "
     "%1) ORDER BY R.RAZAO_SOCIAL",
     "CODIGO_REPRESENTANTE"},
    {Criterio::Pedido, "Pedido",
     "SELECT P.SEQUENCIAL_PEDIDO CHAVE, P.NUMERO_PEDIDO DESCRICAO %1 AND NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0 "
     "ORDER BY P.NUMERO_PEDIDO",
     "SEQUENCIAL_PEDIDO"},
    {Criterio::Cliente, "Cliente",
     "SELECT C.CODIGO_CLIENTE CHAVE, C.RAZAO_SOCIAL || ' (' || C.CGC || ')' DESCRICAO FROM TELVO_FIN.CLIENTE "
     "C "
     "WHERE C.CODIGO_CLIENTE IN (SELECT P.CODIGO_CLIENTE %1) ORDER BY C.RAZAO_SOCIAL",
     "CODIGO_CLIENTE"},
    {Criterio::NomeFantasia, "Nome Fantasia",
     "SELECT C.CODIGO_CLIENTE CHAVE, C.NOME_FANTAZIA DESCRICAO FROM TELVO_FIN.CLIENTE C "
     "WHERE C.CODIGO_CLIENTE IN (SELECT P.CODIGO_CLIENTE %1) ORDER BY C.NOME_FANTAZIA",
     "CODIGO_CLIENTE"},
    {Criterio::Cidade, "Cidade",
     "SELECT CI.ID_CIDADE CHAVE, CI.DESCRICAO || ' (' || CI.UF || ')' DESCRICAO FROM TELVO_FIN.CIDADE CI "
     "WHERE CI.ID_CIDADE IN (SELECT C.CODIGO_CIDADE FROM TELVO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE IN "
     "(SELECT P.CODIGO_CLIENTE %1)) ORDER BY CI.DESCRICAO",
     ""},
    {Criterio::CategoriaPedido, "Categoria Pedido",
     "SELECT G.SEQUENCIAL_CATEGORIA_PEDIDO CHAVE, G.DESCRICAO FROM TELVO_VEN.CATEGORIA_PEDIDO G "
     "WHERE G.SEQUENCIAL_CATEGORIA_PEDIDO IN (SELECT P.SEQUENCIAL_CATEGORIA_PEDIDO %1) "
     "AND NVL(G.OPERACAO, ' ') <> 'T' ORDER BY G.DESCRICAO",
     "SEQUENCIAL_CATEGORIA_PEDIDO"},
    // Only approved orders: with items, a regular state registry and at
    // least the agent's minimum.
    {Criterio::DataPreferencia, "Data Preferência Faturamento",
     "SELECT D.CHAVE, TO_CHAR(D.CHAVE, 'DD/MM/YYYY') || ' - ' || TO_CHAR(D.CHAVE, 'MON') || ' - ' || "
     "TO_CHAR(D.CHAVE, 'DAY') DESCRICAO FROM (SELECT DISTINCT CASE WHEN P.PREFERENCIA_FATURAMENTO IS NULL "
     "THEN "
     "P.DATA_ENTREGA END "
     "CHAVE %1 AND EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO I2 WHERE I2.SEQUENCIAL_PEDIDO = "
     "P.SEQUENCIAL_PEDIDO) AND NVL(P.SITUACAO_SINTEGRA, ' ') <> 'N' AND NOT TELVO_VEN.VALOR_PEDIDO("
     "P.SEQUENCIAL_PEDIDO) < NVL((SELECT E.PEDIDO_MINIMO FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES E WHERE "
     "E.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), "
     "0)) D "
     "WHERE D.CHAVE IS NOT NULL ORDER BY D.CHAVE",
     "PREFERENCIA_FATURAMENTO"},
    {Criterio::SetorEntrega, "Setor de Entrega",
     "SELECT S.ID_SETOR_ENTREGA CHAVE, S.DESCRICAO FROM TELVO_VEN.SETOR_ENTREGA S WHERE S.ID_SETOR_ENTREGA "
     "IN "
     "(SELECT C.ID_SETOR_ENTREGA FROM TELVO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE IN (SELECT P.CODIGO_CLIENTE "
     "%1)) ORDER BY S.DESCRICAO",
     "ID_SETOR_ENTREGA"},
    {Criterio::SetorVenda, "Setor de Venda",
     "SELECT SV.SEQUENCIAL_SETOR_VENDA CHAVE, SV.DESCRICAO FROM TELVO_FIN.SETOR_VENDA SV WHERE "
     "SV.SEQUENCIAL_SETOR_VENDA IN (SELECT RV.SEQUENCIAL_SETOR_VENDA FROM TELVO_FIN.REGIAO_VENDA RV WHERE "
     "RV.SEQUENCIAL_REGIAO_VENDA IN (SELECT P.SEQUENCIAL_REGIAO_VENDA %1)) ORDER BY SV.DESCRICAO",
     "SEQUENCIAL_SETOR_VENDA"},
    {Criterio::Nenhum, "< Nenhum >", "", ""},
};

// Unchecked index into the table: RegiaoVenda is row 0 and Nenhum row 10, so a value cast from
// outside the enum would read past the end.
const DefinicaoCriterio &Definicao(Criterio c)
{
    return Criterios[static_cast<int>(c)];
}

// The combos count from 0 and the parameters from 1: pair 0 binds FILTRO1, pair 1 binds FILTRO2.
QString Parametro(int n)
{
    return QStringLiteral("FILTRO%1").arg(n + 1);
}

} // namespace

// Keeps the table's order and leaves out just SetorVenda unless the kind is "R". With "R" the list
// has 11 entries and "< Nenhum >" sits at 10; with any other kind it has 10 and "< Nenhum >" sits
// at 9.
QStringList ListaDeCriterios(const QString &filtroDigitacao)
{
    QStringList lista;
    for (const DefinicaoCriterio &d : Criterios)
        if (d.criterio != Criterio::SetorVenda || filtroDigitacao == QLatin1String("R"))
            lista << QString::fromUtf8(d.titulo);
    return lista;
}

// Goes by text and not by position, since the position of "< Nenhum >" shifts with SetorVenda. An
// empty or unknown text counts as Nenhum, so a combo without a choice adds no condition.
Criterio CriterioDoTitulo(const QString &titulo)
{
    for (const DefinicaoCriterio &d : Criterios)
        if (titulo == QString::fromUtf8(d.titulo))
            return d.criterio;
    return Criterio::Nenhum;
}

// Puts the free-orders text in place of %1, which brings in the :CODIGO_EMPRESA parameter that
// CriterioClick must bind before opening. Nenhum gives an empty text, which must not be opened.
QString SqlValoresDoCriterio(Criterio c)
{
    const DefinicaoCriterio &d = Definicao(c);
    if (c == Criterio::Nenhum)
        return {};
    return QStringLiteral("SELECT /*PRG #4712*/ * FROM (") +
           QString::fromUtf8(d.valores).arg(QString::fromUtf8(PedidosLivres)) + QStringLiteral(") VL");
}

// The result starts with " AND", so it has to follow a text that ends inside a WHERE clause. For
// Cliente and FILTRO1 it is " AND CODIGO_CLIENTE = :FILTRO1". The parameter name comes without its
// colon, which is added here.
QString CondicaoDoCriterio(Criterio c, const QString &parametro)
{
    const QString p = QLatin1Char(':') + parametro;
    if (c == Criterio::Nenhum)
        return {};
    // A delivery place's city is any city where the customer has one.
    if (c == Criterio::Cidade)
        return QStringLiteral(
                   " AND ((LOCAL_ENTREGA > 0 AND CODIGO_CLIENTE IN (SELECT LEF.CODIGO_CLIENTE FROM "
                   "TELVO_FIN.LOCAL_ENTREGA LEF WHERE LEF.CODIGO_CIDADE = %1))\n"
                   "      OR (LOCAL_ENTREGA = 0 AND CODIGO_CIDADE = %1))")
            .arg(p);
    // Both markers are filled in one call, so the column name and the parameter are not scanned
    // again for markers. Cidade must not get this far: its column is empty in the table.
    return QStringLiteral(" AND %1 = %2").arg(QString::fromLatin1(Definicao(c).coluna), p);
}

// The excluded number is the position of "< Nenhum >" in the list of that kind: 9 for "E", 10 for
// "R". The combo therefore has to have been filled for the same kind; position 9 is SetorVenda in
// an "R" list but "< Nenhum >" in an "E" list. Any other kind applies no criterion, whatever the
// combos show.
bool CriterioAplica(const QString &filtroDigitacao, int posicao)
{
    if (filtroDigitacao == QLatin1String("E"))
        return posicao != 9;
    if (filtroDigitacao == QLatin1String("R"))
        return posicao != 10;
    return false;
}

// The condition goes inside the parentheses, onto the WHERE clause of the text it receives, and
// the closing "Where 1 = 1" lets the next " AND" follow. With base B and conditions F1 and F2, two
// calls give select from ( select from ( B F1 ) V Where 1 = 1 F2 ) V Where 1 = 1. An empty
// condition leaves just the wrapping, which filters nothing.
QString EmbrulhaFiltro(const QString &texto, const QString &filtro)
{
    return QStringLiteral("select /*PRG #4712*/ * from ( ") + texto + filtro +
           QStringLiteral(") V Where 1 = 1");
}

// ---- the controls

FiltroCriteriosMontagem::FiltroCriteriosMontagem(TComponent *owner, TWinControl *parent, int left, int top,
                                                 Janela janela)
    : Janela_(std::move(janela))
{
    for (int n = 0; n < 2; ++n) {
        // Rows are 26 apart and 22 high, so the button's height of 48 (26 + 22) spans both.
        const int y = top + n * 26;
        CriaControle<TLabel>(owner, parent, "", left, y + 3, 48, 18)->SetCaption(QStringLiteral("Critério"));
        auto *criterio =
            CriaControle<TComboBox>(owner, parent, n == 0 ? "Criterio1" : "Criterio2", left + 50, y, 190, 22);
        criterio->SetStyle(csDropDownList);
        CriaControle<TLabel>(owner, parent, "", left + 250, y + 3, 36, 18)
            ->SetCaption(QStringLiteral("Valor"));
        auto *valor = CriaControle<TDBLookupComboBox>(owner, parent, n == 0 ? "LookupValor1" : "LookupValor2",
                                                      left + 288, y, 300, 22);
        Valor &v = Valores_[n];
        v.query = ModuleQuery();
        v.source = std::make_unique<TDataSource>();
        v.source->SetDataSet(v.query.get());
        valor->SetListSource(v.source.get());
        valor->SetKeyField(QStringLiteral("CHAVE"));
        valor->SetListField(QStringLiteral("DESCRICAO"));
        // The handlers capture n by value, as the loop variable is gone when they run, and the
        // object by address, so it must still exist whenever one of these controls raises an
        // event.
        criterio->OnChange = [this, n](TObject *) { CriterioClick(n); };
        valor->OnCloseUp = [this, n](TObject *) { LookupValorCloseUp(n); };
        // Leaving the list with the keyboard, without dropping it down, has to store the value
        // too. Running after OnCloseUp it just computes the same condition again.
        valor->OnExit = [this, n](TObject *) { LookupValorCloseUp(n); };
        (n == 0 ? Criterio1 : Criterio2) = criterio;
        (n == 0 ? LookupValor1 : LookupValor2) = valor;
    }
    b_executa = CriaControle<TSpeedButton>(owner, parent, "b_executa", left + 600, top, 90, 48);
    b_executa->SetCaption(QStringLiteral("&Filtrar"));
    b_executa->SetHint(QStringLiteral("Executa o filtro"));
    b_executa->OnClick = [this](TObject *) { b_executaClick(); };
    CheckBox1 = CriaControle<TCheckBox>(owner, parent, "CheckBox1", left + 700, top + 14, 70, 20);
    CheckBox1->SetCaption(QStringLiteral("F&iltro"));
    // Ticked before OnClick is assigned, so construction cannot reach CheckBox1Click, which works
    // on the window's callbacks.
    CheckBox1->SetChecked(true);
    CheckBox1->OnClick = [this](TObject *) { CheckBox1Click(); };
    CheckBox2 = CriaControle<TCheckBox>(owner, parent, "CheckBox2", left + 780, top, 170, 20);
    CheckBox2->SetCaption(QStringLiteral("Preferência Faturamento"));
    CheckBox2->OnClick = [this](TObject *) { CheckBox2Click(); };
    RadioButton1 = CriaControle<TRadioButton>(owner, parent, "RadioButton1", left + 780, top + 22, 80, 20);
    RadioButton1->SetCaption(QStringLiteral("Vencidas"));
    RadioButton1->OnClick = [this](TObject *) { RadioButton1Click(); };
    RadioButton2 = CriaControle<TRadioButton>(owner, parent, "RadioButton2", left + 860, top + 22, 80, 20);
    RadioButton2->SetCaption(QStringLiteral("A Vencer"));
    RadioButton2->OnClick = [this](TObject *) { RadioButton2Click(); };
    for (TWinControl *oculto :
         {static_cast<TWinControl *>(CheckBox2), static_cast<TWinControl *>(RadioButton1),
          static_cast<TWinControl *>(RadioButton2)})
        oculto->SetVisible(false);
}

// Defined here because the header only forward-declares TQuery and TDataSource, and unique_ptr
// needs the complete types to delete them. In each Valor the source is destroyed before the query
// it points to, by the order of the members.
FiltroCriteriosMontagem::~FiltroCriteriosMontagem() = default;

TComboBox *FiltroCriteriosMontagem::CriterioN(int n) const
{
    return n == 0 ? Criterio1 : Criterio2;
}

TDBLookupComboBox *FiltroCriteriosMontagem::LookupN(int n) const
{
    return n == 0 ? LookupValor1 : LookupValor2;
}

void FiltroCriteriosMontagem::Colore(TWinControl *controle, bool habilitado)
{
    controle->SetEnabled(habilitado);
    controle->SetColor(habilitado ? CorHabilitado : CorDesabilitado);
}

// The last entry is "< Nenhum >" for every kind, hence size - 1. Conditions and keys of an earlier
// choice stay in Valores_ but do no harm to the query: CriterioAplica refuses that position and
// AbreCandidatos binds just the parameters the text contains.
void FiltroCriteriosMontagem::ReconstroiCriterios()
{
    const QStringList lista = ListaDeCriterios(Janela_.filtroDigitacao());
    for (int n = 0; n < 2; ++n) {
        TComboBox *c = CriterioN(n);
        // The handler is set aside while the items and the index change, so that filling the list
        // cannot run CriterioClick, and is put back afterwards.
        const TNotifyEvent aoMudar = std::exchange(c->OnChange, nullptr);
        c->SetItems(lista);
        c->SetItemIndex(int(lista.size()) - 1);
        c->OnChange = aoMudar;
    }
}

// Drops the old condition and key first, as they belong to the previous criterion: a client's key
// kept under Cidade would be compared with a city. Until the value list is closed or left the
// condition stays empty, and "&Filtrar" then restricts nothing by this pair.
void FiltroCriteriosMontagem::CriterioClick(int n)
{
    Valor &v = Valores_[n];
    v.filtro.clear();
    v.chave = Variant();
    v.query->Close();
    v.query->SQL->Clear();
    Colore(LookupN(n), true);
    const Criterio c = CriterioDoTitulo(CriterioN(n)->Text());
    if (c == Criterio::Nenhum) {
        Colore(LookupN(n), false);
        return;
    }
    v.query->SQL->SetText(SqlValoresDoCriterio(c));
    v.query->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(Janela_.empresa()));
    v.query->Open();
}

// The condition is emptied before anything else, so an early return leaves none behind. Key and
// condition are set together, because the condition names the parameter that the key fills.
void FiltroCriteriosMontagem::LookupValorCloseUp(int n)
{
    Valor &v = Valores_[n];
    v.filtro.clear();
    const Criterio c = CriterioDoTitulo(CriterioN(n)->Text());
    if (c == Criterio::Nenhum)
        return;
    // Nothing picked: the list's first value. An empty list binds an empty
    // key, which no candidate matches.
    v.chave = LookupN(n)->KeyValue();
    if (v.chave.IsNull() && v.query->Active() && !v.query->IsEmpty()) {
        v.query->First();
        v.chave = v.query->FieldByName(QStringLiteral("CHAVE"))->Value();
    }
    v.filtro = CondicaoDoCriterio(c, Parametro(n));
}

// Either way both pairs go back to "< Nenhum >" with no condition or key. Switching off also
// reopens the candidates on the plain base text at once; switching on leaves the rows as they are
// until "&Filtrar" is clicked.
void FiltroCriteriosMontagem::CheckBox1Click()
{
    for (int n = 0; n < 2; ++n) {
        Valores_[n].filtro.clear();
        Valores_[n].chave = Variant();
        TComboBox *c = CriterioN(n);
        // Without the handler set aside, the change of index could run CriterioClick in the middle
        // of this reset.
        const TNotifyEvent aoMudar = std::exchange(c->OnChange, nullptr);
        c->SetItemIndex(c->Items().size() - 1);
        c->OnChange = aoMudar;
        Valores_[n].query->Close();
    }
    const bool ligado = CheckBox1->Checked();
    for (TWinControl *c :
         {static_cast<TWinControl *>(Criterio1), static_cast<TWinControl *>(Criterio2),
          static_cast<TWinControl *>(LookupValor1), static_cast<TWinControl *>(LookupValor2)})
        Colore(c, ligado);
    b_executa->SetEnabled(ligado);
    CheckBox2->SetEnabled(ligado);
    if (!ligado)
        AbreCandidatos(Janela_.textoBase(), false);
}

// Ticking preselects "Vencidas"; unticking clears both options, so neither stays marked while
// disabled.
void FiltroCriteriosMontagem::CheckBox2Click()
{
    const bool ligado = CheckBox2->Checked();
    RadioButton1->SetEnabled(ligado);
    RadioButton2->SetEnabled(ligado);
    RadioButton1->SetChecked(ligado);
    if (!ligado)
        RadioButton2->SetChecked(false);
}

// Acts just when this button ends up checked. Being unchecked by its counterpart does nothing, so
// the two handlers cannot clear each other in turn.
void FiltroCriteriosMontagem::RadioButton1Click()
{
    if (RadioButton1->Checked())
        RadioButton2->SetChecked(false);
}

void FiltroCriteriosMontagem::RadioButton2Click()
{
    if (RadioButton2->Checked())
        RadioButton1->SetChecked(false);
}

// Calls the handler itself so that the radio buttons follow even if the box already had this
// state; a second run gives the same result. The controls stay hidden.
void FiltroCriteriosMontagem::AplicaPreferencia(bool ligada)
{
    CheckBox2->SetChecked(ligada);
    CheckBox2Click();
}

// A window that sets naReentrega must set releReentregas too, as it is called unchecked. The
// candidate query is left alone on that tab.
void FiltroCriteriosMontagem::b_executaClick()
{
    if (Janela_.naReentrega && Janela_.naReentrega()) {
        Janela_.releReentregas();
        return;
    }
    // Must come before the conditions are read: if the callback moves the focus off a value list,
    // that list's OnExit runs LookupValorCloseUp and the value still being chosen is included.
    if (Janela_.focaLista)
        Janela_.focaLista();
    QString texto = Janela_.textoBase();
    const QString tipo = Janela_.filtroDigitacao();
    // Pair 0 is wrapped first, so its columns are resolved inside the base text, while those of
    // pair 1 must be among the columns the base text returns.
    for (int n = 0; n < 2; ++n)
        if (CriterioAplica(tipo, CriterioN(n)->ItemIndex()))
            texto = EmbrulhaFiltro(texto, Valores_[n].filtro);
    AbreCandidatos(texto, true);
}

// The base text must end inside a WHERE clause when the preference condition can follow it
// unwrapped. The new text is set before binding, because the parameters are looked up in it.
void FiltroCriteriosMontagem::AbreCandidatos(const QString &texto, bool comFiltro)
{
    TQuery &q = *Janela_.candidatos;
    q.Close();
    QString sql = texto;
    // A reopening without filter ignores the preference box even if it is ticked.
    const bool preferencia = comFiltro && CheckBox2->Checked();
    if (preferencia)
        sql += QStringLiteral(
            "\nand( PREFERENCIA_FATURAMENTO <= :DATA_PREFERENCIA\nOR PREFERENCIA_FATURAMENTO IS "
            "NULL)");
    // Goes after the conditions, since an ordering clause has to close the statement.
    if (Janela_.ordenacao)
        sql += Janela_.ordenacao();
    q.SQL->SetText(sql);
    // Which parameters exist depends on the window's base text and on the criteria applied: with
    // just the second pair in use there is FILTRO2 but no FILTRO1. Looking the name up first lets
    // every value be offered and the absent ones be skipped.
    auto liga = [&q](const QString &nome, const Variant &valor) {
        if (q.Params->FindParam(nome))
            q.ParamByName(nome)->SetValue(valor);
    };
    if (preferencia)
        liga(QStringLiteral("DATA_PREFERENCIA"), Variant(Janela_.dataRomaneio()));
    if (comFiltro)
        for (int n = 0; n < 2; ++n)
            liga(Parametro(n), Valores_[n].chave);
    liga(QStringLiteral("SEQUENCIAL_ROMANEIO"), Janela_.romaneioDaAba());
    liga(QStringLiteral("DATA_SAIDA"), Variant(Janela_.dataSaida()));
    liga(QStringLiteral("CODIGO_EMPRESA"), Variant(Janela_.empresa()));
    q.Open();
    if (Janela_.aposAbrir)
        Janela_.aposAbrir();
}

} // namespace romaneio
