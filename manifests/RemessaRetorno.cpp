/*
 * Compares the lines a warehouse returns with the exported boxes and stores the outcome with the
 * shipment. ImportaRetorno first reads the layout and the reference rows; then, in one unit of
 * work, it runs the structure pass, the data pass and the totals, and stores the lines with the
 * state "F" or "D". The passes write to the tables and the totals are read back from there, so
 * results of an earlier import count again unless LimpaConferencia ran before. FechaManualmente
 * closes a shipment without any lines.
 */
#include "RemessaRetorno.h"

#include "RemessaArmazem.h"

#include "TDatabase.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <QHash>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

namespace remessa {

namespace {

QString SqlLimpaDivergencias()
{
    return QStringLiteral("DELETE /*PRG# 9721*/ FROM TELVO_VEN.REMESSA_ARMAZENAGEM_DIV "
                          "WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM");
}

QString SqlLimpaItens()
{
    return QStringLiteral("UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET PESO_CONFERIDO = 0, "
                          "CAIXA_CONFERIDO = 0 WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM");
}

QString SqlLimpaCaixas()
{
    return QStringLiteral("UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA SET CONFERIDO = 0 "
                          "WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM");
}

QString SqlInsereDivergencia()
{
    return QStringLiteral(R"(INSERT /*PRG# 9721*/ INTO TELVO_VEN.REMESSA_ARMAZENAGEM_DIV
  (ID_REMESSA_ARMAZENAGEM_DIV, ID_REMESSA_ARMAZENAGEM, TIPO, DIVERGENCIA)
VALUES (TELVO_VEN.SQ_REMESSA_ARMAZENAGEM_DIV.NEXTVAL, :ID_REMESSA_ARMAZENAGEM, :TIPO, :DIVERGENCIA))");
}

QString SqlSomaConferido()
{
    // NVL lets an item with a null figure start from 0. Each execution adds one box, so two lines
    // with the same bar code count as two boxes.
    return QStringLiteral(R"(UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM
   SET PESO_CONFERIDO = NVL(PESO_CONFERIDO, 0) + :PESO, CAIXA_CONFERIDO = NVL(CAIXA_CONFERIDO, 0) + 1
 WHERE ID_REMESSA_ARMAZENAGEM_ITEM = :ID_REMESSA_ARMAZENAGEM_ITEM)");
}

QString SqlConfereCaixa()
{
    return QStringLiteral(
        "UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA SET CONFERIDO = :CONFERIDO "
        "WHERE ID_REMESSA_ARMAZENAGEM_EXP = :ID_REMESSA_ARMAZENAGEM_EXP");
}

QString SqlTotaisConferidos()
{
    // The sums are 0 for a shipment without items. The subquery counts all the shipment's
    // divergences, including those stored through RegistraDivergencia before the import.
    return QStringLiteral(R"(SELECT /*PRG# 9721*/ NVL(SUM(CAIXA_CONFERIDO), 0) CAIXAS_CONFERIDAS,
       NVL(SUM(QUANTIDADE_EXPEDIDO), 0) CAIXAS_EXPEDIDAS, NVL(SUM(PESO_CONFERIDO), 0) PESO_CONFERIDO,
       NVL(SUM(PESO_EXPEDIDO), 0) PESO_EXPEDIDO,
       (SELECT COUNT(*) FROM TELVO_VEN.REMESSA_ARMAZENAGEM_DIV D
         WHERE D.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM) DIVERGENCIAS
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM
 WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM)");
}

QString SqlGuardaConferencia()
{
    return QStringLiteral(R"(UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM
   SET ARQUIVO_CONFERENCIA = :ARQUIVO_CONFERENCIA, SITUACAO = :SITUACAO
 WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM)");
}

// The items of the shipment's exported boxes take their expedited figures.
QString SqlConfereItensPorInteiro()
{
    // Items without an exported box are left out and keep the zeros that LimpaResultados has just
    // given them.
    return QStringLiteral(R"(UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM I
   SET PESO_CONFERIDO = PESO_EXPEDIDO, CAIXA_CONFERIDO = QUANTIDADE_EXPEDIDO
 WHERE I.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
   AND EXISTS (SELECT 1 FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E
                WHERE E.ID_REMESSA_ARMAZENAGEM_ITEM = I.ID_REMESSA_ARMAZENAGEM_ITEM))");
}

QString SqlConfereCaixasPorInteiro()
{
    return QStringLiteral("UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA SET CONFERIDO = 1 "
                          "WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM");
}

QString SqlFechaRemessa()
{
    return QStringLiteral("UPDATE /*PRG# 9721*/ TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'F' "
                          "WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM");
}

void ExecutaNaRemessa(const QString &sql, double idRemessa)
{
    ComandoRemessa(sql, {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}})->ExecSQL();
}

void LimpaResultados(double idRemessa)
{
    // Opens no unit of its own: both callers have opened one and checked the shipment's state
    // before these statements run.
    for (const QString &sql : {SqlLimpaDivergencias(), SqlLimpaItens(), SqlLimpaCaixas()})
        ExecutaNaRemessa(sql, idRemessa);
}

// ---- the layout and the reference rows

struct LayoutRetorno
{
    // Copies, not pointers, because the list from LeLayout is gone when LeLayoutRetorno returns.
    CampoLayout barra, peso;
    int tamanhoLinha = 0;
    QString fonte;
};

[[noreturn]] void Aviso(const char *texto)
{
    throw AvisoImportacao(QString::fromUtf8(texto));
}

LayoutRetorno LeLayoutRetorno(double idRemessa)
{
    const std::vector<CampoLayout> campos = LeLayout(idRemessa, LayoutArmazem::Retorno);
    if (campos.empty())
        Aviso("ATENÇÃO! É necessário informar o Layout Arquivo Retorno no Cadastro de Armazem . Por favor "
              "verifique.");
    LayoutRetorno layout;
    bool barra = false, peso = false;
    for (const CampoLayout &c : campos) {
        // The expected length of a line is the sum of all the fields' widths, not just of the two
        // kept: widths of 14, 10 and 6 give 30.
        layout.tamanhoLinha += c.tamanho;
        // When a name occurs twice, the field that comes first in the line is kept. The names must
        // match in upper case.
        if (c.nome == QLatin1String("CODIGO_BARRA") && !barra)
            layout.barra = c, barra = true;
        if (c.nome == QLatin1String("PESO_LIQUIDO") && !peso)
            layout.peso = c, peso = true;
    }
    if (!barra)
        Aviso("ATENÇÃO! É obrigatório possuir o registro CODIGO_BARRA no Layout Arquivo Retorno . Por favor "
              "verifique.");
    if (!peso)
        Aviso("ATENÇÃO! É obrigatório possuir o registro PESO_LIQUIDO no Layout Arquivo Retorno . Por favor "
              "verifique.");
    // The source SQL belongs to the record and is repeated in its fields, so the first one will
    // do; the check for an empty list above makes front() valid.
    layout.fonte = campos.front().sqlAtualizacao;
    return layout;
}

// A number of the source as the return file writes it, "." the separator.
QString TextoDoPeso(const Variant &valor)
{
    // Fifteen significant digits drop the noise of binary fractions: a sum held as
    // 0.30000000000000004 is written as 0.3.
    return valor.IsNumeric() ? QString::number(valor.ToDouble(), 'g', 15) : valor.ToString().trimmed();
}

// The weight a return line is compared with: the source's number as its
// text writes it (15 digits), or its text read as a line's weight; false
// when it is not a number.
bool PesoExportado(const Variant &valor, double &peso)
{
    if (!valor.IsNumeric())
        return LePeso(TextoDoPeso(valor), peso);
    // Writing the number with 15 digits and reading it back gives the same double as reading that
    // decimal from a line: 0.30000000000000004 becomes "0.3" and then 0.3. ConfereLinha can
    // therefore compare with != and no tolerance. Both conversions ignore the system's locale, and
    // 32 characters hold a sign, 15 digits, the point and an exponent.
    char digitos[32];
    const auto escrito =
        std::to_chars(digitos, digitos + sizeof digitos, valor.ToDouble(), std::chars_format::general, 15);
    // An infinite value would survive the trip through text, so it is refused here.
    return std::from_chars(digitos, escrito.ptr, peso).ec == std::errc() && std::isfinite(peso);
}

// The exported boxes as the source yields them, found by bar code through
// an index, the first row of a code winning.
class Referencias
{
public:
    Referencias(const QString &fonte, double idRemessa)
    {
        // The source is checked before a query is made from it, and a refusal is passed on as
        // AvisoImportacao, the same type the other layout errors of the import use.
        try {
            ConfereConsultaUnica(fonte);
        } catch (const LayoutInseguro &e) {
            throw AvisoImportacao(e.Message());
        }
        auto q = ComandoRemessa(fonte, {});
        // The parameter is optional: a source that does not name it is opened as it stands.
        if (q->Params->FindParam(QStringLiteral("ID_REMESSA_ARMAZENAGEM")))
            q->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(idRemessa);
        q->Open();
        if (!q->FindField(QStringLiteral("CODIGO_BARRA")))
            Aviso("ATENÇÃO! É obrigatório possuir o campo CODIGO_BARRA no SQL Atualização do Layout Arquivo "
                  "Retorno . Por favor verifique.");
        if (!q->FindField(QStringLiteral("PESO_LIQUIDO")))
            Aviso("ATENÇÃO! É obrigatório possuir o campo PESO_LIQUIDO no SQL Atualização do Layout Arquivo "
                  "Retorno . Por favor verifique.");
        // The fields are looked up once, before the loop; they give the values of the current row
        // as Next moves on.
        TField *barra = q->FieldByName(QStringLiteral("CODIGO_BARRA"));
        TField *peso = q->FieldByName(QStringLiteral("PESO_LIQUIDO"));
        TField *caixa = q->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM_EXP"));
        TField *item = q->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM_ITEM"));
        for (; !q->Eof(); q->Next()) {
            // The index holds a position, not a pointer, because Linhas_ may move its rows as it
            // grows. A later row with the same code is still stored, but Acha cannot reach it.
            if (const QString codigo = barra->AsString(); !Indice_.contains(codigo))
                Indice_.insert(codigo, int(Linhas_.size()));
            Linha linha{peso->Value(), false, 0, caixa->Value(), item->Value()};
            // The weight is converted once per exported row here, so that the lines compared later
            // need no conversion of the reference.
            linha.pesoLido = PesoExportado(linha.peso, linha.exportado);
            Linhas_.push_back(std::move(linha));
        }
    }

