#pragma once

// "Consulta Cliente Sefaz": at a manifest's release every customer and
// consignee of its orders is looked up again at the taxpayer registry. A
// customer no longer enabled is blocked, each query is recorded as a
// customer occurrence, each order keeps its outcome, and a line per order
// and customer tells the user what was found. The caller reads bloqueado,
// sMsg and qtdeNaoConsultado afterwards, and asks validarPedidosSemConsulta
// before releasing orders that could not be looked up.
//
// Each write commits by itself, as the rows are done: what a query found
// stays recorded even when a later row fails.

#include "C_Single_Form5.h"
#include "RegistroSefaz.h"

#include "UiTypes.h"

#include <QString>

#include <memory>

class TF_SEFAZ;
class TLabel;
class TPanel;
class TProgressBar;
class TQuery;
class TRichEdit;

namespace expedicao {

// The registry lookup the check runs for each company customer (0, 1, -1,
// and 2 or 9; it may raise); the window owns one over its own hidden
// TF_SEFAZ. It also tells an answer without status (cStat) from one that
// came: no status means no answer came at all.
class ConsultaRegistro : public pedido::RegistroSefaz
{
public:
    virtual QString SituacaoRetorno() const = 0;
};

} // namespace expedicao

class TF_ExpedicaoNovoConsultaClienteSefaz : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ExpedicaoNovoConsultaClienteSefaz(TComponent *owner = nullptr);
    ~TF_ExpedicaoNovoConsultaClienteSefaz() override;

    // Checks the manifest when one of its order categories asks for it (the
    // window shows modally); otherwise clears the answers and shows nothing.
    void gerenciaConsultaClienteSefaz(double romaneio);
    // The release of orders left unverified: the user's right, then a valid
    // account typed in "Login". False when cancelled; a missing right warns
    // and aborts the caller's action.
    bool validarPedidosSemConsulta();
    void executaConsultaSefaz();

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormActivate(TObject *sender);

    // Replaces the lookup (tests script the codes the real one never gives).
    void UsaConsultaRegistro(std::unique_ptr<expedicao::ConsultaRegistro> consulta);
    // The owned registry window, while the real lookup is in use.
    TF_SEFAZ *JanelaSefaz() const { return Sefaz_; }

    TPanel *const pnlTop;
    TLabel *const lblConsultandoRomaneio;
    TProgressBar *const barraProgressoConsulta;
    TPanel *const pnlCenter;
    TRichEdit *const redtResultado;

    double romaneioConsulta = 0;
    bool bloqueado = false;
    double qtdeNaoConsultado = 0;
    QString sMsg;

private:
    struct Linha;

    void ConsultaClientesRomaneio(double romaneio);
    void ConsultaLinha(const Linha &linha);
    void ConsultaEmpresa(const Linha &linha, const QString &cabeca);
    void LimpaTela();
    void AdicionaLinhaResultado(const QString &texto, TColor cor, int estilo = 0);
    void SituacaoBloqueioCliente(QString &situacao, double cliente);
    bool RomaneioExigeConsulta(double romaneio);
    void AnotaBloqueado(double cliente);

    void GravaOcorrenciaCliente(const QString &documento, const QString &historico, const QString &resposta,
                                double cliente);
    void GravaHistoricoBloqueio(double cliente);
    void AtualizaSituacaoSefazPedido(const QString &situacao, int tipo, double pedido);

    // Run for every line: prepared on the first, kept for the rest.
    const std::unique_ptr<TQuery> Q_UltimoBloqueio_;
    const std::unique_ptr<TQuery> Q_Ocorrencia_;
    const std::unique_ptr<TQuery> Q_Bloqueio_;
    const std::unique_ptr<TQuery> Q_SituacaoPedido_;
    std::unique_ptr<expedicao::ConsultaRegistro> Consulta_;
    TF_SEFAZ *Sefaz_ = nullptr;
    // An activation handed back (by the error window, a message) does not
    // run the check again: once per showing.
    bool JaConsultou_ = false;
    bool Consultando_ = false;
};

inline const QString MsgSemPedidosConsulta = QStringLiteral("NÃO EXISTEM PEDIDOS PARA CONSULTAR");
inline const QString MsgErroConsultaSefaz = QStringLiteral("***ERRO NA CONSULTA A SEFAZ***");
