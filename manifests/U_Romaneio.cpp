#include "U_Romaneio.h"

#include "CamposLeitura.h"
#include "RomaneioSQL.h"
#include "U_Romaneio_Detalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "TDataSource.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_Romaneio *F_Romaneio = nullptr;

namespace {

const romaneio::ColunaDeLeitura ColunasListaRomaneio[] = {
    {"SEQUENCIAL_ROMANEIO", "Número", 80},
    {"DATA", "Data", 90},
    {"DATA_SAIDA", "Saída", 90},
    {"PLACA_VEICULO", "Placa", 90},
    {"RAZAO_SOCIAL_TRANSPORTADORA", "Transportadora", 220},
    {"MOTORISTA_NOME", "Motorista", 200},
};

} // namespace

TF_Romaneio::TF_Romaneio(TComponent *owner)
    : TF_EntryGrid2(owner), Q_Romaneio_(ModuleQuery(romaneio::SqlListaRomaneio())),
      DS_Romaneio_(std::make_unique<TDataSource>(Q_Romaneio_.get())), Q_Romaneio(Q_Romaneio_.get()),
      DS_Romaneio(DS_Romaneio_.get())
{
    SetName(QStringLiteral("F_Romaneio"));
    SetCaption(QStringLiteral("Romaneios"));
    SetBounds(0, 0, 820, 420);
    Q_Romaneio->Name = QStringLiteral("Q_Romaneio");
    MainTable = Q_Romaneio;
    CriaGrade();
    Detalhe_ = CreateForm<TF_Romaneio_Detalhe>(this);
    Detalhe_->SetLista(this);
}

TF_Romaneio::~TF_Romaneio()
{
    if (F_Romaneio == this)
        F_Romaneio = nullptr;
}

void TF_Romaneio::CriaGrade()
{
    cxGrid1 = CriaControle<TcxGrid>(this, this, "cxGrid1", 0, 40, 820, 380);
    cxGrid1->SetAlign(alClient);
    cxGridTV = romaneio::CriaVisaoDeLeitura(cxGrid1, this, DS_Romaneio, ColunasListaRomaneio);
}

void TF_Romaneio::AtribuiParametrosLista()
{
    auto param = [this](const char *nome) { return Q_Romaneio->ParamByName(QString::fromLatin1(nome)); };
    if (OrigemAcesso == 1) {
        // One manifest: its company, its day and its number.
        param("CODIGO_EMPRESA")->SetAsFloat(vCodEmpresa);
        param("DATA_INICIAL")->SetAsDateTime(vDataRomaneio.DatePart());
        param("DATA_FINAL")->SetAsDateTime(vDataRomaneio.DatePart());
        param("SEQUENCIAL_ROMANEIO")->SetAsFloat(vSequencialRomaneio);
        return;
    }
    const TDateTime hoje = DataHoraServidor().DatePart();
    param("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    param("DATA_INICIAL")->SetAsDateTime(hoje);
    param("DATA_FINAL")->SetAsDateTime(hoje);
    param("SEQUENCIAL_ROMANEIO")->Clear();
}

void TF_Romaneio::B_AlteraClick(TObject *sender)
{
    TF_EntryGrid2::B_AlteraClick(sender);
    if (!Q_Romaneio->Active() || Q_Romaneio->IsEmpty())
        return;
    F_Romaneio_Detalhe = Detalhe_;
    Detalhe_->ConsultaRegistro(Q_Romaneio);
}
