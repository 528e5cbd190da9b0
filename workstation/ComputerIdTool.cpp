// Prints this machine's computer ID, the value the client reports at login.
#include "workstation/Workstation.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* Usage = "usage: zelvan-computer-id\n"
                              "Prints this machine's computer ID, as the client reports it at login.\n";

} // namespace

int main(int argc, char** argv)
{
    // Only a lone --help prints the usage to stdout and succeeds.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    // Any other argument exits with status 2, naming the first argument.
    if (argc > 1) {
        std::fprintf(stderr, "zelvan-computer-id: unknown argument %s\n%s", argv[1], Usage);
        return 2;
    }
    const std::string id = zelvan::BilgisayarIdAl();
    std::printf("%s\n", id.c_str());
    // Status 1 when flushing fails, so a caller knows the ID was not written.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
