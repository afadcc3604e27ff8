#pragma once

// The shared database routines: single values, the session's company and
// user, configuration keys, sequence numbers and the key work table. Each
// routine runs one statement through a query of its own on "Data_Base";
// nothing is cached. Database errors reach the caller unchanged unless a
// routine says otherwise.

#include "TDateTime.h"
#include "Variant.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class ReportImage;

class TDatabase;
class TParams;
class TQuery;

// Keys that callers pass side by side, as distinct types so that a company
// code cannot be given where an entity id is meant (or a weighing for a
// manifest): ConsultaSefazObrigatoria("PEDIDO", CodigoEmpresa(0),
// IdEntidade(cliente)).
template <class Tag> struct TypedKey
{
    explicit TypedKey(double value) : Value(value) {}
    double Value;
};
using CodigoEmpresa = TypedKey<struct CodigoEmpresaTag>;           // 0 = the session's company
using IdEntidade = TypedKey<struct IdEntidadeTag>;                 // TELVO_VEN.ENTIDADE
using IdPesagem = TypedKey<struct IdPesagemTag>;                   // TELVO_PEC.PESAGEM
using SequencialRomaneio = TypedKey<struct SequencialRomaneioTag>; // TELVO_VEN.ROMANEIO

// The server's date and time (SYSDATE).
TDateTime DataHoraServidor();
// The session's current company as an integer; a null company reads as 0.
Variant EmpresaAtual();
// The company's name in upper case; "<Todas>" for a code <= 0; empty when unknown.
QString EmpresaRazaoSocial(double codigoEmpresa);
// The database user of the connection and its numeric id.
QString UsuarioBanco();
int CodigoUsuarioBanco();

// The first column of the first row of "SELECT column FROM table WHERE
// keyColumn = :1" (and "AND (condition)" when given), the key bound as text;
// Null when there is no row. Table and column names must be plain or dotted
// identifiers (EInvalidIdentifier otherwise); the condition is code's own text.
Variant BuscaValor(const QString &table, const QString &column, const QString &keyColumn,
                   const QString &condition, const Variant &key);
// The same statement for a column list; one input-output parameter per
// column, named after it, holding its value as text (empty for null);
// nullptr when there is no row.
std::unique_ptr<TParams> BuscaRegistro(const QString &table, const QString &columns, const QString &keyColumn,
                                       const QString &condition, const Variant &key);
// A column of TELVO.CONFIG_TELVO; Null when the table is empty.
Variant ValorConfiguracao(const QString &column);
// The next value of the sequence (its name trimmed); any failure raises
// "Sequence <name> não existe!".
double ProximoSequencial(const QString &sequence);
// The same, read through another database (a second connection).
double ProximoSequencial(const QString &sequence, TDatabase &database);
// The same through `query`, which a caller taking many keys keeps: its text
// is set, and the statement prepared, for the first key only.
double ProximoSequencial(TQuery &query, const QString &sequence);

// The key work table TELVO.CLAUSULA_IN: clear one set, then add its values
// one by one. Numbers go to NUMERO, dates to DATA, texts to CARACTER; any
// other type raises "Tipo de dado inválido!" and writes nothing.
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const Variant &value);
// Several values under one key, each statement prepared once; every type is
// checked before anything is written.
void InsereClausulaIn(int chave, const QList<Variant> &values);

QString RamoAtividadeEmpresa(double codigoEmpresa);
// The current company's logo; nullptr when it has none or it cannot be read.
std::unique_ptr<QImage> LogotipoEmpresa();
// Puts that logo into a report's image the first time the report prints;
// its Tag marks it loaded, so reprints read nothing again.
void CarregaLogotipoEmpresa(ReportImage &imagem);
// The entity's ATIVA flag (1 = active); 0 when the entity does not exist.
int EntidadeAtiva(double idEntidade);
// Whether the entity is subject to the taxpayer-registry check.
bool ExigeConsultaSefazEntidade(IdEntidade entidade);
// Whether the registry check is required for the context ("ENTIDADE",
// "PEDIDO", "ROMANEIO", "EXPEDICAO", "FATSAIDA", "OCORIGINACAO",
// "FATORIGINACAO", compared exactly) in the company's sales parameters.
bool ConsultaSefazObrigatoria(const QString &contexto, CodigoEmpresa empresa, IdEntidade entidade);
// Whether the order category is active; shows why not.
bool CategoriaPedidoAtiva(double sequencialCategoriaPedido);
// The reasons why the weighing cannot serve the manifest, each followed by
// CR LF but the last kind; empty when it can.
QString ValidaPesagem(IdPesagem pesagem, SequencialRomaneio romaneio);
// Whether the user may change a manifest that the routing integration returned.
bool PodeAlterarRomaneioIntegrado(double sequencialRomaneio);

// Every occurrence of oldText replaced, left to right, inserted text not
// scanned again; case-sensitive; an empty oldText changes nothing.
QString SubstituiTexto(const QString &text, const QString &oldText, const QString &newText);
// SubstituiTexto on each line of the query's SQL.
void SubstituiNoSQL(TQuery &query, const QString &oldText, const QString &newText);
// Switches the named optional sections of the query's SQL on or off: active
// between "/*name(I)*/" and "/*name(F)*/"; inactive as one comment from
// "/*name(R)" to "name(R)*/" with its parameter colons doubled.
void AtivaSecaoSQL(TQuery &query, const QStringList &sections, bool activate);
QString AtivaSecaoTexto(const QString &sql, const QStringList &sections, bool activate);

// The host's hand-over rows of telvo.telvo_session ("*BDE*" + name), in
// n_value order, as "name=value" lines joined by CR LF; the rows are deleted.
QString ParametrosSessaoBDE();
