#pragma once

#include "C_PesquisaLista.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "U_PesquisaGlobal5.h"
#include "UiTypes.h"

#include <functional>

// A code box's search: the focus on the box, the shared search window over
// `sql`; the code chosen goes into the box and its exit check runs.
inline void PesquisaNoCampo(TEdit *campo, const QString &sql, const ParametrosPesquisa &parametros,
                            int resultado, int coluna, int operador, const QString &ordem,
                            const std::function<void()> &saida)
{
    if (campo->CanFocus())
        campo->SetFocus();
    const Variant v =
        F_PesquisaGlobal5->Open(sql, parametros, resultado, coluna, operador, pgWordSearch, ordem);
    if (v.IsNull())
        return;
    campo->SetText(v.ToString());
    saida();
}

// F3 in a code box clicks its search button, only while the button is
// enabled: the same rule in every box of the incident windows.
inline void ClicaComF3(int key, TSpeedButton *busca)
{
    if (key == VK_F3 && busca->Enabled())
        busca->Click();
}
