// Prints this machine's computer ID, the value the client reports at login.
#include "workstation/Workstation.h"

#include <cstdio>

int main()
{
    const std::string id = zelvan::BilgisayarIdAl();
    std::printf("%s\n", id.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
