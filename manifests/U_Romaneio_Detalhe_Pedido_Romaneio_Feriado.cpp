/*
 * Lists the holidays that concern two sets of orders, the candidates and the load, in one modal
 * window. The constructor builds a grid over each of two queries but gives them no SQL. Mostra has
 * AbreFeriados derive that SQL from the current text of the caller's queries, copy their parameter
 * values and open the result, and only then shows the window. A change of filter in the calling
 * window is thus picked up at the next call of Mostra.
 */
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"

#include "CamposLeitura.h"
#include "RomaneioMontagemSQL.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado *F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = nullptr;

namespace {

const romaneio::ColunaDeLeitura ColunasFeriado[] = {
    {"DATA", "Data", 80},
    {"CIDADE", "Cidade", 170},
    {"FERIADO", "Feriado", 190},
};

} // namespace

// The members are initialised in the order of their declaration: each query before the data source
// built on it, and the public pointers last, since they are taken from the owning ones.
// Destruction runs backwards, so a data source goes before its query.
TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado(TComponent *owner)
    : TF_Single_Form(owner), Q_FeriadosDisponiveis_(ModuleQuery()),
      DS_FeriadosDisponiveis_(std::make_unique<TDataSource>(Q_FeriadosDisponiveis_.get())),
      Q_FeriadosCarga_(ModuleQuery()),
      DS_FeriadosCarga_(std::make_unique<TDataSource>(Q_FeriadosCarga_.get())),
      Q_FeriadosDisponiveis(Q_FeriadosDisponiveis_.get()),
      DS_FeriadosDisponiveis(DS_FeriadosDisponiveis_.get()), Q_FeriadosCarga(Q_FeriadosCarga_.get()),
      DS_FeriadosCarga(DS_FeriadosCarga_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe_Pedido_Romaneio_Feriado"));
    SetCaption(QStringLiteral("Feriados"));
    SetBounds(0, 0, 484, 401);
    gbDisponiveis = CriaControle<TGroupBox>(this, this, "gbDisponiveis", 0, 40, 484, 180);
    gbDisponiveis->SetCaption(QStringLiteral("Pedidos Disponíveis"));
    gbDisponiveis->SetAlign(alTop);
    gbCarga = CriaControle<TGroupBox>(this, this, "gbCarga", 0, 220, 484, 180);
    gbCarga->SetCaption(QStringLiteral("Carga"));
    gbCarga->SetAlign(alClient);
    const std::pair<TGroupBox *, TDataSource *> listas[] = {{gbDisponiveis, DS_FeriadosDisponiveis},
                                                            {gbCarga, DS_FeriadosCarga}};
    // Addresses of the grid members, in the same order as `listas`, so that one loop can fill
    // both.
    TcxGrid **grades[] = {&grdDisponiveis, &grdCarga};
    for (int i = 0; i < 2; ++i) {
        auto *grade = CriaControle<TcxGrid>(this, listas[i].first, i == 0 ? "grdDisponiveis" : "grdCarga", 0,
                                            0, 480, 160);
        grade->SetAlign(alClient);
        romaneio::CriaVisaoDeLeitura(grade, this, listas[i].second, ColunasFeriado);
        *grades[i] = grade;
    }
}

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::~TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado()
{
    // The global is cleared only if it points to this instance; another window stays reachable.
    if (F_Romaneio_Detalhe_Pedido_Romaneio_Feriado == this)
        F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = nullptr;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::Mostra(const TQuery &candidatos, const TQuery &carga,
                                                         const Variant &dataSaida, const Variant &empresa)
{
    romaneio::AbreFeriados(*Q_FeriadosDisponiveis, candidatos, dataSaida, empresa);
    romaneio::AbreFeriados(*Q_FeriadosCarga, carga, dataSaida, empresa);
    // Keeps the position and restores the size, undoing any resizing since the last showing.
    SetBounds(Left(), Top(), 484, 401);
    ShowModal();
}

void romaneio::AbreFeriados(TQuery &feriados, const TQuery &lista, const Variant &dataSaida,
                            const Variant &empresa)
{
    feriados.Close();
    feriados.SQL->SetText(SqlFeriadosDaLista(lista.SQL->Text()));
    // The new text brings its own parameters, so values are copied after SetText. A name the
    // holiday query lacks is skipped.
    for (int i = 0; i < lista.Params->Count(); ++i) {
        const TParam *p = lista.Params->Items(i);
        if (TParam *mesmo = feriados.Params->FindParam(p->Name))
            mesmo->SetValue(p->Value());
    }
    // Set after the copy, so these two win over parameters of the same name in the list.
    feriados.ParamByName(QStringLiteral("DATA_SAIDA"))->SetValue(dataSaida);
    feriados.ParamByName(QStringLiteral("EMPRESA_FERIADO"))->SetValue(empresa);
    feriados.Open();
}
