#pragma once

// A folder's bench executable holds the benches of its files side by side.
// Each bench (a part: one file, or files sharing one main) registers its
// benchmarks as "<part>/<name>" and its main under the part's name. The
// executable's main (bench_main.cpp) runs each part the filter selects in a
// process of its own, so that a part sets its data up only when it runs and
// two parts' databases never meet (the data layer's "Data_Base" is one per
// process).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

using PrincipalDoBench = int (*)(int argc, char **argv);

struct ParteDoBench
{
    PrincipalDoBench principal = nullptr;
    std::vector<std::string> nomes; // "<part>/<name>" of its benchmarks
};

// Every part linked into the executable, by name.
inline std::map<std::string, ParteDoBench> &PartesDoBench()
{
    static std::map<std::string, ParteDoBench> partes;
    return partes;
}

// "<parte>/<nome>", kept among the part's benchmarks.
inline std::string NomeNaParte(const char *parte, const char *nome)
{
    std::string completo = std::string(parte) + "/" + nome;
    PartesDoBench()[parte].nomes.push_back(completo);
    return completo;
}

// A part's main, registered at start-up: `static const RegistroDeParte
// registro("boletim", Principal);` after the function.
struct RegistroDeParte
{
    RegistroDeParte(const char *parte, PrincipalDoBench principal)
    {
        PartesDoBench()[parte].principal = principal;
    }
};

// BENCHMARK under the part's name: BOLETIM_BENCHMARK("boletim", ListFirstPage)->Unit(...).
#define BOLETIM_BENCHMARK(parte, funcao) BENCHMARK(funcao)->Name(NomeNaParte(parte, #funcao))
