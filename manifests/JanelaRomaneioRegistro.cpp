// The manifest list as a window of its own, by the developer's door:
// "romaneio" opens it on the session's company and the server's day;
// "romaneio=N" then shows manifest N's company, day and situation as the
// user would pick them, refreshes and makes N the current row.

#include "RomaneioSQL.h"
#include "U_Romaneio.h"

#include "ConsultaModulo.h"
#include "ModuleRegistry.h"
#include "NumEdit.h"

#include "ComCtrls.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

namespace {

void MostraRomaneioPorNumero(TForm &form, const QString &numero)
{
    auto &lista = dynamic_cast<TF_Romaneio &>(form);
    bool numerico = false;
    const double chave = numero.toDouble(&numerico);
    const auto registro = consulta::ConsultaAberta(
        romaneio::SqlRomaneioListavel(), {{"SEQUENCIAL_ROMANEIO", numerico ? Variant(chave) : Variant()}});
    if (registro->IsEmpty())
        throw Exception(QStringLiteral("O romaneio %1 não está na lista.").arg(numero));
    lista.SelecionaEmpresa(registro->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value());
    const TDateTime dia = registro->FieldByName(QStringLiteral("DATA"))->AsDateTime().DatePart();
    lista.edtDataInicial->SetDate(dia);
    lista.edtDataFinal->SetDate(dia);
    const bool cancelado =
        registro->FieldByName(QStringLiteral("SITUACAO"))->AsString() == QLatin1String("C");
    (cancelado ? lista.rbCancelados : lista.rbAtivos)->SetChecked(true);
    lista.B_LocalizaClick(lista.B_Localiza);
    if (!lista.Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(chave)))
        throw Exception(QStringLiteral("O romaneio %1 não está na lista.").arg(numero));
}

const bool JanelaRomaneioRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("romaneio"),
                               {shell::SlotOf(F_Romaneio), MostraRomaneioPorNumero, QStringLiteral("N")});
    return true;
}();

} // namespace
