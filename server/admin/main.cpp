/*
 * Runs the administration command: the arguments after the program name go to runCommand, and its
 * result or exception becomes the exit code, with error texts on standard error.
 */
#include "server/admin/AdminCommandLine.h"
#include "server/admin/AdminCommands.h"

#include <iostream>

// zelvan-admin: the administration command. Exit codes: 0 done, 1 failed, 2 bad usage.
int main(int argc, char** argv)
{
    using namespace zelvan::server::admin;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A lone help argument prints the usage to standard output and exits 0 without reaching
    // runCommand.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "help")) {
        std::cout << usage();
        return 0;
    }
    try {
        return runCommand(arguments);
    } catch (const UsageError& e) {
        std::cerr << "zelvan-admin: " << e.what() << "\n";
        // The usage text is added only when the message does not already carry a usage line, so it
        // is never printed twice.
        if (std::string_view(e.what()).find("\nusage: ") == std::string_view::npos)
            std::cerr << usage();
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "zelvan-admin: " << e.what() << "\n";
        return 1;
    }
}
