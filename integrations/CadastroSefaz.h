#pragma once

// The taxpayer-registry answer as text: the kinds of document, the parsed
// record, and the rules that read an answer (tags, decoded texts, a
// registry entry, the manager's failure texts). No database, no widget.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

// "CNPJ", "IE", "CPF".
QString NomeTipoDocumento(TTipoDocumentoConsulta tipo);

// The parsed answer; `XML` is the answer text as received or cached.
struct TXMLCadastro
{
    QString XML;
    QString SituacaoRetorno;  // cStat; empty when no usable answer came
    QString MotivoRetorno;    // xMotivo, or what failed
    QString SituacaoCadastro; // cSit: "1" enabled
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco; // xLgr, then ", " and xCpl when there is one
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

namespace cadastro {

// Whether `sub` occurs in `text`, case-sensitive.
bool FindString(const QString &sub, const QString &text);
// The text between the first "<tag>" and the first "</tag>" of `xml`;
// empty when either is missing. A start tag with attributes does not match.
QString GetValueTag(const QString &tag, const QString &xml);

// The tags of one text found in a single pass, for reading many tags of
// one answer: the first "<name>" and "</name>" of every name.
class TagsDoTexto
{
public:
    explicit TagsDoTexto(const QString &xml);
    // The marks point into the text it keeps.
    TagsDoTexto(const TagsDoTexto &) = delete;
    TagsDoTexto &operator=(const TagsDoTexto &) = delete;

    const QString &Texto() const { return Xml_; }
    // As GetValueTag(tag, Texto()).
    QString Valor(QStringView tag) const;
    // Whether "<tag>" occurs.
    bool Tem(QStringView tag) const { return Posicao(tag) >= 0; }

private:
    struct Marca
    {
        QStringView nome;
        qsizetype posicao = -1;
    };
    // Open addressing; a text with more names than fit reads by scanning.
    static constexpr int Vagas = 128;
    static constexpr int MaisNomes = Vagas * 3 / 4;

    QString Xml_;
    std::array<Marca, Vagas> Marcas_{};
    int Nomes_ = 0;

    Marca &Vaga(QStringView nome);
    const Marca &Vaga(QStringView nome) const { return const_cast<TagsDoTexto *>(this)->Vaga(nome); }
    // Where "<nome>" first begins; -1 when it does not occur.
    qsizetype Posicao(QStringView nome) const;
};

// XML and HTML character references turned into their characters
// ("&amp;" "&lt;" "&gt;" "&quot;" "&apos;", "&#233;", "&#xE9;"); anything
// else stays as written.
QString Decodifica(const QString &text);

// The manager answers a failure with a plain text holding one of these.
bool TextoDeFalha(const QString &resposta);
// The failure text without "EspdManNFeException", "EXCEPTION", "|" and ";"
// (each ignoring case).
QString MotivoDaFalha(const QString &resposta);

// Why `resposta` is not a registry answer one can read (not well-formed
// XML, cut short, a document of some other kind, no status); empty when it
// is one.
QString ProblemaNaResposta(const QString &resposta);

// The fields of one registry entry (the content of an infCad element):
// situation, names, registrations, state, regime and activity. `Endereco`
// and the rest of the address are apart (PreencheEndereco).
void PreencheEntrada(const TagsDoTexto &entrada, TXMLCadastro &cadastro);
// The address of an entry; `Cidade` from xMun when "<xMun>" is present,
// else empty (the caller looks a "-" or empty city up by `CodigoMunicipio`).
void PreencheEndereco(const TagsDoTexto &entrada, TXMLCadastro &cadastro);
QString CodigoMunicipio(const TagsDoTexto &entrada);
// Whether the city of a parsed entry is to be looked up by its code.
bool CidadePorCodigo(const QString &cidade, const TagsDoTexto &entrada);

// "12345678" -> "12345-678": a "-" before the sixth character of a
// non-empty postal code.
QString CepComHifen(const QString &cep);

// The elements "<infCad>...</infCad>" of an answer, in document order.
QStringList EntradasDoCadastro(const QString &resposta);

// The manager's address: host and port, with the plain-HTTP scheme put in
// front of a host (trimmed) that does not begin with "http".
QString EnderecoManager(const QString &host, const QString &porta);

} // namespace cadastro
