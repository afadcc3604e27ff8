#pragma once

// The taxpayer-registry window "Consulta Cadastro". Its query is mostly run
// without showing it: ConsultaCNPJ asks the state registry whether a company
// customer (CNPJ and state) is an enabled taxpayer and leaves the answer in
// XMLCadastro; answers are kept a day in TELVO.CACHE_CADASTRO.
//
// The registry is reached per the current company's TELVO_NFE.PARAMETROS:
// through the company's e-document manager (an HTTP GET; "M" with the
// authentication headers, any other value but "N" without them) or, for
// "N", straight at the state's service with the company's certificate
// (ConsultaCadastroNFe.h). Nothing raises out of ConsultaCNPJ.
//
// Shown through ConsultaNovoCNPJ, the window lets the user pick the state,
// query, have the registry's postal code checked at the postal-code service
// (its own TF_CEP) and confirm the registry address or the postal code's.

#include "CadastroSefaz.h"

#include "HttpClient.h"
#include "TForm.h"

#include <QString>

#include <memory>

class TButton;
class TComboBox;
class TQuery;
class TEdit;
class TF_CEP;
class TLabel;
class TPanel;
class TRadioButton;

class TF_SEFAZ : public TForm
{
    Q_OBJECT
public:
    explicit TF_SEFAZ(TComponent *owner = nullptr);
    ~TF_SEFAZ() override;

    // 0 enabled, 1 not enabled, -1 no decisive answer. The parameters are
    // always those of the connection's current company.
    int ConsultaCNPJ(double CodigoEmpresa, const QString &CNPJ, const QString &UF);
    // Empties XMLCadastro and sets _Resultado to -1.
    void Inicializa(double CodigoEmpresa);
    QString NomeDocumento() const;
    bool FindString(const QString &sSubString, const QString &sString) const;
    QString GetValueTag(const QString &sTag, const QString &sXML) const;
    // Shows the window for the CNPJ; returns _Resultado: -1 no decisive
    // answer, 0 postal code found (or enabled without one), 1 not enabled
    // without one, 3 postal code not found, 9 postal-code service failed.
    int ConsultaNovoCNPJ(double CodigoEmpresa, const QString &CNPJ);

    void FormCreate(TObject *sender);
    void FormShow(TObject *sender);
    void FormDestroy(TObject *sender);
    void cmbUFKeyPress(TObject *sender, QChar &key);
    void cxButton1Click(TObject *sender);
    void b_confirmarClick(TObject *sender);

    TLabel *const Label1;
    TComboBox *const cmbUF;
    TLabel *const LTipoDocumento;
    TEdit *const edDocumento;
    TButton *const cxButton1;
    TLabel *const Label3;
    TLabel *const LProgresso;
    TPanel *const Panel1;
    TLabel *const Label4;
    TLabel *const L_nome;
    TLabel *const Label5;
    TRadioButton *const R_endereco1;
    TLabel *const Label6;
    TLabel *const L_cep;
    TRadioButton *const R_endereco2;
    TButton *const b_confirmar;

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = tdCNPJ;
    QString _Documento;
    int _Resultado = 0;
    int v_Height = 0;
    TXMLCadastro XMLCadastro;
    // The postal-code window, owned by the application, freed with this one.
    TF_CEP *_F_CEP = nullptr;

    // The window's HTTP client; it repaints the window while a call waits.
    http::Client IdHTTP1;
    // How long the manager's answer may take, in milliseconds.
    int TempoRespostaManagerMs = 12000;

private:
    struct Parametros;

    // Prepared once, opened for each query.
    std::unique_ptr<TQuery> Q_Parametros_;
    std::unique_ptr<TQuery> Q_Cache_;

    void ExecutaConsultaCadastro(const QString &Documento, const QString &UF, TXMLCadastro &Cadastro);
    // Steps of the query, in order.
    // The company's parameter row opened; false (the reason in `cadastro`)
    // without one. Its fields are read only when a request is sent: a cached
    // answer needs none of them.
    bool AbreParametros(TXMLCadastro &cadastro);
    Parametros LeParametros() const;
    QString LeCache(const QString &documento, const QString &uf);
    http::Request RequisicaoManager(const Parametros &parametros, const QString &documento,
                                    const QString &uf) const;
    QString ObtemResposta(const Parametros &parametros, const QString &documento, const QString &uf);
    void GravaCache(const QString &documento, const QString &uf, const QString &resposta);
    void LeResposta(const QString &resposta, TXMLCadastro &cadastro);
    void CompletaCidade(const cadastro::TagsDoTexto &entrada, TXMLCadastro &cadastro);

    int ResultadoUmaEntrada(TXMLCadastro &&lido);
    int ResultadoVariasEntradas(const QString &cnpj);
    void MostraEndereco();
    // The registry's postal code checked at the postal-code service.
    void ValidaCep();
    void MostraProgresso(const QString &texto);
    // No usable answer: the status emptied, the reason kept, the progress
    // label says the connection failed.
    void Falhou(const QString &motivo);
};
