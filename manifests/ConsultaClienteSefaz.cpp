#include "ConsultaClienteSefaz.h"

#include "RomaneioRegrasSQL.h"

#include "ConsultaModulo.h"
#include "U_Login_Confirmacao.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"

namespace romaneio {

namespace {

// A user's LIBERA_PEDIDO_SEM_SINTEGRA is 1.
bool LiberaSemConsulta(const QString &usuario)
{
    return BuscaValor(QStringLiteral("TELVO_RH.FUNCIONARIO"), QStringLiteral("LIBERA_PEDIDO_SEM_SINTEGRA"),
                      QStringLiteral("USERNAME"), QString(), Variant(usuario.trimmed().toUpper()))
               .ToInt() == 1;
}

// No registry to ask: nobody is blocked and every order of the manifest
// counts as not looked up.
class ConsultaSemRegistro : public ConsultaClienteSefaz
{
public:
    explicit ConsultaSemRegistro(TComponent *dono) : Dono_(dono) {}

    void SetRomaneioConsulta(double romaneio) override { Romaneio_ = romaneio; }
    void ShowModal() override
    {
        NaoConsultados_ =
            consulta::PrimeiroValor(SqlPedidosDaCarga(), {{"SEQUENCIAL_ROMANEIO", Variant(Romaneio_)}})
                .ToDouble();
    }
    bool bloqueado() const override { return false; }
    QString sMsg() const override { return {}; }
    double qtdeNaoConsultado() const override { return NaoConsultados_; }

    // The user needs the right, then a second login, whose user needs it too:
    // the consent of someone without the right is no consent.
    bool validarPedidosSemConsulta() override
    {
        const QString semPermissao = QStringLiteral("Usuário sem permissão para Liberar Romaneio");
        if (!LiberaSemConsulta(UsuarioBanco())) {
            MessageDlg(semPermissao, mtWarning, mbOKOnly);
            return false;
        }
        F_Login_Confirmacao = CreateForm<TF_Login_Confirmacao>(Dono_);
        FormPtr<TF_Login_Confirmacao> login(F_Login_Confirmacao);
        login->ShowModal();
        if (!login->conectou)
            return false;
        if (!LiberaSemConsulta(login->current_user)) {
            MessageDlg(semPermissao, mtWarning, mbOKOnly);
            return false;
        }
        return true;
    }

private:
    TComponent *Dono_;
    double Romaneio_ = 0;
    double NaoConsultados_ = 0;
};

FabricaConsultaClienteSefaz &FabricaAtual()
{
    static FabricaConsultaClienteSefaz fabrica;
    return fabrica;
}

} // namespace

void RegistraFabricaConsultaClienteSefaz(FabricaConsultaClienteSefaz fabrica)
{
    FabricaAtual() = std::move(fabrica);
}

std::unique_ptr<ConsultaClienteSefaz> CriaConsultaClienteSefaz(TComponent *dono)
{
    if (FabricaAtual())
        if (auto consulta = FabricaAtual()(dono))
            return consulta;
    return std::make_unique<ConsultaSemRegistro>(dono);
}

} // namespace romaneio
