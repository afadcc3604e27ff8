#pragma once

// The re-invoicing benches that run inside the record window: dialogs that
// answer every confirmation Yes, and report 1 opened from the incident list
// as the user opens it, with the benchmarks run while its record window is
// up.

#include "U_BoletimOcorrencia.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "Dialogs.h"
#include "TApplication.h"
#include "TQuery.h"
#include "U_PesquisaGlobal5.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace refatbench {

// Confirmations answered Yes, the rest OK.
class SimDialogs : public IDialogs
{
public:
    int Message(const MessageRequest &request) override
    {
        for (int b : request.buttons)
            if (b == mrYes)
                return mrYes;
        // A refusal means the bench's data is not what the windows need.
        std::fprintf(stderr, "message: %s\n", request.text.toUtf8().constData());
        return mrOk;
    }
    std::optional<QString> Input(const InputRequest &) override { return std::nullopt; }
    std::optional<QString> ChooseFile(const FileRequest &) override { return std::nullopt; }
    bool Print(const PrintRequest &) override { return false; }
};

// Runs the benchmarks inside the record window of report 1 (`janela` while
// they run); any other modal window, a dialog of the record window, gets
// `noDialogo` when set; `antes`, when set, runs in the window first.
inline void NaJanelaDoBoletim(RatioReporter &reporter, TF_BoletimOcorrenciaDetalhe *&janela,
                              const std::function<void(TForm &)> &noDialogo,
                              const std::function<void()> &antes = {})
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    SimDialogs dialogos;
    SetDialogs(&dialogos);
    FormPtr<TF_BoletimOcorrencia> lista(CreateForm<TF_BoletimOcorrencia>());
    lista->Show();
    Application.SetModalHook([&](TForm *form) {
        if (auto *detalhe = dynamic_cast<TF_BoletimOcorrenciaDetalhe *>(form)) {
            janela = detalhe;
            if (antes)
                antes();
            benchmark::RunSpecifiedBenchmarks(&reporter);
            if (detalhe->MainTable)
                detalhe->MainTable->Cancel();
            detalhe->SetModalResult(mrCancel);
            return;
        }
        if (noDialogo)
            noDialogo(*form);
    });
    lista->B_AlteraClick(nullptr);
    Application.SetModalHook(nullptr);
    SetDialogs(nullptr);
}

} // namespace refatbench
