// The main of a folder's bench executable (BenchParte.h):
//
//   bench_x [benchmark flags]               every part with a benchmark the filter selects,
//                                           each in a process of its own, one after the other
//   bench_x --bench-part=NAME [flags]       that part alone, in this process
//   bench_x --bench-parts                   the names of its parts, one a line
//
// --benchmark_filter selects by "<part>/<name>"; a part runs only its own
// benchmarks among those the filter selects.

#include "BenchParte.h"
#include "RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string FiltroFlag = "--benchmark_filter=";
const std::string ParteFlag = "--bench-part=";

bool ComecaCom(const std::string &texto, const std::string &inicio)
{
    return texto.compare(0, inicio.size(), inicio) == 0;
}

// The value of `--flag=value` among the arguments, else empty.
std::string ValorDe(const std::vector<std::string> &args, const std::string &flag)
{
    for (const std::string &a : args)
        if (ComecaCom(a, flag))
            return a.substr(flag.size());
    return {};
}

// Whether the benchmark library's filter (a regular expression; "-" before
// it negates it, empty or "all" selects all) selects `nome`.
bool Seleciona(const std::string &filtro, const std::string &nome)
{
    if (filtro.empty() || filtro == "all")
        return true;
    const bool negado = filtro[0] == '-';
    const std::regex expressao(negado ? filtro.substr(1) : filtro, std::regex::extended);
    return std::regex_search(nome, expressao) != negado;
}

std::vector<std::string> Selecionados(const ParteDoBench &parte, const std::string &filtro)
{
    std::vector<std::string> nomes;
    for (const std::string &nome : parte.nomes)
        if (Seleciona(filtro, nome))
            nomes.push_back(nome);
    return nomes;
}

std::string SemEspeciais(const std::string &nome)
{
    std::string escapado;
    for (const char c : nome) {
        if (std::strchr(".[]()*+?{}|^$\\", c))
            escapado += '\\';
        escapado += c;
    }
    return escapado;
}

// The filter that selects exactly `nomes`, with whatever the library
// appends to a name ("/min_time:2.000", "/iterations:5").
std::string FiltroExato(const std::vector<std::string> &nomes)
{
    std::string alternativas;
    for (const std::string &nome : nomes)
        alternativas += (alternativas.empty() ? "" : "|") + SemEspeciais(nome);
    return "^(" + alternativas + ")(/.*)?$";
}

// A main's argv over `args`, which must outlive it.
std::vector<char *> ArgvDe(std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs the part in this process, on its selected benchmarks only.
int RodaParte(const std::string &nome, const std::vector<std::string> &args, const char *programa)
{
    const auto parte = PartesDoBench().find(nome);
    if (parte == PartesDoBench().end() || !parte->second.principal) {
        std::fprintf(stderr, "%s: no bench part named \"%s\" (--bench-parts lists them)\n", programa,
                     nome.c_str());
        return 2;
    }
    const std::vector<std::string> nomes = Selecionados(parte->second, ValorDe(args, FiltroFlag));
    if (nomes.empty())
        return 0;
    std::vector<std::string> proprios{programa, FiltroFlag + FiltroExato(nomes)};
    for (const std::string &a : args)
        if (!ComecaCom(a, FiltroFlag) && !ComecaCom(a, ParteFlag))
            proprios.push_back(a);
    std::vector<char *> argv = ArgvDe(proprios);
    ParteAtualDoBench = nome;
    return parte->second.principal(int(proprios.size()), argv.data());
}

// Runs `programa --bench-part=NOME args...` and waits for it.
bool RodaProcessoDaParte(const std::string &nome, const std::vector<std::string> &args, const char *programa)
{
    std::vector<std::string> proprios{programa, ParteFlag + nome};
    proprios.insert(proprios.end(), args.begin(), args.end());
    std::vector<char *> argv = ArgvDe(proprios);
    std::fflush(nullptr);
    const pid_t filho = fork();
    if (filho == 0) {
        execv("/proc/self/exe", argv.data());
        std::perror("execv");
        _exit(127);
    }
    int estado = 0;
    if (filho < 0 || waitpid(filho, &estado, 0) < 0)
        return false;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

int RodaTodas(const std::vector<std::string> &args, const char *programa)
{
    const std::string filtro = ValorDe(args, FiltroFlag);
    int falhas = 0;
    for (const auto &[nome, parte] : PartesDoBench()) {
        if (Selecionados(parte, filtro).empty())
            continue;
        if (!RodaProcessoDaParte(nome, args, programa)) {
            std::fprintf(stderr, "%s: bench part \"%s\" failed\n", programa, nome.c_str());
            ++falhas;
        }
    }
    return falhas ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--bench-parts") {
        for (const auto &entrada : PartesDoBench())
            std::printf("%s\n", entrada.first.c_str());
        return 0;
    }
    const std::string parte = ValorDe(args, ParteFlag);
    if (!parte.empty())
        return RodaParte(parte, args, argv[0]);
    return RodaTodas(args, argv[0]);
}
