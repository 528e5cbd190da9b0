#pragma once
// The command lines of the benchmarks: --help prints the usage; anything unknown is refused with it,
// so that no option is ever taken for a database path.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zelvan::bench {

// Exits with the usage on standard output when --help is among the arguments.
inline void answerHelp(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::printf("%s\n", usage);
            std::exit(0);
        }
}

[[noreturn]] inline void refuse(const char* program, const std::string& problem, const char* usage)
{
    std::fprintf(stderr, "%s: %s\n%s\n", program, problem.c_str(), usage);
    std::exit(2);
}

// The one optional argument DATABASE, else ZELVAN_BENCH_DB, else demo-1m.db.
inline std::string databaseArgument(int argc, char** argv, const char* program, const char* usage)
{
    answerHelp(argc, argv, usage);
    if (argc > 2)
        refuse(program, "one database path at most", usage);
    if (argc == 2) {
        if (argv[1][0] == '-' || argv[1][0] == '\0')
            refuse(program, std::string("unknown option ") + argv[1], usage);
        return argv[1];
    }
    const char* fromEnvironment = std::getenv("ZELVAN_BENCH_DB");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : "demo-1m.db";
}

} // namespace zelvan::bench
