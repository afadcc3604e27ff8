#pragma once

// The shipment windows' code fields: F3 clicks the field's search button
// while it is enabled; the search puts the focus on the field, opens the
// shared search window, writes the value chosen into the field's column
// and runs the field's exit check.

#include "C_PesquisaLista.h"
#include "U_PesquisaGlobal5.h"

#include "ExtCtrls.h"
#include "TField.h"
#include "UiTypes.h"

#include <functional>

namespace remessa {

inline void BuscaComF3(int key, TSpeedButton *busca, const TNotifyEvent &clique)
{
    if (key == VK_F3 && busca->Enabled())
        clique(busca);
}

inline void PesquisaNoCampo(TWinControl *campo, TField *coluna, const QString &sql,
                            const ParametrosPesquisa &parametros, int resultado, int colunaPadrao,
                            const QString &ordem, const std::function<void()> &saida)
{
    if (!F_PesquisaGlobal5)
        return;
    if (campo->CanFocus())
        campo->SetFocus();
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql, parametros, resultado, colunaPadrao, 3, pgWordSearch, ordem);
    if (escolhido.IsNull())
        return;
    coluna->SetValue(escolhido);
    saida();
}

} // namespace remessa