    // The weight's text is written only for a divergence's message.
    struct Linha
    {
        Variant peso;
        bool pesoLido;
        double exportado;
        Variant caixa, item;
    };

    const Linha *Acha(const QString &barra) const
    {
        const auto i = Indice_.constFind(barra);
        // The pointer stays valid as long as this object, since Linhas_ does not change after the
        // constructor. Null means that no exported box has the code.
        return i == Indice_.constEnd() ? nullptr : &Linhas_[std::size_t(*i)];
    }

private:
    QHash<QString, int> Indice_;
    std::vector<Linha> Linhas_;
};

// ---- the passes, inside the import's unit

class Importacao
{
public:
    // Keeps references to the layout, the reference rows and the progress callbacks, so all three
    // must outlive the object. The statements are made once and run again with new parameter
    // values; the shipment's key of the divergence statement is set here and does not change.
    Importacao(double idRemessa, const LayoutRetorno &layout, const Referencias &referencias,
               const Acompanhamento &acompanha)
        : Layout_(layout), Referencias_(referencias), Acompanha_(acompanha),
          Divergencia_(
              ComandoRemessa(SqlInsereDivergencia(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}})),
          Soma_(ComandoRemessa(SqlSomaConferido(), {})), Caixa_(ComandoRemessa(SqlConfereCaixa(), {})),
          SomaPeso_(Soma_->ParamByName(QStringLiteral("PESO"))),
          SomaItem_(Soma_->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM_ITEM"))),
          CaixaConferido_(Caixa_->ParamByName(QStringLiteral("CONFERIDO"))),
          CaixaChave_(Caixa_->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM_EXP")))
    {}

    // Registers lines of the wrong length but removes none: Dados still reads them, so one bad
    // line can yield divergences in both passes.
    void Estrutura(const QStringList &linhas)
    {
        Acompanha_.status(QStringLiteral("Verificando integridade da estrutura do arquivo..."));
        Acompanha_.maximo(int(linhas.size()));
        for (int n = 0; n < linhas.size(); ++n) {
            if (linhas[n].size() != Layout_.tamanhoLinha)
                Registra(QStringLiteral("A Linha %1 não possui %2 caracteres.")
                             .arg(n + 1)
                             .arg(Layout_.tamanhoLinha),
                         "O");
            Acompanha_.avanca();
        }
    }

    void Dados(const QStringList &linhas)
    {
        Acompanha_.status(QStringLiteral("Importando os dados do arquivo..."));
        Acompanha_.maximo(int(linhas.size()));
        for (int n = 0; n < linhas.size(); ++n) {
            ConfereLinha(n + 1, linhas[n]);
            Acompanha_.avanca();
        }
    }

    void Registra(const QString &texto, const char *tipo)
    {
        Divergencia_->ParamByName(QStringLiteral("TIPO"))->SetAsString(QString::fromLatin1(tipo));
        Divergencia_->ParamByName(QStringLiteral("DIVERGENCIA"))->SetAsString(texto);
        Divergencia_->ExecSQL();
    }

private:
    static QString Campo(const QString &linha, const CampoLayout &c)
    {
        // Positions count from 1 and mid counts from 0: position 15 with width 10 takes the
        // characters at 14 to 23. On a line that is too short the result is what remains of the
        // field, or empty.
        return linha.mid(c.posicaoInicial - 1, c.tamanho).trimmed();
    }

    void ConfereLinha(int n, const QString &linha)
    {
        const QString barra = Campo(linha, Layout_.barra);
        const Referencias::Linha *ref = Referencias_.Acha(barra);
        if (!ref) {
            // Without a reference row there is no item or box to update, so the line leaves
            // nothing but this divergence.
            Registra(QStringLiteral("Linha %1, Código de Barra %2 não localizado no Arquivo de Exportação.")
                         .arg(n)
                         .arg(barra),
                     "A");
            return;
        }
        const QString texto = Campo(linha, Layout_.peso);
        double peso = 0;
        const bool pesoLido = LePeso(texto, peso);
        int conferido = 1;
        // Either side may be unreadable. With "12,5" in the line, LePeso fails, this divergence
        // and the one further down are both stored, and the box is marked 0. When the exported
        // weight alone is unreadable, one is stored.
        if (!pesoLido || !ref->pesoLido) {
            Registra(QStringLiteral(
                         "Linha %1, Campo Peso %2 diferente do Peso do arquivo de Exportação (%3). Erro de "
                         "Conversão")
                         .arg(n)
                         .arg(texto, TextoDoPeso(ref->peso)),
                     "O");
            conferido = 0;
        } else if (peso != ref->exportado) {
            // The comparison is by number, not by text, so "12.50" agrees with an exported 12.5.
            // The message shows the line's own text beside the exported weight.
            Registra(QStringLiteral(
                         "Linha %1, Campo Peso Líquido %2 diferente do Peso do arquivo de Exportação (%3).")
                         .arg(n)
                         .arg(texto, TextoDoPeso(ref->peso)),
                     "O");
            conferido = 0;
        }
        if (!pesoLido)
            Registra(QStringLiteral("Linha %1, Campo Peso %2. Erro de conversão.").arg(n).arg(texto), "O");
        // The item takes the weight that was read and one box even when the weight differs, so the
        // totals reflect what the warehouse returned; an unreadable weight adds 0.
        SomaPeso_->SetAsFloat(pesoLido ? peso : 0);
        SomaItem_->SetValue(ref->item);
        Soma_->ExecSQL();
        // This sets the mark rather than adding to it: when a box appears in two lines, the last
        // one decides.
        CaixaConferido_->SetAsFloat(conferido);
        CaixaChave_->SetValue(ref->caixa);
        Caixa_->ExecSQL();
    }

    const LayoutRetorno &Layout_;
    const Referencias &Referencias_;
    const Acompanhamento &Acompanha_;
    // Must stay declared before the parameter pointers: members are initialised in the order of
    // declaration, and the pointers are taken from these queries.
    std::unique_ptr<TQuery> Divergencia_, Soma_, Caixa_;
    // Each line's parameters, found once.
    TParam *SomaPeso_, *SomaItem_, *CaixaConferido_, *CaixaChave_;
};

// The totals over the items (kilograms to the gram); the divergences counted.
int ConfereTotais(double idRemessa, Importacao &importacao)
{
    // Must run after both passes, because it reads the sums and the divergences they stored.
    auto t = AbreRemessa(SqlTotaisConferidos(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}});
    const auto numero = [&](const char *c) { return t->FieldByName(QString::fromLatin1(c))->AsFloat(); };
    int divergencias = int(numero("DIVERGENCIAS"));
    const auto confere = [&](bool confere, const char *texto) {
        if (confere)
            return;
        importacao.Registra(QString::fromUtf8(texto), "A");
        // The stored count was read before this row was added, so it is raised by hand: 3 stored
        // divergences and a wrong box total give 4.
        ++divergencias;
    };
    confere(numero("CAIXAS_CONFERIDAS") == numero("CAIXAS_EXPEDIDAS"),
            "A Quantidade Total de Caixas Expedido não confere com a Quantidade Total de Caixas Conferido.");
    // Rounding to whole grams absorbs the small errors of adding fractions: 10.0004 and 10 both
    // give 10000 and agree, while 10.0006 gives 10001 and does not.
    confere(qRound64(numero("PESO_CONFERIDO") * 1000) == qRound64(numero("PESO_EXPEDIDO") * 1000),
            "O Peso Total Caixas Expedido não confere com o Peso Total de Caixas Conferido.");
    return divergencias;
}

QString TextoDoArquivo(const QStringList &linhas)
{
    QString texto;
    // The last line gets its CR LF too, and no lines give an empty text.
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    return texto;
}

} // namespace

