/*
 * Asks the database small questions for the windows: facts of the session, single values, company
 * data, new sequence keys, and whether a weighing, manifest, category or entity may be used. A
 * routine builds its statement, usually through NewQuery, binds its values as parameters and often
 * takes the answer from FirstValue. Table, column and sequence names handed in by callers pass the
 * SqlIdentifier checks before they join the text. Another group of routines edits SQL text itself,
 * replacing words and switching marked sections on or off. Nothing is remembered here between
 * calls.
 */
#include "U_RotinasBanco.h"

#include "ModuleQuery.h"
#include "ReportElements.h"
#include "SqlIdentifier.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "TApplication.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"

#include <array>
#include <map>

namespace {

// A query of its own on the module's database, freed with the routine.
std::unique_ptr<TQuery> NewQuery(const QStringList &lines)
{
    auto query = ModuleQuery();
    for (const QString &line : lines)
        query->SQL->Add(line);
    return query;
}

// The first column of the first row, Null without rows.
Variant FirstValue(TQuery &query)
{
    query.Open();
    return query.IsEmpty() ? Variant() : query.Fields(0)->Value();
}

// The temporary query lives until the end of the full expression, so its value is read and
// returned before the query is freed.
Variant FirstValue(const QStringList &lines)
{
    return FirstValue(*NewQuery(lines));
}

// The statement of BuscaValor and BuscaRegistro.
std::unique_ptr<TQuery> KeyLookup(const QString &table, const QString &columns, const QString &keyColumn,
                                  const QString &condition)
{
    // The table and key column are checked here, while `columns` must arrive already checked,
    // since one caller passes a single name and the other a list.
    QStringList lines{QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                      CheckSqlIdentifier(table, QStringLiteral("tabela")) + QStringLiteral(" WHERE ") +
                      CheckSqlIdentifier(keyColumn, QStringLiteral("coluna")) + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the condition from escaping the key test: with "A = 1 OR B
    // = 2" the row must still match the key.
    if (!condition.isEmpty())
        lines.append(QStringLiteral("AND (") + condition + QStringLiteral(")"));
    return NewQuery(lines);
}

} // namespace

TDateTime DataHoraServidor()
{
    return FirstValue({QStringLiteral("SELECT SYSDATE Data FROM DUAL")}).ToDateTime();
}

Variant EmpresaAtual()
{
    const Variant company =
        FirstValue({QStringLiteral("select TELVO.PKG_TELVO.Get_Empresa EMPRESA from dual")});
    // Hands the company code on as a 64-bit whole number, whatever numeric type the query
    // delivered.
    return Variant(company.ToInt64());
}

QString EmpresaRazaoSocial(double codigoEmpresa)
{
    // Zero or a negative code stands for no single company and is answered without asking the
    // database.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    auto query = NewQuery(
        {QStringLiteral("select RAZAO_SOCIAL NOME from TELVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    query->ParamByName(QStringLiteral("empresa"))->SetAsFloat(codigoEmpresa);
    return FirstValue(*query).ToString().toUpper();
}

QString UsuarioBanco()
{
    return FirstValue({QStringLiteral("SELECT USER FROM DUAL")}).ToString();
}

int CodigoUsuarioBanco()
{
    return FirstValue({QStringLiteral("SELECT UID CODIGO_USER FROM DUAL")}).ToInt();
}

Variant BuscaValor(const QString &table, const QString &column, const QString &keyColumn,
                   const QString &condition, const Variant &key)
{
    auto query = KeyLookup(table, CheckSqlIdentifier(column, QStringLiteral("coluna")), keyColumn, condition);
    // The key is bound as text here, whereas BuscaRegistro binds it with the type the Variant
    // holds. Without a matching row the result is Null.
    query->ParamByName(QStringLiteral("1"))->SetAsString(key.ToString());
    return FirstValue(*query);
}

std::unique_ptr<TParams> BuscaRegistro(const QString &table, const QString &columns, const QString &keyColumn,
                                       const QString &condition, const Variant &key)
{
    auto query =
        KeyLookup(table, CheckSqlIdentifierList(columns, QStringLiteral("coluna")), keyColumn, condition);
    query->ParamByName(QStringLiteral("1"))->SetValue(key);
    query->Open();
    // No matching row gives nullptr, which callers must test before reading a parameter.
    if (query->IsEmpty())
        return nullptr;
    auto params = std::make_unique<TParams>();
    for (int i = 0; i < query->FieldCount(); ++i) {
        const TField *field = query->Fields(i);
        // Every column becomes a string parameter named after it, in the order of the select list,
        // so numbers and dates reach the caller as text. Only the first row is copied.
        params->CreateParam(ftString, field->FieldName(), ptInputOutput)->SetAsString(field->AsString());
    }
    return params;
}

Variant ValorConfiguracao(const QString &column)
{
    // The statement has no WHERE: the value comes from the first row the table returns.
    return FirstValue({QStringLiteral("SELECT ") + CheckSqlIdentifier(column, QStringLiteral("coluna")) +
                       QStringLiteral(" FROM TELVO.CONFIG_TELVO")});
}

namespace {

double NextValueThrough(TQuery &query, const QString &sequence)
{
    // The check stands outside the try below, so a malformed name raises EInvalidIdentifier with
    // its own message and is not reported as a sequence that does not exist.
    const QString name = CheckSqlIdentifier(sequence.trimmed(), QStringLiteral("sequência"));
    const QString text = QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL");
    // Closed first because a query passed in by a caller may still be open on its previous key.
    query.Close();
    // The text is assigned only when it differs, so a query used again for the same sequence can
    // stay prepared and skip the Prepare below.
    if (query.SQL->Count() != 1 || query.SQL->Strings(0) != text)
        query.SQL->SetText(text);
    try {
        // A query that draws key after key keeps its statement.
        if (!query.Prepared())
            query.Prepare();
        return FirstValue(query).ToDouble();
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

} // namespace

double ProximoSequencial(const QString &sequence)
{
    return NextValueThrough(*ModuleQuery(), sequence);
}

// For loops that draw many keys: passing the same query each time reuses its statement. The
// query's own SQL and open rows are given up to the draw, so it should not be one that is showing
// data.
double ProximoSequencial(TQuery &query, const QString &sequence)
{
    return NextValueThrough(query, sequence);
}

double ProximoSequencial(const QString &sequence, TDatabase &database)
{
    TQuery query;
    // The name and session together tie the query to the given database, so the key is drawn over
    // that connection and not over the module's usual one.
    query.DatabaseName = database.DatabaseName();
    query.SessionObject = database.Session();
    return NextValueThrough(query, sequence);
}

// Removes every value stored under one CHAVE; the rows of other keys stay.
void LimpaClausulaIn(int chave)
{
    auto query = NewQuery({QStringLiteral("DELETE TELVO.CLAUSULA_IN WHERE CHAVE = :Chave")});
    query->ParamByName(QStringLiteral("Chave"))->SetAsInteger(chave);
    query->ExecSQL();
}

namespace {

// The insert of one value into the key work table, by the value's type.
QString InsereClausulaInSql(const Variant &value)
{
    QString column;
    // Whole and floating numbers share the column NUMERO. A type outside these four cases raises.
    switch (value.GetType()) {
    case Variant::Type::Int:
    case Variant::Type::Double:
        column = QStringLiteral("NUMERO ) ");
        break;
    case Variant::Type::DateTime:
        column = QStringLiteral("DATA )");
        break;
    case Variant::Type::String:
        column = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw Exception(QStringLiteral("Tipo de dado inválido!"));
    }
    return QStringLiteral("INSERT INTO TELVO.CLAUSULA_IN ( CHAVE , ") + column +
           QStringLiteral("VALUES ( :CHAVE , :DADOS )");
}

} // namespace

void InsereClausulaIn(int chave, const Variant &value)
{
    // The explicit QList type selects the list overload below; passing the bare value would make
    // this routine call itself.
    InsereClausulaIn(chave, QList<Variant>{value});
}

void InsereClausulaIn(int chave, const QList<Variant> &values)
{
    // All statements are worked out before the first insert, so a value of an unsupported type
    // raises while the table is still untouched.
    QStringList texts;
    for (const Variant &value : values)
        texts << InsereClausulaInSql(value);
    // One prepared statement per column, executed for each of its values.
    std::map<QString, std::unique_ptr<TQuery>> queries;
    for (int i = 0; i < values.size(); ++i) {
        // Looking up a new text creates an empty entry, which the next lines fill. For the values
        // 1, "A", 2 two queries are built: 1 and 2 share the one for NUMERO, "A" gets the one for
        // CARACTER.
        auto &query = queries[texts[i]];
        if (!query) {
            query = NewQuery({texts[i]});
            query->ParamByName(QStringLiteral("CHAVE"))->SetAsInteger(chave);
        }
        // CHAVE was set once when the query was built; only DADOS changes from value to value, and
        // it is bound as text for every column.
        query->ParamByName(QStringLiteral("DADOS"))->SetAsString(values[i].ToString());
        query->ExecSQL();
    }
}

QString RamoAtividadeEmpresa(double codigoEmpresa)
{
    auto query = NewQuery({QStringLiteral("SELECT RAMO_ATIVIDADE FROM TELVO_FIS.EMPRESA "),
                           QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ")});
    query->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(codigoEmpresa);
    return FirstValue(*query).ToString();
}

// Returns nullptr when the company has no logo, when the bytes are not an image Qt can decode, and
// when the query fails, so callers need one test and no error handling.
std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        const Variant logo =
            FirstValue({QStringLiteral("SELECT LOGOTIPO FROM TELVO_FIS.EMPRESA"),
                        QStringLiteral(" WHERE CODIGO_EMPRESA = TELVO.PKG_TELVO.GET_EMPRESA")});
        if (logo.IsNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(logo.ToBlob()))
            return nullptr;
        return image;
    } catch (const std::exception &) {
        // A report without the logo is still a report.
        return nullptr;
    }
}

void CarregaLogotipoEmpresa(ReportImage &imagem)
{
    if (imagem.Tag != 0)
        return;
    // Marked before the load, not after a success: a company without a logo is asked about once
    // per image element, not again at each call.
    imagem.Tag = 1;
    if (const std::unique_ptr<QImage> logo = LogotipoEmpresa())
        imagem.Picture = *logo;
}

int EntidadeAtiva(double idEntidade)
{
    auto query = NewQuery({QStringLiteral(" select ativa "), QStringLiteral("   from telvo_ven.entidade "),
                           QStringLiteral("  where id_entidade = :id_entidade ")});
    query->ParamByName(QStringLiteral("id_entidade"))->SetAsFloat(idEntidade);
    return FirstValue(*query).ToInt();
}

bool ExigeConsultaSefazEntidade(IdEntidade entidade)
{
    auto query = NewQuery({QStringLiteral("  select ignorar_consulta_sefaz "),
                           QStringLiteral("   from telvo_ven.entidade "),
                           QStringLiteral("  where id_entidade = :id_entidade ")});
    query->ParamByName(QStringLiteral("id_entidade"))->SetAsFloat(entidade.Value);
    const double ignorar = FirstValue(*query).ToDouble();
    // The check is waived only when the entity is set to ignore it and its id is not zero: id 5
    // with the flag at 1 gives false, id 5 with the flag at 0 gives true, and id 0 gives true in
    // any case.
    return !(ignorar != 0 && entidade.Value != 0);
}

bool ConsultaSefazObrigatoria(const QString &contexto, CodigoEmpresa empresa, IdEntidade entidade)
{
    struct Switch
    {
        const char *column;
        const char *context;
    };
    // This table feeds both the select list and the test of the contexts further down, so a new
    // context needs one row here and a larger array size.
    static constexpr std::array<Switch, 7> switches{{{"CONSULTAR_SEFAZ_CADASTRO", "ENTIDADE"},
                                                     {"CONSULTAR_SEFAZ_PEDIDO", "PEDIDO"},
                                                     {"CONSULTAR_SEFAZ_ROMANEIO", "ROMANEIO"},
                                                     {"CONSULTAR_SEFAZ_EXPEDICAO", "EXPEDICAO"},
                                                     {"CONSULTAR_SEFAZ_FAT_SAIDA", "FATSAIDA"},
                                                     {"CONSULTAR_SEFAZ_OC_ORIGINACAO", "OCORIGINACAO"},
                                                     {"CONSULTAR_SEFAZ_FAT_ORIGINACAO", "FATORIGINACAO"}}};
    QStringList columns;
    for (const Switch &s : switches)
        columns.append(QLatin1String(s.column));
    // A company of 0 or Null falls back to the session's current company, any other code is used
    // as given: 0 reads the row of Get_Empresa, 3 reads the row of company 3.
    auto query = NewQuery(
        {QStringLiteral(" SELECT ") + columns.join(QStringLiteral(", ")),
         QStringLiteral("   FROM TELVO_VEN.PARAMETROS "),
         QStringLiteral(
             " WHERE CODIGO_EMPRESA = DECODE( NVL(:CODIGO_EMPRESA , 0 ), 0 , TELVO.PKG_TELVO.Get_Empresa, "
             ":CODIGO_EMPRESA  )  ")});
    query->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(empresa.Value);
    query->Open();
    bool result = false;
    if (query->IsEmpty())
        return result;
    // The contexts differ from each other, so at most one row matches and the entity is asked
    // about at most once. An unknown context, or one in another letter case, leaves the result
    // false.
    for (const Switch &s : switches)
        if (query->FieldByName(QLatin1String(s.column))->AsFloat() == 1 &&
            contexto == QLatin1String(s.context))
            result = ExigeConsultaSefazEntidade(entidade);
    return result;
}

// Besides answering, this shows the user a message box whenever it returns false, so callers need
// not explain the refusal again. A code of 0 means no category was given and passes without a
// query.
bool CategoriaPedidoAtiva(double sequencialCategoriaPedido)
{
    if (sequencialCategoriaPedido == 0)
        return true;
    auto query =
        NewQuery({QStringLiteral(" Select Ativa "), QStringLiteral("   from telvo_ven.categoria_pedido "),
                  QStringLiteral("  where sequencial_categoria_pedido = :sequencial_categoria_pedido")});
    query->ParamByName(QStringLiteral("sequencial_categoria_pedido"))->SetAsFloat(sequencialCategoriaPedido);
    query->Open();
    if (query->IsEmpty()) {
        Application.MessageBox(QStringLiteral("Categoria não cadastrada!"), QStringLiteral("Atenção"),
                               MB_OK | MB_ICONWARNING);
        return false;
    }
    if (query->Fields(0)->AsFloat() == 0) {
        Application.MessageBox(QStringLiteral("Atenção! Esta categoria está desativada!"),
                               QStringLiteral("Atenção"), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Returns the reasons the weighing cannot be used, as text to show; an empty result means it can.
// An unknown weighing, one outside the date window and one tied to another manifest end the check
// at once, while the other reasons are gathered and returned together.
QString ValidaPesagem(IdPesagem pesagem, SequencialRomaneio romaneio)
{
    const QString crlf = QStringLiteral("\r\n");
    auto exists =
        NewQuery({QStringLiteral(" SELECT P.ID_PESAGEM "), QStringLiteral("   FROM TELVO_PEC.PESAGEM P "),
                  QStringLiteral("  WHERE P.ID_PESAGEM = :ID_PESAGEM ")});
    exists->ParamByName(QStringLiteral("ID_PESAGEM"))->SetAsFloat(pesagem.Value);
    exists->Open();
    if (exists->IsEmpty())
        return QStringLiteral("A Pesagem informada não está cadastrada!") + crlf;

    // Whole days: a weighing of today passes at any hour, one of three days
    // ago all day long.
    auto weighing = NewQuery({
        QStringLiteral(" SELECT NVL(P.TARA,0) TARA, NVL(P.CANCELADO,0) CANCELADO, C.CONFERE_FATURAMENTO, "
                       "P.PESO_BRUTO, "),
        QStringLiteral("        PR.DESABILITAR_PESAGEM_BALANCAO, PR.PERMITE_PESAGEM_MULT_ROMANEIO "),
        QStringLiteral(
            "   FROM TELVO_PEC.PESAGEM P, TELVO_PEC.CATEGORIA_PESAGEM C, TELVO_VEN.PARAMETROS PR "),
        QStringLiteral("  WHERE P.ID_PESAGEM = :ID_PESAGEM "),
        QStringLiteral("    AND C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM "),
        QStringLiteral("    AND PR.CODIGO_EMPRESA = P.CODIGO_EMPRESA "),
        QStringLiteral("    AND TRUNC(P.DATA_CRIACAO) BETWEEN trunc(SYSDATE) - 3 AND trunc(SYSDATE) "),
    });
    weighing->ParamByName(QStringLiteral("ID_PESAGEM"))->SetAsFloat(pesagem.Value);
    weighing->Open();
    // With the server's date on the 10th, a weighing created on the 7th at 00:00 is found and one
    // of the 6th at 23:59 is not. A creation date after today is left out as well.
    if (weighing->IsEmpty())
        return QStringLiteral(
                   "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma "
                   "nova pesagem!") +
               crlf;

    QString reasons;
    const auto flag = [&](const char *column) {
        return weighing->FieldByName(QLatin1String(column))->AsFloat();
    };
    if (flag("CANCELADO") == 1)
        reasons += QStringLiteral("Esta Pesagem está cancelada!") + crlf;

    if (flag("PERMITE_PESAGEM_MULT_ROMANEIO") == 0) {
        // Another manifest using the weighing, unless the weighing is shared
        // with a transshipment manifest of this one or with its master.
        auto other = NewQuery({
            QStringLiteral(" SELECT R.SEQUENCIAL_ROMANEIO "),
            QStringLiteral("   FROM TELVO_VEN.ROMANEIO R "),
            QStringLiteral("  WHERE R.ID_PESAGEM = :ID_PESAGEM "),
            QStringLiteral("    AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO "),
            QStringLiteral("    AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.ROMANEIO X "),
            QStringLiteral("                     WHERE X.ID_PESAGEM = :ID_PESAGEM "),
            QStringLiteral(
                "                       AND (X.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO "),
            QStringLiteral("                            OR X.SEQUENCIAL_ROMANEIO = (SELECT "
                           "M.SEQUENCIAL_ROMANEIO_MESTRE "),
            QStringLiteral(
                "                                                          FROM TELVO_VEN.ROMANEIO M "),
            QStringLiteral(
                "                                                         WHERE M.SEQUENCIAL_ROMANEIO = "
                ":SEQUENCIAL_ROMANEIO))) "),
            QStringLiteral("  ORDER BY R.SEQUENCIAL_ROMANEIO "),
        });
        // Suppose manifest 20 has manifest 10 as its master and both use weighing 5. Checking 20
        // would list 10, but the NOT EXISTS finds 10 as the master of 20 and the result is empty.
        // Checking 10 finds 20 through its master column in the same way.
        other->ParamByName(QStringLiteral("ID_PESAGEM"))->SetAsFloat(pesagem.Value);
        other->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(romaneio.Value);
        other->Open();
        // Returns at once, with a cancellation noted earlier kept in front; the tare and category
        // tests below are then not reached. The rows are ordered, so the message names the lowest
        // manifest number.
        if (!other->IsEmpty())
            return reasons + QStringLiteral("A Pesagem informada já está relacionada ao Romaneio: ") +
                   other->Fields(0)->AsString() + QStringLiteral(". Verifique!") + crlf;
    }

    // TARA is a weight, not a switch: the select turns Null into 0, so one test covers both a
    // missing and a zero tare.
    if (flag("TARA") == 0)
        reasons += QStringLiteral("Esta Pesagem não possui a tara informada!") + crlf;
    // Both must be 0 to refuse: either the category's flag or the company's
    // DESABILITAR_PESAGEM_BALANCAO is enough to let the weighing through.
    if (flag("CONFERE_FATURAMENTO") == 0 && flag("DESABILITAR_PESAGEM_BALANCAO") == 0)
        reasons += QStringLiteral("A categoria desta Pesagem não está configurada para estar disponível no "
                                  "Fechamento de Expedição! Verifique!");
    return reasons;
}

// Two ways lead to true: the employee record of the connected database user carries the
// permission, or no order of the manifest has a row in RETORNO_ROTEIRIZADOR_PEDIDO. The orders are
// looked up only when the permission is lacking.
bool PodeAlterarRomaneioIntegrado(double sequencialRomaneio)
{
    const Variant allowed = FirstValue({QStringLiteral("SELECT PERMITE_ALTERAR_ROM_INTEGRADO   "),
                                        QStringLiteral("  FROM TELVO_RH.FUNCIONARIO  "),
                                        QStringLiteral(" WHERE USERNAME = USER ")});
    if (allowed.ToDouble() == 1)
        return true;
    auto query = NewQuery({QStringLiteral("SELECT 1 "),
                           QStringLiteral("  FROM TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "),
                           QStringLiteral(" WHERE SEQUENCIAL_PEDIDO IN ("),
                           QStringLiteral("   SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO "),
                           QStringLiteral("    WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)")});
    query->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(sequencialRomaneio);
    query->Open();
    return query->IsEmpty();
}

QString SubstituiTexto(const QString &text, const QString &oldText, const QString &newText)
{
    // An empty search text matches at every position without moving forward, so the loop below
    // would never end.
    if (oldText.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(oldText, from); at >= 0; at = text.indexOf(oldText, from)) {
        result += QStringView(text).mid(from, at - from);
        result += newText;
        // The search goes on in the source text behind the match, so inserted text is never
        // searched again. Replacing ":" by "::" in "a:b" therefore gives "a::b" and stops.
        from = at + oldText.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

void SubstituiNoSQL(TQuery &query, const QString &oldText, const QString &newText)
{
    // One change for the whole text: the query re-reads its parameters once,
    // not once per line.
    query.SQL->BeginUpdate();
    // Each line is handled by itself, so an old text that runs over a line break is not found.
    for (int i = 0; i < query.SQL->Count(); ++i)
        query.SQL->SetStrings(i, SubstituiTexto(query.SQL->Strings(i), oldText, newText));
    query.SQL->EndUpdate();
}

QString AtivaSecaoTexto(const QString &sql, const QStringList &sections, bool activate)
{
    QString text = sql;
    for (const QString &name : sections) {
        const QString active[2]{QStringLiteral("/*") + name + QStringLiteral("(I)*/"),
                                QStringLiteral("/*") + name + QStringLiteral("(F)*/")};
        const QString inactive[2]{QStringLiteral("/*") + name + QStringLiteral("(R)"),
                                  name + QStringLiteral("(R)*/")};
        const QString *from = activate ? inactive : active;
        const QString *to = activate ? active : inactive;
        // Each pass turns one pair of markers into the other form, which the search no longer
        // matches, so the loop handles repeated sections of one name and then ends.
        for (;;) {
            const qsizetype open = text.indexOf(from[0]);
            if (open < 0)
                break;
            // The closing text after the opening one, so that a stray closing
            // comment earlier in the text cannot tear the statement apart.
            const qsizetype close = text.indexOf(from[1], open + from[0].size());
            // An opening marker without its closing one leaves the rest of the text as it is; the
            // next name is still processed.
            if (close < 0)
                break;
            const qsizetype end = close + from[1].size();
            QString body = text.mid(open + from[0].size(), close - open - from[0].size());
            // Colons are doubled on the way out and halved on the way back, so switching a section
            // off and on again restores its body exactly.
            body = activate ? SubstituiTexto(body, QStringLiteral("::"), QStringLiteral(":"))
                            : SubstituiTexto(body, QStringLiteral(":"), QStringLiteral("::"));
            text = text.left(open) + to[0] + body + to[1] + text.mid(end);
        }
    }
    return text;
}

void AtivaSecaoSQL(TQuery &query, const QStringList &sections, bool activate)
{
    // Works on the whole text and not line by line, since a section's markers may stand on
    // different lines.
    query.SQL->SetText(AtivaSecaoTexto(query.SQL->Text(), sections, activate));
}

QString ParametrosSessaoBDE()
{
    // A row named "*BDE*A" with C_VALUE 1 becomes the line "A=1", and n_value sets the order of
    // the lines.
    auto rows = NewQuery(
        {QStringLiteral("select * from telvo.telvo_session where name like '*BDE*%' order by n_value")});
    rows->Open();
    QStringList lines;
    for (; !rows->Eof(); rows->Next())
        lines.append(SubstituiTexto(rows->FieldByName(QStringLiteral("NAME"))->AsString(),
                                    QStringLiteral("*BDE*"), QString()) +
                     QLatin1Char('=') + rows->FieldByName(QStringLiteral("C_VALUE"))->AsString());
    rows->Close();
    // The rows are deleted once read, so a second call returns empty text until new ones are
    // stored.
    NewQuery({QStringLiteral("delete telvo.telvo_session where name like '*BDE*%'")})->ExecSQL();
    return lines.join(QStringLiteral("\r\n"));
}
