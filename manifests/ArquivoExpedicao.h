#pragma once

// A customer's shipping file: the rows of an order's shipping data written
// in the layout's kind ("T", "P", "I" separated text, "F" fixed width, "E"
// CSV with a header, "J" JSON), each field by its format text. No widget
// here; TF_RomaneioArquivoExpedicao drives it.

#include "ArquivoExpedicaoSQL.h"

#include "Exceptions.h"
#include "Variant.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class TDataSet;
class TQuery;

namespace romaneio {

// The text of any failure: a module error's message, else the server's.
QString TextoDaFalhaExpedicao(const std::exception &erro);

// "3 - Produto": the field in hand, for the message of its format problem.
QString PosicaoCampoExpedicao(int posicao, const QString &descricao);

// A field whose value could not be written: `campo` names it by position
// and description, the message is the cause's.
class ECampoExpedicao : public Exception
{
public:
    ECampoExpedicao(const QString &campo, const QString &erro) : Exception(erro), campo(campo) {}
    QString campo;
};

// The three formatting steps the database does.
class BlocosFormatoExpedicao
{
public:
    virtual ~BlocosFormatoExpedicao() = default;
    // TO_CHAR of the value with "FM" and the mask, padded to and cut at
    // the mask's length, trimmed.
    virtual QString TextoNumero(const Variant &valor, const QString &mascara) = 0;
    // A "DD/MM/YYYY HH24:MI:SS" text in the mask's model.
    virtual QString TextoHora(const QString &valor, const QString &mascara) = 0;
    // The text filled with blanks to the length, or cut at it.
    virtual QString TextoPreenchido(const QString &valor, int tamanho) = 0;
};

// The blocks on the module's database: each statement prepared once, and
// each value and mask asked once per run (a file repeats them row after row).
class BlocosFormatoBanco : public BlocosFormatoExpedicao
{
public:
    BlocosFormatoBanco();
    ~BlocosFormatoBanco() override;
    QString TextoNumero(const Variant &valor, const QString &mascara) override;
    QString TextoHora(const QString &valor, const QString &mascara) override;
    QString TextoPreenchido(const QString &valor, int tamanho) override;

private:
    QString Pergunta(TQuery &q, const QString &chave, const Variant &valor, const char *nome,
                     const Variant &segundo);

    std::unique_ptr<TQuery> numero_;
    std::unique_ptr<TQuery> hora_;
    std::unique_ptr<TQuery> preenchido_;
    QHash<QString, QString> respostas_;
};

// The mask the number text gives the database: "," as "." and no "FM".
QString MascaraNumeroExpedicao(const QString &formato);

// The data view's columns, and those that hold numbers.
struct ColunasDadosExpedicao
{
    QStringList nomes;
    QStringList numericas;
};
ColunasDadosExpedicao LeColunasDadosExpedicao();

// The order's shipping data for the layout, open. The data statement
// itself works out the number texts of the numeric fields, for every row
// at once; when the database refuses a field's mask there, the data comes
// without them, so the value in trouble names its own field.
std::unique_ptr<TQuery> AbreDadosExpedicao(QChar tipo, const QList<CampoLayoutExpedicao> &campos,
                                           const ColunasDadosExpedicao &colunas, const Variant &pedido);

// ".txt", ".csv" or ".json"; empty for a kind that writes no file.
QString ExtensaoArquivoExpedicao(QChar tipo);

// The file of the open shipping data (one column per field, in the
// fields' order) in the kind; every line ends with CR LF, text kinds in the
// files' 8-bit code page. A value that cannot be written raises
// ECampoExpedicao for its field.
QByteArray ArquivoExpedicao(QChar tipo, const QList<CampoLayoutExpedicao> &campos, TDataSet &dados,
                            BlocosFormatoExpedicao &blocos);

// JSON's string: quotes, backslash, control characters and everything
// beyond ASCII escaped, so the file reads the same in any code page.
QString TextoJson(const QString &texto);

} // namespace romaneio