// Leaves SITUACAO and ARQUIVO_CONFERENCIA alone, so a shipment in "D" stays there until an import
// or a manual closing sets its state.
void LimpaConferencia(double idRemessa)
{
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    ConfereSituacao(idRemessa, {"T", "D"});
    LimpaResultados(idRemessa);
    unidade.Commit();
}

// Opens no unit of its own. A divergence stored here counts in the next import's total and by
// itself leads to "D"; it has to come after LimpaConferencia, which would delete it.
void RegistraDivergencia(double idRemessa, const QString &texto, const QString &tipo)
{
    ComandoRemessa(SqlInsereDivergencia(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)},
                                            {"TIPO", Variant(tipo)},
                                            {"DIVERGENCIA", Variant(texto)}})
        ->ExecSQL();
}

bool LePeso(const QString &texto, double &peso)
{
    QLocale c = QLocale::c();
    // With the C locale the point is the decimal separator; rejecting group separators makes
    // "1,234" an error instead of 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    peso = c.toDouble(texto.trimmed(), &ok);
    // The number also has to be finite. On failure peso has still been overwritten, so callers
    // must go by the result.
    return ok && std::isfinite(peso);
}

ResultadoRetorno ImportaRetorno(double idRemessa, const QStringList &linhas, const Acompanhamento &acompanha)
{
    // The layout and the reference rows are read before the unit opens, so a warning about either
    // comes before anything is written.
    const LayoutRetorno layout = LeLayoutRetorno(idRemessa);
    const Referencias referencias(layout.fonte, idRemessa);
    // Blank lines are left out of both passes, and the line numbers in the messages count the
    // filled lines: after one blank line, the file's third line is "Linha 2".
    QStringList preenchidas;
    for (const QString &l : linhas)
        if (!l.trimmed().isEmpty())
            preenchidas << l;
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    ConfereSituacao(idRemessa, {"T", "D"});
    Importacao importacao(idRemessa, layout, referencias, acompanha);
    importacao.Estrutura(preenchidas);
    importacao.Dados(preenchidas);
    ResultadoRetorno r;
    r.divergencias = ConfereTotais(idRemessa, importacao);
    // A single divergence is enough for "D", which is among the states named in the check above,
    // so the shipment can be imported again; "F" is not among them.
    r.situacao = r.divergencias == 0 ? QStringLiteral("F") : QStringLiteral("D");
    acompanha.status({});
    acompanha.maximo(0);
    // Stores the lines as received, blank ones included, together with the state, so the two
    // change in one statement.
    ComandoRemessa(SqlGuardaConferencia(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)},
                                            {"ARQUIVO_CONFERENCIA", Variant(TextoDoArquivo(linhas))},
                                            {"SITUACAO", Variant(r.situacao)}})
        ->ExecSQL();
    unidade.Commit();
    return r;
}

void FechaManualmente(double idRemessa)
{
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    ConfereSituacao(idRemessa, {"T", "D"});
    // Clearing comes first: it deletes the divergences and sets the figures to 0, and after the
    // full figures were set it would wipe them out.
    LimpaResultados(idRemessa);
    for (const QString &sql : {SqlConfereItensPorInteiro(), SqlConfereCaixasPorInteiro(), SqlFechaRemessa()})
        ExecutaNaRemessa(sql, idRemessa);
    unidade.Commit();
}

} // namespace remessa
